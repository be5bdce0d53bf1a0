/*
 * Runs a client connection to a media server, one attempt at a time. connect checks the address,
 * startAttempt builds the session, transport and timers, and the connect command sent once the
 * transport opens must be answered before the state becomes Connected. Received bytes go through
 * the session and then routeMessage, to this object's own commands or to registered handlers.
 * Outgoing messages pass dispatch, then either go straight to the session and transport or wait in
 * m_queue until the transport has room. Closing, failure and loss all end in finish, which tears
 * everything down before it tells anyone. Because callbacks may close, reconnect or delete the
 * object, m_generation, m_attempt and QPointer guards are checked after them.
 */
#include "platform/net/NetConnection.h"

#include "platform/device/Clock.h"
#include "platform/device/Timer.h"
#include "platform/net/RtmptTransport.h"
#include "platform/net/TcpTransport.h"
#include "platform/rtmp/ControlMessages.h"
#include "platform/rtmp/Session.h"
#include "platform/rtmp/SharedObjectMessage.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace platform::net {

namespace {

const QString kSuccess = QStringLiteral("NetConnection.Connect.Success");
const QString kFailed = QStringLiteral("NetConnection.Connect.Failed");
const QString kRejected = QStringLiteral("NetConnection.Connect.Rejected");
const QString kClosed = QStringLiteral("NetConnection.Connect.Closed");
const QString kCallFailed = QStringLiteral("NetConnection.Call.Failed");
const QString kConnectPrefix = QStringLiteral("NetConnection.Connect.");
// Calls are numbered from 2 and wrap back to 2, so an answer carrying 1 can only belong to the
// connect command.
constexpr double kConnectTransaction = 1;
// Bytes the transport may hold before messages wait in the connection's own queue.
constexpr qint64 kTransportRoom = 256 * 1024;

Value failedInfo(const QString &description) { return statusInfo(kFailed, QStringLiteral("error"), description); }
// The final status of a connection that was up; `cause` says why it ended, when it was not
// this side's own close.
Value closedInfo(const QString &cause = QString())
{
    return statusInfo(kClosed, QStringLiteral("status"),
                      cause.isEmpty() ? QStringLiteral("Connection closed.")
                                      : QStringLiteral("Connection closed: %1.").arg(cause));
}
// Monotonic time, because deadlines and silences are computed as differences and must not jump
// when the wall clock is changed.
qint64 nowMs() { return device::Clock::instance().monotonicMs(); }

} // namespace

NetConnection::NetConnection(QObject *parent) : QObject(parent) {}

NetConnection::~NetConnection()
{
    // No status events from a dying object: only release what is held.
    m_pending.clear();
    // Unlike finish, this emits nothing and calls no responder.
    teardown();
}

// Reports an unusable address through netStatus before it returns, and starts no attempt for it.
// An attempt still in progress gets its Closed status first, while m_uri still holds the old
// address.
void NetConnection::connect(const QString &url, const QList<Value> &arguments)
{
    if (m_state == State::Connecting || m_state == State::Connected)
        finish(closedInfo());
    m_uri = url;
    m_connectInfo = Value();
    const std::optional<ConnectionUrl> parsed = ConnectionUrl::parse(url);
    if (!parsed) {
        m_state = State::Closed;
        Q_EMIT netStatus(failedInfo(QStringLiteral("Not a media-server address: ") + url));
        return;
    }
    if (parsed->scheme == ConnectionUrl::Scheme::Rtmfp) {
        m_state = State::Closed;
        Q_EMIT netStatus(failedInfo(QStringLiteral("Peer-to-peer (rtmfp) connections are not supported.")));
        return;
    }
    startAttempt(*parsed, arguments);
}

