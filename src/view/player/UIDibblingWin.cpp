#include "view/player/UIDibblingWin.h"

#include "model/QvliveModelLocator.h"
#include "platform/media/MediaFilePlayer.h"
#include "player/PlayerWindow.h"
#include "player/PlayerWindowLayout.h"
#include "skins/QVHSlider.h"
#include "vo/ShareFile.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kWidth = 420;
constexpr int kPlayerWidth = 400;

} // namespace

UIDibblingWin::UIDibblingWin(QWidget *parent)
    : ToolWindow(QStringLiteral("UIDibblingWin_Title"), kWidth, parent),
      m_media(new platform::media::MediaFilePlayer(this)),
      m_layout(nullptr)
{
    setObjectName(QStringLiteral("UIDibblingWin"));
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    // A sound file needs the control bar alone.
    model->setDibblingWidth(kPlayerWidth);
    model->setDibblingHeight(model->dibblingControlHeight());
    model->setMediaDibbling(m_media);
    m_media->setLoop(model->loopPlayDibbling());
    m_media->setVolume(model->dibblingVolume());
    m_layout = new PlayerWindowLayout(PlayerRoles::onDemand());
    m_layout->setFixedSize(kPlayerWidth, int(model->dibblingControlHeight()));
    body()->setContentsMargins(10, 6, 10, 10);
    m_fileName = new QLabel;
    m_fileName->setObjectName(QStringLiteral("fileName"));
    m_fileName->setTextFormat(Qt::PlainText);
    body()->addWidget(m_fileName);
    body()->addWidget(m_layout, 0, Qt::AlignCenter);
    followMedia();
    fitToContent();
}

void UIDibblingWin::followMedia()
{
    using platform::media::MediaPlayback;
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    connect(m_media, &MediaPlayback::stateChanged, this, [model](const QString &state) {
        model->setDibblingState(state);
        if (state == QLatin1String("playing"))
            model->setDibblingFlag(true);
        else if (state == QLatin1String("paused") || state == QLatin1String("ready"))
            model->setDibblingFlag(false);
    });
    connect(m_media, &MediaPlayback::durationChanged, this, [this, model](double seconds) {
        model->setTotalPlayTimeDibbling(std::round(seconds));
        m_layout->seekBar()->setMaximum(seconds);
    });
    connect(m_media, &MediaPlayback::currentTimeChanged, this, [this, model](double seconds) {
        model->setCurrentPlayTimeDibbling(std::round(seconds));
        m_layout->seekBar()->setValue(std::trunc(seconds));
    });
    connect(m_media, &MediaPlayback::bytesTotalChanged, this, [model](double bytes) { model->setBytesTotalDibbling(bytes); });
    connect(m_media, &MediaPlayback::bytesLoadedChanged, this, [this, model](double bytes) {
        model->setBytesLoadedDibbling(bytes);
        m_layout->resetBufferRectWidth();
    });
}

void UIDibblingWin::play(const std::shared_ptr<ShareFile> &file)
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    model->setCurrentDibbling(file);
    m_fileName->setText(file->fileName());
    m_layout->resetSizeVideo();
    m_media->setMediaElement(PlayerWindow::elementFor(file->url()));
}

UIDibblingWin *UIDibblingWin::show(const std::shared_ptr<ShareFile> &file, QWidget *parent)
{
    UIDibblingWin *window = open(parent);
    window->bringToFront();
    if (file)
        window->play(file);
    return window;
}

void UIDibblingWin::close()
{
    if (UIDibblingWin *window = win())
        window->m_layout->closePlayer();
    SingleWindow<UIDibblingWin>::close();
}
