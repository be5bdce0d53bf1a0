#pragma once

#include "platform/net/ClientObject.h"
#include "platform/net/MessageHandler.h"
#include "platform/value/Value.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>

namespace platform::net {

class NetConnection;

// A live stream on a NetConnection: published from here or played from the server.
//
// The stream asks the server for a message stream as soon as it is made; `publish`, `play` and
// the settings called before the answer are sent once it arrives. When the server refuses the
// stream, `netStatus` reports "NetStream.Failed".
//
// `netStatus` carries the server's info objects ({code, level, description, ...}):
// "NetStream.Play.Start", "NetStream.Play.Reset", "NetStream.Play.PublishNotify",
// "NetStream.Play.UnpublishNotify", "NetStream.Play.InsufficientBW",
// "NetStream.Play.StreamNotFound", "NetStream.Publish.Start", "NetStream.Publish.BadName",
// "NetStream.Unpublish.Success", ...
//
// Incoming data messages ("onMetaData", ...) call the method of the same name on the client
// object; the last "onMetaData" record is also kept for statistics. Audio and video payloads
// are FLV tag bodies (platform/media/FlvAudioTag, FlvVideoTag).
class NetStream : public QObject, public MessageHandler
{
    Q_OBJECT
public:
    // The server-relayed stream (the only kind here: direct peer-to-peer is not available).
    static constexpr const char *kConnectToServer = "connectToFMS";

    explicit NetStream(NetConnection *connection, QObject *parent = nullptr);
    ~NetStream() override;

    // The message stream id the server gave, 0 until then.
    quint32 streamId() const { return m_streamId; }
    bool isPublishing() const { return m_mode == Mode::Publishing; }
    bool isPlaying() const { return m_mode == Mode::Playing; }

    void publish(const QString &name, const QString &type = QStringLiteral("live"));
    // Plays a stream by name; `startSeconds` -2 plays it live when it is live, else recorded.
    void play(const QString &name, double startSeconds = -2);
    // The name last published or played on this stream (empty before either).
    const QString &name() const { return m_name; }
    void pause();
    void resume();
    // Stops publishing or playing and gives the message stream back to the server.
    void close();

    // Seconds of media the server may send ahead of playback (Set Buffer Length).
    void setBufferTime(double seconds);
    double bufferTime() const { return m_bufferTime; }
    // Whether the server sends this player audio / video at all.
    void receiveAudio(bool on);
    bool receivesAudio() const { return m_audioOn; }
    void receiveVideo(bool on);
    // Asks for at most `fps` video frames per second (0 stops the video).
    void receiveVideoFps(double fps);

    void setClient(std::shared_ptr<ClientObject> client) { m_client = std::move(client); }
    std::shared_ptr<ClientObject> client() const { return m_client; }

    // A data message into the published stream: send("@setDataFrame", "onMetaData", info).
    bool send(const QString &handler, const QList<Value> &arguments = {});
    template <typename... Args>
    bool send(const QString &handler, const Value &first, const Args &...rest)
    {
        return send(handler, QList<Value>{first, Value(rest)...});
    }
    // Media into the published stream; false when not publishing. Media given while the server
    // has not yet answered for the message stream waits and goes out right after the publish
    // command: the codec headers an encoder gives first would otherwise be lost, and no player
    // could decode a picture of the stream.
    bool sendAudio(quint32 timestampMs, const QByteArray &flvAudioBody);
    bool sendVideo(quint32 timestampMs, const QByteArray &flvVideoBody);

    // The playback volume of the stream's sound, 0 to 1 (the audio output reads it).
    void setVolume(double volume);
    double volume() const { return m_volume; }

    // Statistics over the last second: of the media received while playing, of the media sent
    // while publishing.
    struct Info
    {
        double audioBytesPerSecond = 0;
        double videoBytesPerSecond = 0;
        double currentFps = 0;
        Value metaData;             // the last "onMetaData" record, undefined before one came
    };
    Info info() const;

    void handleMessage(const rtmp::Message &message) override;
    // A stream that waits for the start of its publish or play fails ("NetStream.Failed").
    void connectionLost() override;
    Activity activity() const override;

Q_SIGNALS:
    void netStatus(const platform::Value &info);
    void audioReceived(quint32 timestampMs, const QByteArray &flvAudioBody);
    void videoReceived(quint32 timestampMs, const QByteArray &flvVideoBody);
    // Every incoming data message, after the client object's method of that name has run.
    void dataReceived(const QString &handler, const QList<platform::Value> &arguments);
    void asyncError(const QString &text);
    void volumeChanged(double volume);

private:
    enum class Mode { Idle, Publishing, Playing };
    struct Sample
    {
        qint64 atMs;
        int audioBytes;
        int videoBytes;
    };

    void whenReady(std::function<void()> action);
    void onStreamCreated(const Value &result);
    void sendCommand(const QString &name, const QList<Value> &arguments);
    void sendBufferLength();
    bool sendMedia(quint8 type, quint32 timestampMs, const QByteArray &body);
    void holdMedia(rtmp::Message message);
    void sendHeldMedia();
    void receiveMedia(quint8 type, quint32 timestampMs, const QByteArray &body);
    void receiveAggregate(const rtmp::Message &message);
    void dispatchData(const QList<Value> &values);
    void emitStatus(const QString &code, const QString &level, const QString &description);
    void record(int audioBytes, int videoBytes) const;
    void releaseStream();

    QPointer<NetConnection> m_connection;
    std::shared_ptr<ClientObject> m_client;
    quint32 m_streamId = 0;
    bool m_creating = false;
    bool m_awaitingStart = false;       // publish or play sent, no status from the server yet
    Mode m_mode = Mode::Idle;
    QString m_name;
    double m_bufferTime = 0;
    double m_volume = 1;
    bool m_audioOn = true;
    bool m_videoOn = true;
    QList<std::function<void()>> m_waiting;
    QList<rtmp::Message> m_held;        // media of a publish that waits for the message stream
    qint64 m_heldBytes = 0;
    Value m_metaData;
    mutable std::deque<Sample> m_samples;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace platform::net
