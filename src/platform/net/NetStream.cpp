/*
 * Runs one live stream over a NetConnection, sending commands and media out and turning incoming
 * messages into signals and client object calls. The constructor requests a message stream; until
 * its id arrives, whenReady queues commands and holdMedia keeps published media, and
 * onStreamCreated then runs the queue in call order. Incoming messages enter at handleMessage and
 * end in receiveMedia or dispatchData, with aggregates unpacked into the same two paths. A
 * non-zero m_streamId is the condition for anything to go out on the stream. Signals and client
 * calls may delete the stream, so loops and late callbacks check a weak pointer to m_alive before
 * touching members again.
 */
#include "platform/net/NetStream.h"

#include "platform/device/Clock.h"
#include "platform/media/FlvFile.h"
#include "platform/net/NetConnection.h"
#include "platform/rtmp/Command.h"
#include "platform/rtmp/ControlMessages.h"

#include <QMetaObject>

#include <utility>

#include <algorithm>
#include <cmath>

namespace platform::net {

namespace {

constexpr qint64 kStatisticsWindowMs = 1000;

// A stream id from createStream's answer; 0 when the answer is not a usable id.
quint32 streamIdFrom(const Value &result)
{
    // The range is checked before the cast because converting an out-of-range double to quint32 is
    // undefined. An answer of 3.0 gives 3; 2.5, 0 and NaN all give 0.
    const double id = result.toNumber();
    if (!std::isfinite(id) || id < 1 || id > 0xffffffffu || id != std::floor(id))
        return 0;
    return quint32(id);
}

// The info object of an onStatus call: the first object among its values.
Value statusObject(const QList<Value> &values)
{
    for (const Value &v : values)
        if (v.isObject())
            return v;
    return {};
}

// Media held for a publish that waits for its message stream: at most this much.
constexpr qint64 kMaxHeldBytes = 2 << 20;

} // namespace

NetStream::NetStream(NetConnection *connection, QObject *parent) : QObject(parent), m_connection(connection)
{
    if (!connection || !connection->isConnected()) {
        // Reported after construction, so that the owner has had a chance to listen.
        QMetaObject::invokeMethod(this, [this] {
            emitStatus(QStringLiteral("NetStream.Failed"), QStringLiteral("error"),
                       QStringLiteral("The connection is not open."));
        }, Qt::QueuedConnection);
        return;
    }
    m_creating = true;
    // The answer can come after this object is gone, so both responder lambdas test this pointer
    // before they use `this`. It expires when m_alive is destroyed with the other members, after
    // the destructor body.
    std::weak_ptr<bool> alive = m_alive;
    QPointer<NetConnection> conn = connection;
    connection->createStream(Responder(
        [this, alive, conn](const Value &result) {
            if (alive.expired()) {
                // The stream object died before the server answered: give the id back.
                const quint32 orphan = streamIdFrom(result);
                if (conn && orphan)
                    conn->call(QStringLiteral("deleteStream"), Responder(), QList<Value>{double(orphan)});
                return;
            }
            onStreamCreated(result);
        },
        [this, alive](const Value &info) {
            if (alive.expired())
                return;
            // With no id and no request pending, whenReady drops every later action, so what was
            // queued can be cleared here.
            m_creating = false;
            m_waiting.clear();
            m_held.clear();
            m_heldBytes = 0;
            emitStatus(QStringLiteral("NetStream.Failed"), QStringLiteral("error"),
                       info.get(QStringLiteral("description")).stringOr(QStringLiteral("The server refused the stream.")));
        }));
}

NetStream::~NetStream()
{
    *m_alive = false;
    releaseStream();
}

// Unregisters before the id is forgotten, since the connection finds the handler by that id.
// Setting the id to 0 makes a second call do nothing.
void NetStream::releaseStream()
{
    if (m_connection && m_streamId) {
        m_connection->unregisterStreamHandler(m_streamId, this);
        if (m_connection->isConnected())
            m_connection->call(QStringLiteral("deleteStream"), Responder(), QList<Value>{double(m_streamId)});
    }
    m_streamId = 0;
}

void NetStream::onStreamCreated(const Value &result)
{
    m_creating = false;
    m_streamId = streamIdFrom(result);
    if (!m_streamId || !m_connection) {
        m_waiting.clear();
        m_held.clear();
        m_heldBytes = 0;
        emitStatus(QStringLiteral("NetStream.Failed"), QStringLiteral("error"),
                   QStringLiteral("The server gave no stream id."));
        return;
    }
    // Registered before the queued actions run, so that answers to their commands already have a
    // handler to go to.
    m_connection->registerStreamHandler(m_streamId, this);
    // The queue is moved to a local list, so an action that changes m_waiting, or deletes this
    // object, does not disturb the loop.
    const QList<std::function<void()>> waiting = std::exchange(m_waiting, {});
    std::weak_ptr<bool> alive = m_alive;
    for (const auto &action : waiting) {
        action();
        if (alive.expired())
            return;
    }
}

// Runs the action at once when the id is known and queues it while the request is pending.
// Otherwise, after a refusal or a lost connection, the action is dropped without a status.
void NetStream::whenReady(std::function<void()> action)
{
    if (m_streamId)
        action();
    else if (m_creating)
        m_waiting.append(std::move(action));
}

void NetStream::sendCommand(const QString &name, const QList<Value> &arguments)
{
    if (m_connection && m_streamId)
        m_connection->sendStreamCommand(m_streamId, name, arguments);
}

void NetStream::publish(const QString &name, const QString &type)
{
    // The mode changes at once rather than when the command goes out: sendMedia accepts media only
    // in this mode, including media to be held until the id comes.
    m_mode = Mode::Publishing;
    m_name = name;
    whenReady([this, name, type] {
        sendCommand(QStringLiteral("publish"), {name, type});
        m_awaitingStart = true;
        sendHeldMedia();
    });
}

void NetStream::play(const QString &name, double startSeconds)
{
    m_mode = Mode::Playing;
    m_name = name;
    // The command takes milliseconds: 1.5 becomes 1500 and the default -2 becomes -2000, which
    // also stands in for NaN or infinity.
    const double startMs = std::isfinite(startSeconds) ? startSeconds * 1000 : -2000;
    whenReady([this, name, startMs] {
        // A buffer time set before the id arrived was only stored, so it is sent here, ahead of
        // the play command.
        sendBufferLength();
        sendCommand(QStringLiteral("play"), {name, startMs});
        m_awaitingStart = true;
    });
}

MessageHandler::Activity NetStream::activity() const
{
    // Waiting for the start takes precedence over the mode, so a publish or play with no sign from
    // the server yet is reported as Awaiting.
    if (m_awaitingStart)
        return Activity::Awaiting;
    switch (m_mode) {
    case Mode::Playing: return Activity::Playing;
    case Mode::Publishing: return Activity::Publishing;
    case Mode::Idle: break;
    }
    return Activity::None;
}

void NetStream::pause()
{
    whenReady([this] { sendCommand(QStringLiteral("pause"), {true, 0.0}); });
}

void NetStream::resume()
{
    whenReady([this] { sendCommand(QStringLiteral("pause"), {false, 0.0}); });
}

void NetStream::close()
{
    // The message stream stays ours for another publish or play; it goes back to the server
    // when this object dies.
    m_waiting.clear();
    // Held media goes together with the waiting actions, because the publish action that would
    // have sent it has just been removed.
    m_held.clear();
    m_heldBytes = 0;
    if (m_mode != Mode::Idle)
        sendCommand(QStringLiteral("closeStream"), {});
    m_mode = Mode::Idle;
    m_awaitingStart = false;
    m_samples.clear();
}

void NetStream::setBufferTime(double seconds)
{
    // NaN, infinity, zero and negative values all become 0.
    m_bufferTime = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    if (m_streamId)
        sendBufferLength();
}

void NetStream::sendBufferLength()
{
    if (!m_connection || !m_streamId)
        return;
    rtmp::UserControl event;
    event.event = rtmp::UserControlEvent::SetBufferLength;
    event.value = m_streamId;
    // Capped before the cast so that it fits 32 bits: 2.5 seconds gives 2500, and anything above
    // about 4294967 seconds gives the largest value.
    event.bufferMs = quint32(std::min(m_bufferTime * 1000, double(0xffffffffu)));
    m_connection->sendMessage(rtmp::ControlMessages::userControl(event));
}

void NetStream::receiveAudio(bool on)
{
    // Set before the command goes out, so receiveMedia drops audio that still arrives while the
    // server has not yet acted on it.
    m_audioOn = on;
    whenReady([this, on] { sendCommand(QStringLiteral("receiveAudio"), {on}); });
}

void NetStream::receiveVideo(bool on)
{
    m_videoOn = on;
    whenReady([this, on] { sendCommand(QStringLiteral("receiveVideo"), {on}); });
}

void NetStream::receiveVideoFps(double fps)
{
    // Leaves m_videoOn alone: the rate is left to the server, and frames that arrive are still
    // passed on.
    whenReady([this, fps] { sendCommand(QStringLiteral("receiveVideoFPS"), {fps}); });
}

bool NetStream::send(const QString &handler, const QList<Value> &arguments)
{
    // Data is not queued as commands are: before the id arrives this returns false and the values
    // are lost to the stream.
    if (!m_connection || !m_streamId)
        return false;
    return m_connection->sendData(m_streamId, QList<Value>{handler} + arguments);
}

bool NetStream::sendAudio(quint32 timestampMs, const QByteArray &flvAudioBody)
{
    return sendMedia(rtmp::MessageType::Audio, timestampMs, flvAudioBody);
}

bool NetStream::sendVideo(quint32 timestampMs, const QByteArray &flvVideoBody)
{
    return sendMedia(rtmp::MessageType::Video, timestampMs, flvVideoBody);
}

// True means sent or held, not delivered: a held message may still be discarded by holdMedia or
// close. Only messages the connection accepted count in the statistics.
bool NetStream::sendMedia(quint8 type, quint32 timestampMs, const QByteArray &body)
{
    if (m_mode != Mode::Publishing || !m_connection || (!m_streamId && !m_creating))
        return false;
    rtmp::Message message;
    message.type = type;
    message.streamId = m_streamId;
    message.timestamp = timestampMs;
    message.payload = body;
    if (!m_streamId) {
        holdMedia(std::move(message));
        return true;
    }
    if (!m_connection->sendMessage(message))
        return false;
    const bool audio = type == rtmp::MessageType::Audio;
    record(audio ? int(body.size()) : 0, audio ? 0 : int(body.size()));
    return true;
}

void NetStream::holdMedia(rtmp::Message message)
{
    // The size is added before the message is moved from, as its payload may be empty afterwards.
    m_heldBytes += message.payload.size();
    m_held.append(std::move(message));
    if (m_heldBytes <= kMaxHeldBytes)
        return;
    // A server that does not answer: the codec headers are kept, pictures and sound wait for
    // the encoder's next key frame.
    m_held.removeIf([](const rtmp::Message &m) { return !rtmp::isCodecHeader(m); });
    // Recounted from what is left. With 2000000 bytes held, a 200000-byte frame passes the limit
    // of 2097152, so that frame and all others go, and only the codec headers' bytes are counted
    // again.
    m_heldBytes = 0;
    for (const rtmp::Message &m : std::as_const(m_held))
        m_heldBytes += m.payload.size();
}

void NetStream::sendHeldMedia()
{
    const QList<rtmp::Message> held = std::exchange(m_held, {});
    m_heldBytes = 0;
    // Held messages were built with stream id 0. Passing them through sendMedia rebuilds them with
    // the real id and records them in the statistics.
    for (const rtmp::Message &message : held)
        sendMedia(message.type, message.timestamp, message.payload);
}

void NetStream::setVolume(double volume)
{
    // NaN would pass through the clamp and compare unequal to any volume, so it has to be stopped
    // first.
    if (std::isnan(volume))
        return;
    volume = std::clamp(volume, 0.0, 1.0);
    if (volume == m_volume)
        return;
    m_volume = volume;
    Q_EMIT volumeChanged(volume);
}

void NetStream::handleMessage(const rtmp::Message &message)
{
    using namespace rtmp;
    switch (message.type) {
    case MessageType::Audio:
    case MessageType::Video:
        receiveMedia(message.type, message.timestamp, message.payload);
        break;
    case MessageType::Aggregate:
        receiveAggregate(message);
        break;
    case MessageType::DataAmf0:
    case MessageType::DataAmf3:
        if (const auto values = CommandCodec::decodeData(message))
            dispatchData(*values);
        else
            Q_EMIT asyncError(QStringLiteral("Undecodable data message on stream %1").arg(m_streamId));
        break;
    case MessageType::CommandAmf0:
    case MessageType::CommandAmf3:
        if (const auto command = CommandCodec::decode(message)) {
            // Results of stream commands carry nothing we wait for.
            if (command->name == QLatin1String("_result") || command->name == QLatin1String("_error"))
                break;
            // Flattened to the shape of a data message, name first, so both share dispatchData. An
            // onStatus with a null command object and an info object becomes {"onStatus", info}.
            QList<Value> values{command->name};
            if (!command->commandObject.isNullish())
                values.append(command->commandObject);
            values.append(command->arguments);
            dispatchData(values);
        }
        break;
    default:
        break;      // stream begin / end / dry: nothing to do for a live stream
    }
}

void NetStream::dispatchData(const QList<Value> &values)
{
    if (values.isEmpty() || !values.first().isString())
        return;
    QString handler = values.first().stringOr();
    QList<Value> arguments = values.mid(1);
    // A data frame set by a publisher reaches players as the call it names.
    if (handler == QLatin1String("@setDataFrame") && !arguments.isEmpty() && arguments.first().isString()) {
        // For {"@setDataFrame", "onMetaData", info} the handler becomes "onMetaData" and the
        // arguments {info}.
        handler = arguments.takeFirst().stringOr();
    }
    if (handler == QLatin1String("onStatus")) {
        // Any status ends the wait, an error as much as a start, so connectionLost will not report
        // a second failure for it.
        m_awaitingStart = false;
        const Value info = statusObject(arguments);
        if (info.isObject())
            Q_EMIT netStatus(info);
        return;
    }
    // Names starting with "|" are the server's notes to the player runtime itself
    // ("|RtmpSampleAccess"); no client handles them.
    if (handler.startsWith(QLatin1Char('|')))
        return;
    // Stored before the client is called, so a handler that asks for info() already sees the new
    // record.
    if (handler == QLatin1String("onMetaData") && !arguments.isEmpty())
        m_metaData = arguments.first();
    std::weak_ptr<bool> alive = m_alive;
    Value ignored;
    if (m_client && !m_client->invoke(handler, arguments, ignored))
        Q_EMIT asyncError(QStringLiteral("Stream client has no handler %1").arg(handler));
    if (!alive.expired())
        Q_EMIT dataReceived(handler, arguments);
}

void NetStream::receiveMedia(quint8 type, quint32 timestampMs, const QByteArray &body)
{
    const bool audio = type == rtmp::MessageType::Audio;
    // Arriving media proves the stream has started, even when it is switched off here and dropped
    // on the next line.
    m_awaitingStart = false;
    if (audio ? !m_audioOn : !m_videoOn)
        return;
    // Recorded before the signal, since a slot may delete this object and no member may be touched
    // after that.
    record(audio ? int(body.size()) : 0, audio ? 0 : int(body.size()));
    if (audio)
        Q_EMIT audioReceived(timestampMs, body);
    else
        Q_EMIT videoReceived(timestampMs, body);
}

void NetStream::receiveAggregate(const rtmp::Message &message)
{
    // An aggregate is a run of FLV tags; their timestamps count from the first tag's, which
    // plays at the aggregate message's own time. Whole tags before any damage still play.
    const media::FlvFile::ParseResult run = media::FlvFile::parseTags(message.payload);
    if (run.file.tags.isEmpty())
        return;
    const quint32 base = run.file.tags.first().timestampMs;
    std::weak_ptr<bool> alive = m_alive;
    for (const media::FlvTag &tag : run.file.tags) {
        // With the message at 5000 and tags at 100 and 140, they play at 5000 and 5040. The
        // unsigned arithmetic wraps, so a tag at 90 still comes out at 4990.
        const quint32 at = message.timestamp + (tag.timestampMs - base);
        if (tag.type == media::FlvTag::Type::Script) {
            const rtmp::Message data{rtmp::MessageType::DataAmf0, message.streamId, at, tag.payload, 0};
            if (const auto values = rtmp::CommandCodec::decodeData(data))
                dispatchData(*values);
        } else {
            // The cast relies on FLV audio and video tags having the same type numbers as the RTMP
            // messages.
            receiveMedia(quint8(tag.type), at, tag.payload);
        }
        if (alive.expired())
            return;
    }
}

void NetStream::record(int audioBytes, int videoBytes) const
{
    const qint64 now = device::Clock::instance().monotonicMs();
    m_samples.push_back({now, audioBytes, videoBytes});
    // Trimming on each record keeps the list to one window. A sample 999 ms old stays and one 1000
    // ms old goes.
    while (!m_samples.empty() && now - m_samples.front().atMs >= kStatisticsWindowMs)
        m_samples.pop_front();
}

NetStream::Info NetStream::info() const
{
    const qint64 now = device::Clock::instance().monotonicMs();
    // Trimmed again here because time may have passed without new samples; otherwise a stalled
    // stream would keep showing its last rates.
    while (!m_samples.empty() && now - m_samples.front().atMs >= kStatisticsWindowMs)
        m_samples.pop_front();
    Info info;
    info.metaData = m_metaData;
    // The window is one second, so plain sums are already rates: 25 video messages of 4000 bytes
    // give 100000 bytes per second and 25 fps. Every non-empty video message counts as a frame,
    // codec headers included.
    for (const Sample &s : m_samples) {
        info.audioBytesPerSecond += s.audioBytes;
        info.videoBytesPerSecond += s.videoBytes;
        if (s.videoBytes > 0)
            info.currentFps += 1;
    }
    return info;
}

void NetStream::emitStatus(const QString &code, const QString &level, const QString &description)
{
    Q_EMIT netStatus(statusInfo(code, level, description));
}

void NetStream::connectionLost()
{
    // Message streams die with their connection.
    if (m_connection && m_streamId)
        m_connection->unregisterStreamHandler(m_streamId, this);
    // Only the constructor requests an id, so this object cannot publish or play again, even if
    // the connection reconnects; a new NetStream is needed.
    m_streamId = 0;
    m_creating = false;
    m_waiting.clear();
    m_held.clear();
    m_heldBytes = 0;
    m_mode = Mode::Idle;
    m_samples.clear();
    // The flag is cleared as it is read, and the status comes last, so a handler sees the finished
    // state and may delete the stream.
    if (std::exchange(m_awaitingStart, false))
        emitStatus(QStringLiteral("NetStream.Failed"), QStringLiteral("error"),
                   QStringLiteral("The connection was lost before the stream started."));
}

} // namespace platform::net