void NetConnection::startAttempt(const ConnectionUrl &url, const QList<Value> &arguments)
{
    // A handler of the Closed that `connect` sent for the previous attempt may have connected
    // already; this later-returning call is the one that stands, so that attempt gives way.
    teardown();
    // finish compares this number before and after its status event to learn whether a handler
    // began another attempt. m_generation differs in that it moves on every teardown, including
    // those that no new attempt follows.
    ++m_attempt;
    m_state = State::Connecting;
    m_url = url;
    m_connectArguments = arguments;
    m_nextTransaction = 2;
    m_queue.clear();
    m_pinged = false;
    // This count and the byte count below are compared with figures of the new session and the new
    // transport, which share nothing with the previous ones, so both start again from zero.
    m_messagesSeen = 0;
    m_bytesWritten = 0;

    rtmp::Session::Options options;
    options.handshakeSeed = QRandomGenerator::global()->generate();
    // The session hands its own replies over through sendReplies, so that they share the queue and
    // its order with the rest of the traffic.
    options.ownerSendsReplies = true;
    m_session = std::make_unique<rtmp::Session>(rtmp::Session::Role::Client, options);
    if (url.scheme == ConnectionUrl::Scheme::Rtmpt)
        m_transport = new RtmptTransport(this);
    else
        m_transport = new TcpTransport(this);
    QObject::connect(m_transport, &Transport::opened, this, &NetConnection::onTransportOpened);
    QObject::connect(m_transport, &Transport::received, this, &NetConnection::onReceived);
    QObject::connect(m_transport, &Transport::lost, this, &NetConnection::onLost);
    QObject::connect(m_transport, &Transport::written, this, &NetConnection::onTransportWritten);
    // Over a tunnel an answered request can be what proves the ping unanswered, so the question is
    // asked again at each one instead of waiting for the liveness timer.
    QObject::connect(m_transport, &Transport::answered, this, [this] {
        if (pingUnanswered())
            finish(closedInfo(silenceCause()));
    });
    m_transport->setRequestTimeout(m_timeouts.tunnelRequestMs);
    // A poll held longer than a dead server may stay silent is taken for a dead tunnel.
    m_transport->setPollTimeout(m_timeouts.silenceMs + m_timeouts.pingAnswerMs);
    m_transport->setCloseFlushTimeout(m_timeouts.closeFlushMs);

    // Covers the whole way from opening the transport to the server's answer to connect;
    // handleConnectAnswer stops it on success and teardown does so on any other end.
    m_timeout = new device::Timer(m_timeouts.connectMs, true, this);
    QObject::connect(m_timeout, &device::Timer::timeout, this, &NetConnection::onTimeout);
    // The zero interval is a placeholder, since every start passes its own time. This timer first
    // runs when the connection is up, and the call timer when a call with a responder is
    // registered.
    m_liveness = new device::Timer(0, true, this);
    QObject::connect(m_liveness, &device::Timer::timeout, this, &NetConnection::onLivenessCheck);
    m_callTimer = new device::Timer(0, true, this);
    QObject::connect(m_callTimer, &device::Timer::timeout, this, &NetConnection::onCallTimeout);
    m_timeout->start();
    // Opening comes last, so that the signals are connected and the connect timer is running
    // before the transport has anything to report.
    m_transport->open(url);
}

Value NetConnection::connectCommandObject(const ConnectionUrl &url) const
{
    Value object = Value::object();
    object.set(QStringLiteral("app"), url.app);
    object.set(QStringLiteral("flashVer"), QStringLiteral("LNX 11,2,0,0"));
    object.set(QStringLiteral("tcUrl"), url.tcUrl);
    object.set(QStringLiteral("fpad"), false);
    object.set(QStringLiteral("capabilities"), 239.0);
    object.set(QStringLiteral("audioCodecs"), 3575.0);
    object.set(QStringLiteral("videoCodecs"), 252.0);
    object.set(QStringLiteral("videoFunction"), 1.0);
    object.set(QStringLiteral("objectEncoding"), double(int(m_encoding)));
    // These are set last, so a field with the same name as one above takes its place.
    for (const auto &field : m_extraConnectFields.fields())
        object.set(field.first, field.second);
    return object;
}

// The connect command goes straight to the session, because dispatch refuses everything until the
// state is Connected. One flush at the end writes out what the start and the command have
// produced.
void NetConnection::onTransportOpened()
{
    m_session->start();
    rtmp::Command connect;
    connect.name = QStringLiteral("connect");
    connect.transactionId = kConnectTransaction;
    connect.commandObject = connectCommandObject(m_url);
    connect.arguments = m_connectArguments;
    // The connect command itself is always AMF0 (the encoding is not agreed yet); its
    // arguments follow the encoding asked for.
    std::optional<rtmp::Message> message = rtmp::CommandCodec::encode(connect, amf::ObjectEncoding::Amf0);
    if (message && m_encoding == amf::ObjectEncoding::Amf3) {
        // The command is encoded twice: the message keeps the AMF0 command type, while its body is
        // replaced by the AMF3 encoding. A payload of 200 bytes from the AMF3 encoder contributes
        // its last 199.
        if (auto amf3 = rtmp::CommandCodec::encode(connect, amf::ObjectEncoding::Amf3)) {
            message->payload = amf3->payload.mid(1);    // AMF3 body without its format byte
        } else {
            // Dropping the message makes arguments that AMF3 cannot encode fail the attempt below,
            // instead of going out in an encoding that was not asked for.
            message.reset();
        }
    }
    if (!message || !m_session->send(*message)) {
        finish(failedInfo(QStringLiteral("The connect arguments cannot be encoded.")));
        return;
    }
    flush();
}

void NetConnection::flush()
{
    if (m_session && m_transport && m_session->hasOutgoing()) {
        const QByteArray bytes = m_session->takeOutgoing();
        // Counts bytes handed to the transport, not bytes that have left it; onTransportWritten
        // subtracts what is still pending to tell the two apart.
        m_bytesWritten += quint64(bytes.size());
        m_transport->write(bytes);
    }
}

