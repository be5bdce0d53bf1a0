#pragma once

#include "platform/device/Timer.h"
#include "platform/value/Value.h"

#include <QObject>
#include <QPointer>

namespace platform::net {
class NetStream;
}

// The microphone level of a played participant (0 to 50): what her stream's level messages say
// while her sound arrives. A publisher may go on reporting a level while nobody hears her (her
// microphone switched off by her or by the room, a server that holds her sound back, a stream
// that stopped), so once no sound has come for `kSilenceMs` the level reads 0 until it comes
// again. A stream whose sound this player does not take tells nothing about her sound: there
// the messages alone count.
class StreamMicLevel : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSilenceMs = 500;

    explicit StreamMicLevel(QObject *parent = nullptr);

    // Follows the sound of `stream` from now on; null: a stream that stopped, from which no
    // sound comes any more.
    void watch(platform::net::NetStream *stream);
    // A level message of the stream ("onMetaData"); null or undefined is ignored.
    void report(const platform::Value &message);
    int level() const { return m_shown; }

Q_SIGNALS:
    void levelChanged();

private:
    void soundArrived();
    void show();

    QPointer<platform::net::NetStream> m_stream;
    QMetaObject::Connection m_soundConnection;
    platform::device::Timer m_silence{kSilenceMs, true};
    bool m_silent = false;
    int m_reported = 0;
    int m_shown = 0;
};
