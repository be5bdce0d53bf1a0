/*
 * Works out what kind of media a URL names and hands it to the media engine. onPlayer() takes the
 * URL from the shared model, starts progress tracking, has elementFor() classify the URL and
 * passes the result to setMediaElement(), which adds the size and gives it to m_media. Errors come
 * back through the mediaError signal to onMediaError().
 */
#include "player/PlayerWindow.h"

#include "app/Lang.h"
#include "model/QvliveModelLocator.h"
#include "model/PlayerProgress.h"
#include "platform/media/MediaFilePlayer.h"

#include <cmath>

using platform::media::MediaElement;
using platform::media::MediaPlayback;

PlayerWindow::PlayerWindow(QWidget *parent, MediaPlayback *media)
    : PlayerWindowLayout(PlayerRoles::shared(), parent),
      m_media(media ? media : new platform::media::MediaFilePlayer)
{
    // Makes the engine a child of this window, whether passed in or created here, so Qt deletes it
    // with the window.
    m_media->setParent(this);
    m_media->setAutoPlay(QvliveModelLocator::getInstance()->autoPlay());
    attachEngine(m_media);
    connect(m_media, &MediaPlayback::mediaError, this, &PlayerWindow::onMediaError);
}

PlayerWindow::~PlayerWindow() = default;

MediaElement PlayerWindow::elementFor(const QString &url)
{
    if (PlayerProgress::isStream(url)) {
        // The last flag is true when the part after the final slash has no dot: a URL ending in
        // /room1 sets it, one ending in /clip.flv does not.
        const QString last = url.mid(url.lastIndexOf(QLatin1Char('/')));
        return MediaElement{MediaElement::Kind::Video, url, true, !last.contains(QLatin1Char('.'))};
    }
    const int dot = url.lastIndexOf(QLatin1Char('.'));
    // Lower case makes .JPG an image like .jpg. Without a dot just the last character is left,
    // which matches no extension below, so the kind stays Video.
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
    progress()->startFile(url, int(model->userList()->size()));
    model->printLog(QStringLiteral("qvliveModelLocator.playerUrl:") + url);
    setMediaElement(elementFor(url));
    updateControls();
}

void PlayerWindow::setMediaElement(const std::optional<MediaElement> &element)
{
    takeNewElement(element.has_value());
    std::optional<MediaElement> placed = element;
    if (placed) {
        QvliveModelLocator *model = QvliveModelLocator::getInstance();
        placed->width = int(model->playerWidth());
        // The element gets what the controls leave free: a playerHeight of 400 and a
        // playerControlHeight of 40 give 360.
        placed->height = int(model->playerHeight() - model->playerControlHeight());
    } else {
        progress()->detach();
    }
    m_media->setMediaElement(placed);
}

void PlayerWindow::onMediaError()
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    // While the flag is set, further errors add no second message, but the controls are still
    // updated.
    if (!model->playerErrorFlag()) {
        model->setPlayerErrorFlag(true);
        model->setSystemItemRenderer(Lang::getInstance()->getString(QStringLiteral("Player_PlayerWindow_ReadFailure")),
                                     0xFF0000, QStringLiteral("[System]"));
    }
    updateControls();
}