bool NetConnection::sendNow(const rtmp::Message &message)
{
    if (!m_session->send(message))
        return false;
    flush();
    // A ping may have waited in m_queue, so its place in the byte stream is known only here, once
    // it has been flushed. The mark is the total written up to and including the ping.
    if (m_pinged && m_pingTakenMs < 0 && message.type == rtmp::MessageType::UserControl) {
        const std::optional<rtmp::UserControl> event = rtmp::ControlMessages::readUserControl(message);
        if (event && event->event == rtmp::UserControlEvent::PingRequest)
            m_pingMark = m_bytesWritten;
    }
    return true;
}

void NetConnection::onTransportWritten()
{
    // Draining comes first because the ping itself may be among the waiting messages, and its mark
    // exists only after it has been sent.
    drainQueue();
    // A mark of 0 means the ping has not reached the transport yet. With the mark at 5000 and 5000
    // bytes written, 300 pending bytes leave 4700 gone, so the ping is not out; with none pending
    // it is.
    if (!m_pinged || m_pingTakenMs >= 0 || m_pingMark == 0 || !m_transport
        || m_bytesWritten - quint64(m_transport->pendingBytes()) < m_pingMark)
        return;
    // The server has the ping now: its answer has the usual time from here.
    notePingTaken();
}

// Starts the time allowed for the answer and remembers how many tunnel requests had been answered
// by then. Restarting the timer makes onLivenessCheck run when that time is up.
void NetConnection::notePingTaken()
{
    m_pingTakenMs = nowMs();
    m_answersAtPing = m_transport->answeredRequests();
    if (m_liveness)
        m_liveness->start(m_timeouts.pingAnswerMs);
}

// Any message since the ping counts as a sign of life, not only the ping's own answer. The result
// is true only when the ping is known to be taken and the full answer time has passed without one.
bool NetConnection::pingUnanswered() const
{
    if (!m_pinged || m_messagesSeen != m_messagesAtPing || m_pingTakenMs < 0 || !m_transport
        || nowMs() - m_pingTakenMs < m_timeouts.pingAnswerMs)
        return false;
    // Over a tunnel the answer comes with the answer to a later request, which the server may
    // hold until it has data: one such answer without it settles the matter.
    return !m_transport->waitsOnRequests() || m_transport->answeredRequests() > m_answersAtPing;
}

// Covers the current session only, and falls back to 0 once teardown has released it.
quint64 NetConnection::bytesReceived() const
{
    return m_session ? m_session->bytesReceived() : 0;
}

// The limit is tested before a write, not after it: with 262143 bytes pending there is still room,
// and the next message goes out whole even if it takes the total well past 262144.
bool NetConnection::transportHasRoom() const
{
    return m_transport && m_transport->pendingBytes() < kTransportRoom;
}

// Stops as soon as the transport is full again; onTransportWritten calls it once more when bytes
// have gone out.
void NetConnection::drainQueue()
{
    while (m_session && !m_queue.isEmpty() && transportHasRoom())
        sendNow(m_queue.takeFirst());
}

// The gate for this side's commands, data and media. True means the message was sent or queued,
// not that the server has it. Session replies and pings call queueOrSend directly and so skip the
// queue's admission check.
bool NetConnection::dispatch(const rtmp::Message &message)
{
    if (m_state != State::Connected || !m_session || m_closeScheduled
        || message.payload.size() > rtmp::ChunkWriter::MaxPayload)
        return false;
    if (!m_queue.admit(message))
        return false;
    return queueOrSend(message, false);
}

bool NetConnection::queueOrSend(const rtmp::Message &message, bool reply, qint64 replacedBytes)
{
    // Room alone is not enough: while older messages wait, sending directly would let this one
    // overtake them.
    if (m_queue.isEmpty() && transportHasRoom())
        return sendNow(message);
    if (reply)
        m_queue.pushReply(message, replacedBytes);
    else
        m_queue.push(message);
    if (m_queue.commandsOverLimit() && !m_closeScheduled) {
        // The server has stopped reading. The close comes from the event loop, not from inside
        // the sender's call; nothing more is taken meanwhile.
        m_closeScheduled = true;
        // If the connection is torn down before the event loop gets to the queued call, the
        // numbers differ and the call does nothing, so it cannot end a later attempt.
        const quint64 generation = m_generation;
        QMetaObject::invokeMethod(this, [this, generation] {
            if (generation == m_generation)
                onLost(QStringLiteral("the media server has stopped taking data"));
        }, Qt::QueuedConnection);
    }
    return true;
}

void NetConnection::sendReplies()
{
    if (!m_session || m_closeScheduled || !m_session->hasReplies())
        return;
    qint64 replaced = 0;
    // The replaced byte count belongs to the batch as a whole, so it goes with the first reply
    // only. For two replies and a count of 300, the queue is told 300 and then 0.
    for (const rtmp::Message &reply : m_session->takeReplies(&replaced)) {
        queueOrSend(reply, true, replaced);
        replaced = 0;
    }
}

