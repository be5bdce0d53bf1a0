#pragma once

#include "platform/rtmp/Message.h"

namespace platform::net {

// What a NetConnection hands the objects that live on it (net streams, remote shared objects).
//
// Routing, in the order the connection applies it:
// - audio (8), video (9), data (18/15), aggregate (22) and command (20/17) messages whose
//   message stream id is not 0 go to the handler registered for that stream id with
//   NetConnection::registerStreamHandler; commands on stream 0, and answers to commands sent
//   with a responder on any stream, are the connection's own;
// - user control events about a stream (stream begin, EOF, dry, recorded, buffer length) go to
//   the handler of the stream id the event names;
// - shared-object messages (19/16) go to every handler added with
//   NetConnection::addSharedObjectHandler; each picks the messages of its own objects by name.
// Messages for a stream id nobody registered are dropped.
//
// Handlers are not owned by the connection: a handler unregisters itself before it dies.
class MessageHandler
{
public:
    virtual ~MessageHandler() = default;
    virtual void handleMessage(const rtmp::Message &message) = 0;
    // The connection this handler lives on is gone (closed, dropped or failed). Called once per
    // loss, after the connection's final status event.
    virtual void connectionLost() {}
    // What it does now, for the connection to say what went unanswered when the server
    // stops answering: waiting for an answer (a stream's start, a shared object's answer),
    // playing or publishing.
    enum class Activity { None, Awaiting, Playing, Publishing };
    virtual Activity activity() const { return Activity::None; }
};

} // namespace platform::net
