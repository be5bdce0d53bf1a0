#pragma once

#include "model/QvliveModelTypes.h"
#include "model/TaskObject.h"
#include "platform/net/NetStream.h"
#include "platform/value/Value.h"
#include "video/StreamMicLevel.h"
#include "view/share/StallWatch.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QvliveModelLocator;
namespace platform::device {
class Timer;
}
namespace platform::media {
class StreamPlayer;
class VideoSurface;
}

// What tells the room's played live streams apart (the screen share, the handwriting pads).
struct LiveStreamPolicy
{
    const char *prefix;             // in front of the participant's camera stream name
    bool roomBufferTime;            // plays with the room's buffer time (else the default)
    bool startResetsReplays;        // a stream that starts again forgets its stall replays
};

// The player of one live stream that another participant publishes for the room: one played
// stream on the model's play connection and one video surface in `pictureHolder()`. A start
// closes the stream held before, makes the new one and asks the server to play it 2 s later
// (3 s when the room's play address is a server list); the stream's level messages give the
// participant's microphone level while her sound arrives (0 half a second after her last
// sound, as on her video cells); its status codes and the stall watch ask for replays. The
// view takes part in the room's task tick for as long as it lives.
//
// Subclasses say whom they play (`watchedUser`) and how they start again (`replay`).
class LiveStreamView : public QWidget, public TaskObject
{
    Q_OBJECT
public:
    ~LiveStreamView() override;

    // The stream held now, or null.
    platform::net::NetStream *stream() const { return m_stream; }
    platform::media::VideoSurface *surface() const { return m_surface; }
    platform::media::StreamPlayer *player() const { return m_player.get(); }
    // The last level message, and the level shown (0..50).
    platform::Value lastRecord() const { return m_lastRecord; }
    int micActivityLevel() const { return m_micLevel.level(); }
    const StallWatch &watch() const { return m_watch; }
    bool isExecute() const { return m_watch.isRunning(); }
    bool playPending() const;
    // The name the last play request asked for ("" before any).
    QString playedName() const { return m_playedName; }
    // Where the statistics of the stall check come from (the stream's own by default).
    void setStatsSource(std::function<platform::net::NetStream::Info()> source) { m_statsSource = std::move(source); }

    void setSoundValue(double volume);
    void executeTask() override;
    void onActivityTimer();
    void statusHandler(const platform::Value &info);
    void onMetaDataHandler(const platform::Value &info);

signals:
    // A level message, or her sound stopped or came.
    void micActivityLevelChanged();
    // "NetStream.Play.Start" came.
    void streamStarted();

protected:
    LiveStreamView(const LiveStreamPolicy &policy, QWidget *parent);

    QvliveModelLocator *model() const { return m_model; }
    // The widget the surface fills.
    virtual QWidget *pictureHolder() const = 0;
    // The participant whose stream the watch looks after; null or the local user: no watch.
    virtual qvlive::UserPtr watchedUser() const = 0;
    virtual void replay() = 0;

    // Whether the play connection can take a new stream now. When it cannot, the start is
    // tried again (`replay`) once the connection comes up, unless a stop comes first.
    bool connectionReady();
    // A new stream on the play connection in place of the one held, shown on the surface (made
    // at 320 x 240 on first use, else cleared). `whom` is asked at play time for the
    // participant to play; a stop before then cancels the play request.
    void openStream(const std::function<qvlive::UserPtr()> &whom);
    // Closes the stream held (keeping the surface).
    void closeStream();
    // Closes the stream and removes the surface; the watch stops.
    void stopStream();
    void sizeSurface();
    StallWatch &watchState() { return m_watch; }

private:
    void play(const qvlive::UserPtr &user);
    void followConnection();

    bool m_waitingForConnection = false;
    QMetaObject::Connection m_connectionWatch;
    LiveStreamPolicy m_policy;
    QvliveModelLocator *m_model;
    StallWatch m_watch;
    QPointer<platform::net::NetStream> m_stream;
    std::unique_ptr<platform::media::StreamPlayer> m_player;
    platform::media::VideoSurface *m_surface = nullptr;
    std::unique_ptr<platform::device::Timer> m_playDelay;
    platform::Value m_lastRecord = platform::Value::object();
    StreamMicLevel m_micLevel;
    QString m_playedName;
    std::function<platform::net::NetStream::Info()> m_statsSource;
};