// Picks one activity to describe the connection, with Playing before Publishing before Awaiting. A
// pending call or a half-received message counts as awaiting, so a publishing stream with an open
// call still reports Publishing.
MessageHandler::Activity NetConnection::activity() const
{
    bool publishing = false;
    bool awaiting = !m_pending.isEmpty() || (m_session && m_session->isMidMessage());
    for (const MessageHandler *handler : std::as_const(m_streamHandlers)) {
        switch (handler->activity()) {
        case MessageHandler::Activity::Playing: return MessageHandler::Activity::Playing;
        case MessageHandler::Activity::Publishing: publishing = true; break;
        case MessageHandler::Activity::Awaiting: awaiting = true; break;
        case MessageHandler::Activity::None: break;
        }
    }
    for (const MessageHandler *handler : m_sharedObjectHandlers)
        awaiting = awaiting || handler->activity() == MessageHandler::Activity::Awaiting;
    if (publishing)
        return MessageHandler::Activity::Publishing;
    return awaiting ? MessageHandler::Activity::Awaiting : MessageHandler::Activity::None;
}

// Must run before finish, because it reads the pending calls and the session, which finish and
// teardown clear.
QString NetConnection::silenceCause() const
{
    QString what;
    switch (activity()) {
    case MessageHandler::Activity::Playing: what = QStringLiteral("no media and no answer to a ping while playing"); break;
    case MessageHandler::Activity::Publishing:
        what = QStringLiteral("nothing acknowledged and no answer to a ping while publishing");
        break;
    case MessageHandler::Activity::Awaiting: what = QStringLiteral("no answer to what was asked nor to a ping"); break;
    case MessageHandler::Activity::None: what = QStringLiteral("no answer to a ping on an idle connection"); break;
    }
    // Rounds to a tenth of a second: 12340 ms gives 123.4, then 123, and is shown as 12.3.
    const double seconds = std::round((nowMs() - m_lastMessageMs) / 100.0) / 10;
    return QStringLiteral("the media server stopped answering (%1 for %2 s)").arg(what, QString::number(seconds));
}

// Works in two phases on one timer: while no ping is out it measures the silence, and after a ping
// it waits for any message. Each path that leaves the connection up starts the timer again,
// otherwise a silent server would go unnoticed from then on.
void NetConnection::onLivenessCheck()
{
    if (m_state != State::Connected || !m_session)
        return;
    if (m_pinged) {
        if (pingUnanswered()) {
            finish(closedInfo(silenceCause()));
            return;
        }
        if (m_messagesSeen == m_messagesAtPing) {
            // The ping waits behind a request the server holds, or for the tunnel's next
            // answer: the tunnel's request and poll times bound both waits.
            m_liveness->start(m_timeouts.pingAnswerMs);
            return;
        }
        m_pinged = false;
    }
    // Whatever the connection does, a silent server is asked whether it is still there: a
    // frozen one leaves the TCP connection up, and neither a player nor a publisher nor an idle
    // connection would otherwise notice.
    const qint64 now = nowMs();
    // Incoming messages only update m_lastMessageMs and leave the timer alone, so it can fire
    // early. With a limit of 10000 ms and a last message 4000 ms ago, it is started again for the
    // remaining 6000.
    const qint64 quiet = now - m_lastMessageMs;
    if (quiet < m_timeouts.silenceMs) {
        m_liveness->start(int(m_timeouts.silenceMs - quiet));
        return;
    }
    // These fields are set before the ping is sent, because sendNow may send it at once and
    // records its mark only while m_pinged is set and m_pingTakenMs is negative.
    m_pinged = true;
    m_pingTakenMs = -1;
    m_pingMark = 0;
    m_messagesAtPing = m_messagesSeen;
    // The ping bypasses dispatch, so the queue's admission check cannot refuse it. The clock is
    // cut to 32 bits for the message, which does no harm because the value is not compared with
    // anything here.
    queueOrSend(rtmp::ControlMessages::userControl({rtmp::UserControlEvent::PingRequest, quint32(now), 0}), true);
    // Over a tunnel the ping first waits for the request out to be answered.
    if (!m_transport->waitsOnRequests())
        notePingTaken();
    else
        m_liveness->start(m_timeouts.pingAnswerMs);
}

