#include "player/PlayerWindow.h"

#include "app/Lang.h"
#include "model/QvliveModelLocator.h"
#include "model/SharedPlayerProgress.h"
#include "platform/media/MediaFilePlayer.h"
#include "skins/QVHSlider.h"

#include <cmath>

using platform::media::MediaElement;
using platform::media::MediaPlayback;

namespace {

bool isStream(const QString &url)
{
    // Exactly these prefixes, in small letters: "RTMP://" is no stream to the player.
    return url.startsWith(QLatin1String("rtmp://")) || url.startsWith(QLatin1String("rtmpt://"));
}

} // namespace

PlayerWindow::PlayerWindow(QWidget *parent, MediaPlayback *media)
    : PlayerWindowLayout(PlayerRoles::shared(), parent),
      m_media(media ? media : new platform::media::MediaFilePlayer),
      m_progress(nullptr)
{
    m_media->setParent(this);
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    m_media->setAutoPlay(model->autoPlay());
    m_media->setLoop(model->loopPlay());
    m_media->setVolume(model->playerVolume());
    model->setMediaPlayer(m_media);
    m_progress = new SharedPlayerProgress(
        *model,
        {[this](bool visible) { setLoadingVisible(visible); },
         [this] {
             if (m_media->canPlay())
                 m_media->pause();
         },
         [this] {
             if (m_media->canPlay())
                 m_media->play();
         }},
        this);
    wireEngine();
    updateControls();
}

PlayerWindow::~PlayerWindow() = default;

void PlayerWindow::wireEngine()
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    connect(m_media, &MediaPlayback::stateChanged, this, &PlayerWindow::onStateChange);
    connect(m_media, &MediaPlayback::capabilityChanged, this, &PlayerWindow::updateControls);
    connect(m_media, &MediaPlayback::mediaError, this, &PlayerWindow::onMediaError);
    connect(m_media, &MediaPlayback::durationChanged, this, [this](double seconds) {
        m_progress->onDuration(seconds);
        if (std::isfinite(seconds))
            seekBar()->setMaximum(seconds);
    });
    connect(m_media, &MediaPlayback::currentTimeChanged, this, [this, model](double seconds) {
        const double before = model->currentPlayTime();
        m_progress->onPlayTime(seconds, m_media->state() == QLatin1String("buffering"));
        if (model->currentPlayTime() != before)
            seekBar()->setValue(m_media->temporal() ? std::trunc(m_media->currentTime()) : 0);
    });
    connect(m_media, &MediaPlayback::bytesTotalChanged, this, [model](double bytes) { model->setBytesTotal(bytes); });
    connect(m_media, &MediaPlayback::bytesLoadedChanged, this,
            [this, model](double bytes) { m_progress->onBytes(bytes, model->bytesTotal()); });
}

MediaElement PlayerWindow::elementFor(const QString &url)
{
    if (isStream(url)) {
        const QString last = url.mid(url.lastIndexOf(QLatin1Char('/')));
        return MediaElement{MediaElement::Kind::Video, url, true, !last.contains(QLatin1Char('.'))};
    }
    const int dot = url.lastIndexOf(QLatin1Char('.'));
    const QString extension = (dot < 0 ? url.right(1) : url.mid(dot)).toLower();
    MediaElement::Kind kind = MediaElement::Kind::Video;
    if (extension == QLatin1String(".jpg") || extension == QLatin1String(".gif") || extension == QLatin1String(".png"))
        kind = MediaElement::Kind::Image;
    else if (extension == QLatin1String(".swf"))
        kind = MediaElement::Kind::Movie;
    else if (extension == QLatin1String(".mp3") || extension == QLatin1String(".wav"))
        kind = MediaElement::Kind::Audio;
    else if (extension == QLatin1String(".f4m"))
        kind = MediaElement::Kind::Manifest;
    return MediaElement{kind, url};
}

void PlayerWindow::onPlayer()
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    const QString url = model->playerUrl();
    m_progress->startFile(url, int(model->userList()->size()));
    model->printLog(QStringLiteral("qvliveModelLocator.playerUrl:") + url);
    setMediaElement(elementFor(url));
    updateControls();
}

void PlayerWindow::setMediaElement(const std::optional<MediaElement> &element)
{
    std::optional<MediaElement> placed = element;
    if (placed) {
        QvliveModelLocator *model = QvliveModelLocator::getInstance();
        placed->width = int(model->playerWidth());
        placed->height = int(model->playerHeight() - model->playerControlHeight());
    }
    m_media->setMediaElement(placed);
}

void PlayerWindow::updateControls()
{
    seekBar()->setMaximum(m_media->temporal() ? m_media->duration() : 0);
}

void PlayerWindow::onStateChange(const QString &state)
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    model->setPlayerState(state);
    if (state == QLatin1String("playing"))
        model->setPlayerFlag(true);
    else if (state == QLatin1String("paused") || state == QLatin1String("ready"))
        model->setPlayerFlag(false);
    updateControls();
}

void PlayerWindow::onMediaError()
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    if (!model->playerErrorFlag()) {
        model->setPlayerErrorFlag(true);
        model->setSystemItemRenderer(Lang::getInstance()->getString(QStringLiteral("Player_PlayerWindow_ReadFailure")),
                                     0xFF0000, QStringLiteral("[System]"));
    }
    updateControls();
}
