/*
 * Shows a picture given by address: setSource blanks the label, resolves the address, then reads a
 * local file at once or asks the shared loader for a later answer. Both ways end in showPicture,
 * which keeps the unscaled image and has refresh draw it.
 */
#include "viewkit/RemoteImage.h"

#include "app/ProgramLocation.h"
#include "viewkit/WebPictureLoader.h"

#include <QDir>
#include <QFile>

RemoteImage::RemoteImage(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
}

void RemoteImage::setSource(const QString &address)
{
    if (address == m_source)
        return;
    m_source = address;
    showPicture(QImage());
    if (address.isEmpty())
        return;
    const QUrl url = ProgramLocation::resolve(address);
    if (url.isLocalFile()) {
        // Only the program's own files.
        const QString base = QDir::cleanPath(ProgramLocation::base().toLocalFile());
        const QString path = QDir::cleanPath(url.toLocalFile());
        // The added slash keeps out sibling folders: with base /opt/app, /opt/app2/logo.png does
        // not pass.
        if (base.isEmpty() || !path.startsWith(base + QLatin1Char('/')))
            return;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.size() <= 16 * 1024 * 1024)
            showPicture(WebPictureLoader::decode(file.readAll()));
        return;
    }
    WebPictureLoader::instance().load(url, this, [this, address](const QImage &picture) {
        if (address == m_source)        // not replaced by another address meanwhile
            showPicture(picture);
    });
}

void RemoteImage::showPicture(const QImage &picture)
{
    m_picture = picture;
    refresh();
    // Blanking the label passes through here too, with a null image, and must not report a load.
    if (!picture.isNull())
        emit loaded();
}

void RemoteImage::refresh()
{
    if (m_picture.isNull()) {
        clear();
        return;
    }
    const QPixmap pixmap = QPixmap::fromImage(m_picture);
    setPixmap(m_fill ? pixmap.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : pixmap);
}

void RemoteImage::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // Only a filled picture depends on the label's size; it is scaled again from m_picture, so
    // repeated resizing does not blur it.
    if (m_fill)
        refresh();
}