void NetConnection::onReceived(const QByteArray &bytes)
{
    if (!m_session)
        return;
    // Any message may end the connection (a status handler closes it, or deletes it outright).
    const QPointer<NetConnection> self(this);
    // A handler may also close and connect again, which leaves this object alive but with another
    // session; the loop must not go on taking that session's messages.
    const quint64 generation = m_generation;
    m_session->receive(bytes);
    m_mostInputHeld = std::max(m_mostInputHeld, qint64(bytes.size()) + m_session->unparsedBytes());
    // What the session produced while receiving goes out before any handler runs.
    flush();
    while (self && generation == m_generation && m_session) {
        std::optional<rtmp::Message> message = m_session->takeMessage();
        // The session's own total is compared, not the message just taken, so a pass that yields
        // no message still counts as a sign of life when the total has moved.
        if (m_session->messagesReceived() != m_messagesSeen) {
            m_messagesSeen = m_session->messagesReceived();
            m_lastMessageMs = nowMs();
            m_pinged = false;
        }
        // Replies go out before the message is routed, since routing may end the connection, and
        // also on the last pass, which has no message.
        sendReplies();
        if (!message)
            break;
        routeMessage(*message);
    }
    if (!self || generation != m_generation || !m_session)
        return;
    // Asked only after the loop, so the messages received ahead of the error still reach their
    // handlers.
    if (m_session->hasFailed())
        onLost(QStringLiteral("protocol error: ") + m_session->error());
}

// The same loss is a Failed before the connect answer and a Closed after it. In any other state it
// is ignored, so an end already reported is not reported twice.
void NetConnection::onLost(const QString &reason)
{
    if (m_state == State::Connecting)
        finish(failedInfo(reason));
    else if (m_state == State::Connected)
        finish(closedInfo(reason));
}

void NetConnection::onTimeout()
{
    if (m_state == State::Connecting)
        finish(failedInfo(QStringLiteral("The media server did not answer in time.")));
}

void NetConnection::routeMessage(const rtmp::Message &message)
{
    using namespace rtmp;
    switch (message.type) {
    case MessageType::CommandAmf0:
    case MessageType::CommandAmf3:
        if (const std::optional<Command> command = CommandCodec::decode(message)) {
            // Answers to calls made with a responder come back to the connection, whichever
            // stream they were made on.
            const bool answer = command->name == QLatin1String("_result") || command->name == QLatin1String("_error");
            if (message.streamId == 0
                || (answer && m_pending.contains(CommandCodec::transactionKey(command->transactionId)))) {
                handleCommand(*command);
                return;
            }
        } else if (message.streamId == 0) {
            // A command that cannot be decoded is dropped on stream 0, but on another stream it
            // still goes to that stream's handler below.
            return;
        }
        break;
    case MessageType::SharedObjectAmf0:
    case MessageType::SharedObjectAmf3: {
        if (m_state != State::Connected || answersAbandonedOpen(message))
            return;
        // The loop runs over a copy because a handler may add or remove handlers while it works;
        // the check against the live list skips those removed meanwhile.
        const QList<MessageHandler *> handlers = m_sharedObjectHandlers;
        for (MessageHandler *handler : handlers)
            if (m_sharedObjectHandlers.contains(handler))
                handler->handleMessage(message);
        return;
    }
    case MessageType::UserControl: {
        const std::optional<UserControl> event = ControlMessages::readUserControl(message);
        if (!event || event->event > UserControlEvent::StreamIsRecorded)
            return;
        // The stream is named by the event's value, not by the stream id of the message that
        // carries it.
        if (MessageHandler *handler = m_streamHandlers.value(event->value))
            handler->handleMessage(message);
        return;
    }
    case MessageType::Audio:
    case MessageType::Video:
    case MessageType::DataAmf0:
    case MessageType::DataAmf3:
    case MessageType::Aggregate:
        break;
    default:
        return;
    }
    if (MessageHandler *handler = m_streamHandlers.value(message.streamId))
        handler->handleMessage(message);
}

void NetConnection::handleCommand(const rtmp::Command &command)
{
    const bool isResult = command.name == QLatin1String("_result");
    const bool isError = command.name == QLatin1String("_error");
    if (m_state == State::Connecting) {
        // Before the connect answer only that answer counts.
        if ((isResult || isError) && command.transactionId == kConnectTransaction)
            handleConnectAnswer(command);
        return;
    }
    if (m_state != State::Connected)
        return;
    if (isResult || isError) {
        const quint32 key = rtmp::CommandCodec::transactionKey(command.transactionId);
        const auto it = m_pending.find(key);
        // No entry means the call has already been answered or has timed out, so a late answer is
        // ignored.
        if (it == m_pending.end())
            return;
        // The responder is copied and its entry erased before it runs, because it may make new
        // calls or close the connection, and either changes m_pending.
        const Responder responder = it->responder;
        m_pending.erase(it);
        const Value value = command.arguments.value(0);
        if (isResult)
            responder.result(value);
        else
            responder.status(value);
        return;
    }
    if (command.name == QLatin1String("onStatus")) {
        Value info = command.arguments.value(0);
        const QString code = info.get(QStringLiteral("code")).stringOr();
        if (!code.startsWith(kConnectPrefix)) {
            Q_EMIT netStatus(info);
        } else if (code == kSuccess) {
            // The connection is up already: a second success would tell listeners a new one
            // began.
            Q_EMIT asyncError(QStringLiteral("The server announced a connect success again: ")
                              + info.get(QStringLiteral("description")).stringOr());
        } else if (code == kClosed) {
            // A server that announces the end of the connection ends it here, so that it is
            // reported once.
            if (!info.isObject())
                info = Value::object();
            if (!info.has(QStringLiteral("level")))
                info.set(QStringLiteral("level"), QStringLiteral("status"));
            finish(info);
        } else {
            // Failed, Rejected, AppShutdown, ...: the server ends the connection with its word.
            const QString description = info.get(QStringLiteral("description")).stringOr();
            // For a code NetConnection.Connect.AppShutdown with the description "bye", listeners
            // get a Closed reading "Connection closed: the server sent
            // NetConnection.Connect.AppShutdown (bye)."
            finish(closedInfo(QStringLiteral("the server sent %1%2")
                                  .arg(code, description.isEmpty() ? QString() : QStringLiteral(" (") + description + QLatin1Char(')'))));
        }
        return;
    }
    handleServerCall(command);
}

