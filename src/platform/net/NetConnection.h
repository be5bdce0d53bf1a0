#pragma once

#include "platform/amf/ObjectEncoding.h"
#include "platform/net/ClientObject.h"
#include "platform/net/ConnectionUrl.h"
#include "platform/net/MessageHandler.h"
#include "platform/net/OutgoingQueue.h"
#include "platform/net/Responder.h"
#include "platform/rtmp/Command.h"
#include "platform/value/Value.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

namespace platform::device {
class Timer;
}
namespace platform::rtmp {
class Session;
}

namespace platform::net {

class Transport;

// A connection to the media server: RTMP over TCP (rtmp://) or tunnelled over HTTP
// (rtmpt://), with AMF-encoded remote calls both ways.
//
// Status: `netStatus` carries an info object with `code`, `level` and `description` (and
// `application` when the server's rejection has one). Every `connect` ends in exactly one of
//   "NetConnection.Connect.Success"  (later followed by one "NetConnection.Connect.Closed"),
//   "NetConnection.Connect.Failed"   (no connection, a broken one before success, a time-out,
//                                     a bad address, or rtmfp:// which is not supported),
//   "NetConnection.Connect.Rejected" (the server refused; "NetConnection.Connect.Closed"
//                                     follows at once unless the Rejected handler has
//                                     already called `connect` again),
//   "NetConnection.Connect.Closed"   (`close` or a new `connect` before the answer came).
// Status events are sent from inside the call or the network callback that causes them, after
// the connection's state has changed, so a handler may call `connect` again. Only when a
// `connect` closes a live attempt and a handler of that Closed connects once more does the
// outer call stand: the handler's attempt ends silently in its favour.
//
// Once connected, the connection's own state decides its statuses: a server's
// "NetConnection.Connect.*" status after the success never comes out as a second success; a
// closing code from the server ends the connection with one Closed, and a repeated success is
// passed on as `asyncError`. The final status's description names the cause (the server's
// close, a reset, a protocol error, a time-out).
//
// Dead servers: whatever the connection does (playing, publishing, waiting for an answer or
// idle), a silence of `Timeouts::silenceMs` with no whole message received sends a ping; when
// no message comes within `Timeouts::pingAnswerMs` after it, the connection closes
// ("Connect.Closed", its description naming what was going on: no media while playing,
// nothing acknowledged while publishing, no answer, or an unanswered ping when idle). TCP
// keepalive covers a peer that vanished with the network. Over a tunnel a server may hold an
// idle poll until it has data for us, and what is written waits for that answer: the ping's
// answer time starts once a request has carried it to the server, and it goes unanswered only
// when that time is up and a later request was answered without a message. A poll held longer
// than `silenceMs + pingAnswerMs` (any other request longer than `tunnelRequestMs`) ends the
// connection, so a tunnel that stops answering still closes once.
//
// Outgoing data: every message, the protocol's own replies included, goes out through an
// OutgoingQueue when the transport cannot take it; media is dropped first (video before audio,
// whole frames up to the next key frame), replies wait once per kind (the latest), and a
// connection whose queued commands (with the replies replaced meanwhile) pass their limit
// closes, as the server has stopped reading.
//
// Calls: `call` sends a remote call with a new transaction id when it has a responder; the
// answer reaches the responder's result or status handler. Pending calls get a
// "NetConnection.Call.Failed" status when the connection goes away, or when no answer came
// within `Timeouts::callMs` (an answer after that is ignored).
//
// Server-to-client calls: the server names a method of the client object (`setClient`); its
// return value goes back as "_result" under the server's transaction id (when that is not 0).
// A method the client object does not have sends `asyncError` and, when the server waits for
// an answer, "_error".
//
// Objects that live on the connection (net streams, remote shared objects) get its messages
// through MessageHandler (see MessageHandler.h for the routing) and send their own with
// `sendMessage`, `sendStreamCommand` or `sendData`.
class NetConnection : public QObject
{
    Q_OBJECT
public:
    enum class State { Idle, Connecting, Connected, Closed };

    // Times the connection waits on the server, in milliseconds; they take effect for the next
    // connect (the silence and ping times at once).
    struct Timeouts
    {
        int connectMs = 20000;          // a connect without its answer fails
        int silenceMs = 15000;          // nothing received for this long: ping the server
        int pingAnswerMs = 10000;       // still nothing after the ping: close
        int tunnelRequestMs = 15000;    // an RTMPT request without its answer: close
        int closeFlushMs = 3000;        // what was written before a close may take this long to go
        int callMs = 30000;             // a call without its answer fails (from the next call on)
    };

