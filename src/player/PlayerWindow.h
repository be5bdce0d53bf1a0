#pragma once

#include "platform/media/MediaPlayback.h"
#include "player/PlayerWindowLayout.h"

// The room's shared-media player: the player layout with a media player of its own, made when
// the window is, kept as the model's `mediaPlayer`. It opens the address the player view put in
// `playerUrl` as the element its kind calls for; the layout copies the engine's progress, time
// and state into the model and runs the buffering rule over them. A file that cannot be read is
// reported once, as a red system line.
class PlayerWindow : public PlayerWindowLayout
{
    Q_OBJECT
public:
    // `media` replaces the engine (tests); by default a media file player.
    explicit PlayerWindow(QWidget *parent = nullptr, platform::media::MediaPlayback *media = nullptr);
    ~PlayerWindow() override;

    // The element for an address: stream, picture, movie, sound, manifest or (anything else) a
    // progressive video.
    static platform::media::MediaElement elementFor(const QString &url);

    // Opens the media named by the model's `playerUrl`.
    void onPlayer();
    // Puts an element into the player (none: detaches the current one, and a buffering wait
    // still running for it ends).
    void setMediaElement(const std::optional<platform::media::MediaElement> &element);

    platform::media::MediaPlayback *engine() const { return m_media; }

private:
    void onMediaError();

    platform::media::MediaPlayback *m_media;
};