void NetConnection::handleConnectAnswer(const rtmp::Command &command)
{
    Value info = command.arguments.value(0);
    if (!info.isObject())
        info = Value::object();
    if (command.name == QLatin1String("_result")) {
        if (m_timeout)
            m_timeout->stop();
        // The server has the last word on the encoding of later commands: if 3 was asked for and
        // it answers 0, they go out as AMF0. A missing value, or one other than 0 and 3, leaves
        // the requested encoding in place.
        const Value encoding = info.get(QStringLiteral("objectEncoding"));
        if (encoding.isNumeric() && (encoding.toInt() == 0 || encoding.toInt() == 3))
            m_encoding = amf::ObjectEncoding(encoding.toInt());
        if (info.get(QStringLiteral("code")).stringOr() != kSuccess)
            info.set(QStringLiteral("code"), kSuccess);
        if (!info.has(QStringLiteral("level")))
            info.set(QStringLiteral("level"), QStringLiteral("status"));
        // State and info are set before the status event, so that a listener can already make
        // calls from its handler.
        m_state = State::Connected;
        m_connectInfo = info;
        m_lastMessageMs = nowMs();
        if (m_liveness)
            m_liveness->start(m_timeouts.silenceMs);
        Q_EMIT netStatus(info);
        return;
    }
    // A refusal: the server's info as it stands (with its `application`), then the close. Its
    // code is a refusal's whatever the server wrote there ("Connect.Success" or
    // "Connect.Closed" would break the one final status of the attempt).
    if (info.get(QStringLiteral("code")).stringOr() != kFailed)
        info.set(QStringLiteral("code"), kRejected);
    if (!info.has(QStringLiteral("level")))
        info.set(QStringLiteral("level"), QStringLiteral("error"));
    const bool failed = info.get(QStringLiteral("code")).stringOr() == kFailed;
    // A Rejected is followed by a Closed, while a Failed stands alone as the final status.
    finish(info, !failed);
}

void NetConnection::handleServerCall(const rtmp::Command &command)
{
    Value result;
    const QPointer<NetConnection> self(this);
    // Without a client object every server call counts as not found. The call runs foreign code
    // that may delete this connection, hence the check before anything else is touched.
    const bool found = m_client && m_client->invoke(command.name, command.arguments, result);
    if (!self)
        return;
    if (!found) {
        const QString text = QStringLiteral("The client object has no method \"%1\".").arg(command.name);
        Q_EMIT asyncError(text);
        answerCall(command.transactionId, false,
                   statusInfo(kCallFailed, QStringLiteral("error"), text));
        return;
    }
    answerCall(command.transactionId, true, result);
}

// A transaction id of 0 means the caller expects no answer. The state is checked too, because the
// client's method may have closed the connection in the meantime.
void NetConnection::answerCall(double transactionId, bool ok, const Value &value)
{
    if (transactionId == 0 || m_state != State::Connected)
        return;
    rtmp::Command answer;
    answer.name = ok ? QStringLiteral("_result") : QStringLiteral("_error");
    answer.transactionId = transactionId;
    answer.arguments = {value};
    // This goes at most one level deep, since the second call passes false for ok. If the error
    // cannot be sent either, the call stays unanswered.
    if (!sendCommand(answer, 0) && ok)
        answerCall(transactionId, false,
                   statusInfo(kCallFailed, QStringLiteral("error"), QStringLiteral("The result cannot be encoded.")));
}

// False means either that the command could not be encoded or that dispatch refused it;
// sendStreamCommand uses m_closeScheduled to tell the caller which.
bool NetConnection::sendCommand(const rtmp::Command &command, quint32 streamId)
{
    if (m_state != State::Connected || !m_session)
        return false;
    std::optional<rtmp::Message> message = rtmp::CommandCodec::encode(command, m_encoding, streamId);
    return message && dispatch(*message);
}

