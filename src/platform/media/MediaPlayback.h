#pragma once

#include "platform/value/Value.h"

#include <QImage>
#include <QObject>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace platform::media {

// What a media player is given to play: a kind of element on an address.
struct MediaElement {
    enum class Kind { Video, Audio, Image, Movie, Manifest };
    Kind kind = Kind::Video;
    QString url;
    // A stream address rather than a file.
    bool stream = false;
    // A live stream (no time line to seek in).
    bool live = false;
    // Where the element is laid out, in pixels of the player's display surface.
    int width = 0;
    int height = 0;
    bool operator==(const MediaElement &) const = default;
};

// A media player as the shared-media players use it: one element at a time, with auto-play,
// loop, mute and volume; its facts (time line, duration, position, bytes loaded and in all,
// whether it can play and seek) and events that report their changes, all on the thread that
// owns it. A video or a still picture is shown through `pictureChanged`: each picture when its
// time comes, scaled to fit the display size with its shape kept. State names: "uninitialized", "loading", "ready", "playing", "paused", "buffering",
// "playbackError".
class MediaPlayback : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // What a connection to a streaming server sends after the server's address: asked for
    // anew for each connection attempt (none: the address alone).
    using ConnectArguments = std::function<QList<platform::Value>()>;
    void setConnectArguments(ConnectArguments make) { m_connectArguments = std::move(make); }

    virtual void setMediaElement(const std::optional<MediaElement> &element) = 0;
    virtual std::optional<MediaElement> mediaElement() const = 0;
    virtual void setAutoPlay(bool on) = 0;
    virtual void setLoop(bool on) = 0;
    virtual void setMuted(bool on) = 0;
    virtual void setVolume(double volume) = 0;
    // The size, in device pixels, that pictures are shown at (an element's own size until then).
    virtual void setDisplaySize(QSize size) { Q_UNUSED(size) }

    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seek(double seconds) = 0;

    virtual QString state() const = 0;
    virtual bool canPlay() const = 0;
    virtual bool canSeek() const = 0;
    virtual bool temporal() const = 0;
    virtual double duration() const = 0;
    virtual double currentTime() const = 0;
    virtual double bytesLoaded() const = 0;
    virtual double bytesTotal() const = 0;

Q_SIGNALS:
    void stateChanged(const QString &state);
    void capabilityChanged();
    void mediaError(const QString &detail);
    void durationChanged(double seconds);
    void currentTimeChanged(double seconds);
    void bytesLoadedChanged(double bytes);
    void bytesTotalChanged(double bytes);
    // The picture to show now; a null picture: nothing (no element, or a new one).
    void pictureChanged(const QImage &picture);

protected:
    QList<platform::Value> connectArguments() const { return m_connectArguments ? m_connectArguments() : QList<platform::Value>(); }

private:
    ConnectArguments m_connectArguments;
};

} // namespace platform::media
