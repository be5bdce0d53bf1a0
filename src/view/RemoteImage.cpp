/*
 * Shows a picture from a program file or a web address. Both routes end in decode and showPicture,
 * which keeps the full image in m_picture, and refresh draws the label from it.
 */
#include "view/RemoteImage.h"

#include "app/ProgramLocation.h"
#include "platform/http/HttpClient.h"
#include "platform/http/WebUrl.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>

RemoteImage::RemoteImage(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
}

QImage RemoteImage::decode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size is read before the pixels are decoded, so an oversized picture is refused early; so
    // is one whose size cannot be read.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxSide || size.height() > kMaxSide)
        return {};
    return reader.read();
}

void RemoteImage::setSource(const QString &address)
{
    if (address == m_source)
        return;
    m_source = address;
    // Cuts off the earlier request, so a late answer cannot replace the new picture.
    if (m_call)
        m_call->disconnect(this);
    showPicture(QImage());
    if (address.isEmpty())
        return;
    const QUrl url = ProgramLocation::resolve(address);
    if (url.isLocalFile()) {
        // Only the program's own files.
        const QString base = QDir::cleanPath(ProgramLocation::base().toLocalFile());
        const QString path = QDir::cleanPath(url.toLocalFile());
        // The added slash matters: without it a base of /app would also match /app2/x.png.
        // cleanPath has already resolved any "..".
        if (base.isEmpty() || !path.startsWith(base + QLatin1Char('/')))
            return;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.size() <= 16 * 1024 * 1024)
            showPicture(decode(file.readAll()));
        return;
    }
    if (!platform::http::isWebUrl(url))
        return;
    // A body that is not a readable picture gives a null image, which leaves the label blank and
    // emits no loaded signal.
    m_call = platform::http::HttpClient::instance().send(
        platform::http::HttpRequest::get(url), this,
        [this](const platform::http::HttpResult &result) { showPicture(decode(result.body)); }, {});
}

void RemoteImage::showPicture(const QImage &picture)
{
    m_picture = picture;
    refresh();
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
    // Scales from the stored original each time, so repeated resizing does not add blur.
    setPixmap(m_fill ? pixmap.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : pixmap);
}

void RemoteImage::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (m_fill)
        refresh();
}