// Returns the transaction id to send. It is 0 for a null responder, which asks the server for no
// answer and leaves nothing pending.
double NetConnection::registerResponder(const QString &name, const Responder &responder)
{
    if (responder.isNull())
        return 0;
    const double id = m_nextTransaction;
    // After 2147483647 the next id is 2, passing over 0 for calls without an answer and 1 for
    // connect.
    m_nextTransaction = m_nextTransaction >= 2147483647.0 ? 2 : m_nextTransaction + 1;
    const qint64 deadline = nowMs() + m_timeouts.callMs;
    m_pending.insert(rtmp::CommandCodec::transactionKey(id), PendingCall{name, responder, deadline, m_timeouts.callMs});
    // The timer waits for the earliest deadline; a shorter time set meanwhile may come first.
    if (m_callTimer && (!m_callTimer->isActive() || deadline < m_callTimerDueMs)) {
        // If the timer waits for 30000 and a call made at 10000 has a limit of 5000, its deadline
        // of 15000 is earlier and the timer is restarted for it.
        m_callTimerDueMs = deadline;
        m_callTimer->start(m_timeouts.callMs);
    }
    return id;
}

// An answered call does not stop the timer, so it may fire with nothing expired and is then only
// set for the earliest deadline left.
void NetConnection::onCallTimeout()
{
    const qint64 now = nowMs();
    QList<PendingCall> expired;
    qint64 next = -1;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->deadlineMs <= now) {
            expired.append(*it);
            it = m_pending.erase(it);
            continue;
        }
        // With now at 1000 and deadlines of 900, 1500 and 3000, the first call expires, next
        // becomes 1500 and the timer is started for 500 ms. A value of -1 means no call is left.
        next = next < 0 ? it->deadlineMs : std::min(next, it->deadlineMs);
        ++it;
    }
    if (next >= 0 && m_callTimer) {
        m_callTimerDueMs = next;
        m_callTimer->start(int(next - now));
    }
    // A responder may close or delete the connection.
    const QPointer<NetConnection> self(this);
    // The expired calls have already left m_pending, so if one responder closes the connection,
    // finish does not answer the others a second time.
    for (const PendingCall &call : expired) {
        call.responder.status(statusInfo(kCallFailed, QStringLiteral("error"),
                                         QStringLiteral("Time-out: the server did not answer the call \"%1\" within %2 s.")
                                             .arg(call.name, QString::number(call.timeoutMs / 1000.0))));
        if (!self)
            return;
    }
}

void NetConnection::call(const QString &name, const Responder &responder, const QList<Value> &arguments)
{
    sendStreamCommand(0, name, arguments, responder);
}

// Every failure to send is reported to the responder before this returns, in addition to the false
// result.
bool NetConnection::sendStreamCommand(quint32 streamId, const QString &name, const QList<Value> &arguments,
                                      const Responder &responder)
{
    if (m_state != State::Connected) {
        responder.status(statusInfo(kCallFailed, QStringLiteral("error"),
                                    QStringLiteral("The connection is not open.")));
        return false;
    }
    rtmp::Command command;
    command.name = name;
    command.transactionId = registerResponder(name, responder);
    command.arguments = arguments;
    if (sendCommand(command, streamId))
        return true;
    // Without this the call timer would later report a time-out for a call whose failure is
    // reported right here.
    m_pending.remove(rtmp::CommandCodec::transactionKey(command.transactionId));
    responder.status(statusInfo(kCallFailed, QStringLiteral("error"),
                                m_closeScheduled ? QStringLiteral("The connection is closing: the server takes no data.")
                                                 : QStringLiteral("The arguments cannot be encoded.")));
    return false;
}

void NetConnection::createStream(const Responder &responder)
{
    call(QStringLiteral("createStream"), responder);
}

bool NetConnection::sendData(quint32 streamId, const QList<Value> &values)
{
    if (m_state != State::Connected)
        return false;
    std::optional<rtmp::Message> message = rtmp::CommandCodec::encodeData(values, m_encoding, streamId);
    return message && sendMessage(*message);
}

bool NetConnection::sendMessage(const rtmp::Message &message)
{
    return dispatch(message);
}

// An attempt still connecting also ends with Closed, not Failed. On a connection that is already
// closed this does nothing and sends no status.
void NetConnection::close()
{
    if (m_state == State::Connecting || m_state == State::Connected)
        finish(closedInfo());
}

