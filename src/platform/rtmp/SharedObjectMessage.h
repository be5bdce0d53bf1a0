#pragma once

#include "platform/amf/ObjectEncoding.h"
#include "platform/rtmp/Message.h"
#include "platform/value/Value.h"

#include <QList>
#include <QString>

#include <optional>

namespace platform::rtmp {

// One event of a shared-object message. Which fields an event uses depends on its type:
//   Use, Release, Clear, UseSuccess          - none
//   RequestChange, Change                    - name (slot) and value
//   Success, Remove, RequestRemove           - name (slot)
//   SendMessage                              - name (handler) and arguments
//   Status                                   - name (code) and value (level, a string)
struct SharedObjectEvent
{
    enum class Type : quint8 {
        Use = 1,            // client: open the object
        Release = 2,        // client: close it
        RequestChange = 3,  // client: write a slot
        Change = 4,         // server: a slot's new value
        Success = 5,        // server: this client's write was accepted
        SendMessage = 6,    // both: call a handler on every client
        Status = 7,         // server: an error or warning about the object
        Clear = 8,          // server: forget every slot (the full contents follow)
        Remove = 9,         // server: a slot was deleted
        RequestRemove = 10, // client: delete a slot
        UseSuccess = 11,    // server: the object is open
    };

    Type type = Type::Use;
    QString name;
    Value value;
    QList<Value> arguments;

    static SharedObjectEvent of(Type type, const QString &name = {}, const Value &value = {},
                                const QList<Value> &arguments = {})
    {
        return {type, name, value, arguments};
    }
    bool operator==(const SharedObjectEvent &) const = default;
};

// The body of a shared-object message (RTMP types 19 and 16).
//
// Layout: the object's name as a marker-less UTF-8 string, the version (u32), the persistence
// flag (u32: 2 persistent, 0 not), four reserved bytes, then events; each event is a type byte,
// a u32 length and that many bytes. Slot and status names are marker-less strings; slot
// values are AMF0 values; a send carries its handler name as an AMF0 string followed by its
// arguments. Type 16 bodies start with a format byte of 0 and carry their values behind the
// avmplus-object marker as AMF3. One set of reference tables covers the whole message.
//
// A change event may hold several slots; decoding splits it into one event per slot.
// Events of unknown types are skipped by their length. Anything else that does not add up
// (lengths past the end, values spilling over their event, bad AMF) is a decode error.
class SharedObjectMessage
{
public:
    QString name;
    quint32 version = 0;
    bool persistent = false;
    QList<SharedObjectEvent> events;

    // Nothing when a name or value cannot be written.
    std::optional<QByteArray> encodeBody(amf::ObjectEncoding encoding) const;
    std::optional<Message> encode(amf::ObjectEncoding encoding, quint32 streamId = 0) const;

    struct DecodeResult;
    static DecodeResult decodeBody(const QByteArray &body, bool amf3Framed);
    // Accepts message types 19 and 16; any other type is an error.
    static DecodeResult decode(const Message &message);

    bool operator==(const SharedObjectMessage &) const = default;
};

struct SharedObjectMessage::DecodeResult
{
    SharedObjectMessage message;    // the header and every event read before an error
    QString error;                  // empty when the whole body was read
    bool ok() const { return error.isEmpty(); }
};

} // namespace platform::rtmp