    explicit NetConnection(QObject *parent = nullptr);
    ~NetConnection() override;

    void setObjectEncoding(amf::ObjectEncoding encoding) { m_encoding = encoding; }
    // The encoding in use: the one set, or the server's answer to it once connected.
    amf::ObjectEncoding objectEncoding() const { return m_encoding; }
    void setClient(std::shared_ptr<ClientObject> client) { m_client = std::move(client); }
    std::shared_ptr<ClientObject> client() const { return m_client; }
    // How long a connect may take before it fails (default 20 s).
    void setConnectTimeout(int ms) { m_timeouts.connectMs = ms; }
    void setTimeouts(const Timeouts &timeouts) { m_timeouts = timeouts; }
    Timeouts timeouts() const { return m_timeouts; }
    // Bounds on what waits while the server takes no data (see OutgoingQueue).
    void setOutgoingLimits(const OutgoingQueue::Limits &limits) { m_queue.setLimits(limits); }
    // What waits for the transport now, and what the queue dropped on this connection object.
    const OutgoingQueue &outgoingQueue() const { return m_queue; }
    // Calls sent with a responder whose answer has not come yet.
    int pendingCalls() const { return int(m_pending.size()); }
    // Bytes received from the server on the current connection.
    quint64 bytesReceived() const;
    // The most bytes from the server this connection object held at once before handling them:
    // the transport's piece and what the session had not parsed yet.
    qint64 mostInputHeld() const { return m_mostInputHeld; }
    // Adds or replaces a field of the connect command object (pageUrl, swfUrl, ...).
    void setConnectField(const QString &name, const Value &value) { m_extraConnectFields.set(name, value); }

    void connect(const QString &url, const QList<Value> &arguments = {});
    template <typename... Args>
    void connect(const QString &url, const Value &first, const Args &...rest)
    {
        connect(url, QList<Value>{first, Value(rest)...});
    }
    void call(const QString &name, const Responder &responder, const QList<Value> &arguments = {});
    template <typename... Args>
    void call(const QString &name, const Responder &responder, const Value &first, const Args &...rest)
    {
        call(name, responder, QList<Value>{first, Value(rest)...});
    }
    // Asks the server for a new message stream; the responder's result is its id (a number).
    void createStream(const Responder &responder);
    void close();

    State state() const { return m_state; }
    bool isConnected() const { return m_state == State::Connected; }
    QString uri() const { return m_uri; }
    // The server's connect answer (info object), undefined before success.
    Value connectInfo() const { return m_connectInfo; }

    // Routing of stream and shared-object messages (see MessageHandler.h).
    void registerStreamHandler(quint32 streamId, MessageHandler *handler);
    void unregisterStreamHandler(quint32 streamId, MessageHandler *handler);
    void addSharedObjectHandler(MessageHandler *handler);
    void removeSharedObjectHandler(MessageHandler *handler);
    // A shared object that asked the server to open `name` and went before the answer came:
    // that answer is dropped when it comes, or a later object of the same name on this
    // connection would take it for the answer to its own open (with the contents as the one
    // that went had seen them).
    void abandonSharedObjectOpen(const QString &name);