// Releases the session, transport, timers and queue of the current attempt. The state, the pending
// calls and the registered handlers are left to the callers, so handlers stay registered across a
// reconnect.
void NetConnection::teardown()
{
    ++m_generation;
    // Pointers to the members are used so that each can be set to null. Deletion is deferred
    // because this may be running inside the timeout of one of these timers.
    for (device::Timer **timer : {&m_timeout, &m_liveness, &m_callTimer}) {
        if (*timer) {
            (*timer)->stop();
            (*timer)->deleteLater();
            *timer = nullptr;
        }
    }
    m_queue.clear();
    m_abandonedOpens.clear();       // a new connection owes no answers of this one
    m_closeScheduled = false;
    m_pinged = false;
    m_pingTakenMs = -1;
    m_pingMark = 0;
    if (m_transport) {
        // Disconnected before closing, so that nothing the transport signals while it closes comes
        // back here as another loss.
        m_transport->disconnect(this);
        m_transport->close();
        // It may be inside one of its own signals right now, even when this connection is
        // being deleted from a handler: it must not die with its parent.
        m_transport->setParent(nullptr);
        m_transport->deleteLater();
        m_transport = nullptr;
    }
    m_session.reset();
}

// The order matters: everything is released and the state is Closed before the first event, so a
// listener may connect again from inside it. After that come the optional Closed, the responders
// of unanswered calls, and the handlers.
void NetConnection::finish(const Value &info, bool thenClosed)
{
    const bool wasConnected = m_state == State::Connected;
    teardown();
    m_state = State::Closed;
    // Taken out before any event, so that calls made on a new attempt from within a handler are
    // not failed along with these.
    const QList<PendingCall> pending = m_pending.values();
    m_pending.clear();
    const quint64 attempt = m_attempt;
    QPointer<NetConnection> self(this);

    Q_EMIT netStatus(info);
    if (!self)
        return;
    // A handler may have started a new attempt already: the close of the old one would only
    // confuse its listeners now.
    if (thenClosed && attempt == m_attempt)
        Q_EMIT netStatus(closedInfo());
    if (!self)
        return;
    const Value callFailed = statusInfo(kCallFailed, QStringLiteral("error"), QStringLiteral("The connection was closed."));
    for (const PendingCall &call : pending)
        call.responder.status(callFailed);
    // Handlers hear of a loss only if the connection had been up; a failed attempt reaches
    // listeners through the status event alone.
    if (wasConnected) {
        const QList<MessageHandler *> handlers = QList<MessageHandler *>(m_streamHandlers.begin(), m_streamHandlers.end())
                                                 + m_sharedObjectHandlers;
        for (MessageHandler *handler : handlers) {
            // One handler's reaction may remove another.
            const bool stillThere = m_sharedObjectHandlers.contains(handler)
                || std::find(m_streamHandlers.begin(), m_streamHandlers.end(), handler) != m_streamHandlers.end();
            if (stillThere)
                handler->connectionLost();
        }
    }
}

// A second handler for the same stream id replaces the first; null is ignored.
void NetConnection::registerStreamHandler(quint32 streamId, MessageHandler *handler)
{
    if (handler)
        m_streamHandlers.insert(streamId, handler);
}

void NetConnection::unregisterStreamHandler(quint32 streamId, MessageHandler *handler)
{
    const auto it = m_streamHandlers.find(streamId);
    // A given handler is removed only if it still holds the id, so a late call from a replaced one
    // leaves its successor in place. Null removes whichever handler is there.
    if (it != m_streamHandlers.end() && (!handler || *it == handler))
        m_streamHandlers.erase(it);
}

void NetConnection::addSharedObjectHandler(MessageHandler *handler)
{
    // A handler added twice is kept once, otherwise it would get each shared-object message twice.
    if (handler && !m_sharedObjectHandlers.contains(handler))
        m_sharedObjectHandlers.append(handler);
}

void NetConnection::removeSharedObjectHandler(MessageHandler *handler)
{
    m_sharedObjectHandlers.removeAll(handler);
}

// Counts, for each name, the opens that were given up while the server still owes an answer.
// Without a connection no answer can be owed.
void NetConnection::abandonSharedObjectOpen(const QString &name)
{
    if (isConnected())
        ++m_abandonedOpens[name];
}

// Keeps a late answer to a given-up open from being taken for the answer to a newer open of the
// same name. With 2 owed, the first two messages with a UseSuccess are swallowed and the third
// goes to the handlers; messages without one always pass.
bool NetConnection::answersAbandonedOpen(const rtmp::Message &message)
{
    if (m_abandonedOpens.isEmpty())
        return false;
    const rtmp::SharedObjectMessage::DecodeResult decoded = rtmp::SharedObjectMessage::decode(message);
    const auto owed = m_abandonedOpens.find(decoded.message.name);
    if (owed == m_abandonedOpens.end())
        return false;
    const bool answer = std::any_of(decoded.message.events.cbegin(), decoded.message.events.cend(), [](const auto &event) {
        return event.type == rtmp::SharedObjectEvent::Type::UseSuccess;
    });
    // One message settles one owed answer, however many success events it holds, and the name is
    // forgotten when its count reaches 0.
    if (answer && --*owed == 0)
        m_abandonedOpens.erase(owed);
    return answer;
}

} // namespace platform::net