    // Sends a raw message (audio, video, shared-object, ...); false when not connected or when
    // the message is too long for one RTMP message (16 MiB).
    bool sendMessage(const rtmp::Message &message);
    // Sends a command on a message stream ("play", "publish", "deleteStream", ...) in the
    // connection's encoding; a responder gets a transaction id and its answer.
    bool sendStreamCommand(quint32 streamId, const QString &name, const QList<Value> &arguments,
                           const Responder &responder = {});
    // Sends a data message ("@setDataFrame", ...) in the connection's encoding.
    bool sendData(quint32 streamId, const QList<Value> &values);

Q_SIGNALS:
    void netStatus(const platform::Value &info);
    void asyncError(const QString &text);

private:
    void startAttempt(const ConnectionUrl &url, const QList<Value> &arguments);
    Value connectCommandObject(const ConnectionUrl &url) const;
    void onTransportOpened();
    void onReceived(const QByteArray &bytes);
    // A shared-object message that answers an abandoned open (and is to be dropped); counts it.
    bool answersAbandonedOpen(const rtmp::Message &message);
    void onLost(const QString &reason);
    void onTimeout();
    void flush();
    // Hands one message to the session and the transport; false when the session refused it.
    bool sendNow(const rtmp::Message &message);
    // The transport took bytes: queued messages follow, and a ping the server now has starts
    // its answer's time.
    void onTransportWritten();
    void notePingTaken();
    // Whether the ping out has had its time (and over a tunnel a later answer) without any
    // message coming.
    bool pingUnanswered() const;
    // Hands queued messages to the session while the transport has room.
    void drainQueue();
    bool transportHasRoom() const;
    // Queues or sends one message; false when it was dropped or the connection ended.
    bool dispatch(const rtmp::Message &message);
    // Sends or queues a message; a protocol reply takes the place of a waiting one of its kind
    // (`replacedBytes`: what it already replaced in the session).
    bool queueOrSend(const rtmp::Message &message, bool reply, qint64 replacedBytes = 0);
    // Hands the session's protocol replies to the queue.
    void sendReplies();
    // What the connection and the objects on it are doing, for the cause of a close.
    MessageHandler::Activity activity() const;
    QString silenceCause() const;
    void onLivenessCheck();
    void routeMessage(const rtmp::Message &message);
    void handleCommand(const rtmp::Command &command);
    void handleConnectAnswer(const rtmp::Command &command);
    void handleServerCall(const rtmp::Command &command);
    void answerCall(double transactionId, bool ok, const Value &value);
    bool sendCommand(const rtmp::Command &command, quint32 streamId);
    double registerResponder(const QString &name, const Responder &responder);
    // Fails the calls whose time is up, then waits for the next one's.
    void onCallTimeout();
    // Ends the current attempt or connection: tears the transport down, fails pending calls,
    // tells the handlers, then sends `info` (and "Closed" after a rejection when asked).
    void finish(const Value &info, bool thenClosed = false);
    void teardown();

    amf::ObjectEncoding m_encoding = amf::ObjectEncoding::Amf0;
    std::shared_ptr<ClientObject> m_client;
    Timeouts m_timeouts;
    Value m_extraConnectFields = Value::object();

    State m_state = State::Idle;
    QString m_uri;
    Value m_connectInfo;
    quint64 m_generation = 0;       // bumps on every teardown; stale callbacks compare it
    quint64 m_attempt = 0;          // bumps on every connect that gets as far as the network
    Transport *m_transport = nullptr;
    std::unique_ptr<rtmp::Session> m_session;
    device::Timer *m_timeout = nullptr;
    device::Timer *m_liveness = nullptr;
    device::Timer *m_callTimer = nullptr;
    qint64 m_callTimerDueMs = 0;    // the deadline the call timer waits for
    qint64 m_lastMessageMs = 0;     // monotonic time of the last whole message received
    quint64 m_messagesSeen = 0;     // whole messages received, pings answered included
    bool m_pinged = false;          // a ping is out and unanswered
    qint64 m_pingTakenMs = -1;      // when the server took the ping (over a tunnel, once a request carried it)
    quint64 m_answersAtPing = 0;    // the transport's answered requests then
    quint64 m_pingMark = 0;         // m_bytesWritten just after the ping (0: not written yet)
    quint64 m_bytesWritten = 0;     // bytes handed to the transport on this attempt
    qint64 m_mostInputHeld = 0;
    bool m_closeScheduled = false;  // the server stopped taking data: the close is on its way
    quint64 m_messagesAtPing = 0;
    OutgoingQueue m_queue;
    QList<Value> m_connectArguments;
    ConnectionUrl m_url;
    double m_nextTransaction = 2;
    struct PendingCall
    {
        QString name;
        Responder responder;
        qint64 deadlineMs = 0;
        int timeoutMs = 0;
    };
    QHash<quint32, PendingCall> m_pending;
    QHash<quint32, MessageHandler *> m_streamHandlers;
    QList<MessageHandler *> m_sharedObjectHandlers;
    QHash<QString, int> m_abandonedOpens;       // answers still owed to objects that went, by name
};

// Builds a status info object (code, level, description).
using rtmp::statusInfo;

} // namespace platform::net
