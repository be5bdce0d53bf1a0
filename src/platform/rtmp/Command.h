#pragma once

#include "platform/amf/ObjectEncoding.h"
#include "platform/rtmp/Message.h"
#include "platform/value/Value.h"

#include <QList>
#include <QString>

#include <optional>

namespace platform::rtmp {

// A command message (connect, a remote call, _result, _error, onStatus, play, ...): the name,
// the transaction id (0 when no answer is expected), the command object (null for most
// commands) and the arguments.
struct Command
{
    QString name;
    double transactionId = 0;
    Value commandObject = Value::null();
    QList<Value> arguments;
};

// The info object of a status event ("onStatus", "_error" of connect and calls): `code`,
// `level` ("status" or "error") and `description`.
Value statusInfo(const QString &code, const QString &level, const QString &description);

// Command and data message bodies.
//
// AMF0 commands are message type 20: name, transaction id, command object and arguments as
// AMF0 values. AMF3 commands are type 17: a zero format byte, then the same AMF0 header
// values, with every argument written behind the avmplus-object marker as an AMF3 value.
// Decoding accepts both and any mix of AMF0 and switched AMF3 values.
//
// Data messages (types 18 and 15: "@setDataFrame", "onMetaData", ...) carry a sequence of
// values with no transaction id.
namespace CommandCodec {
// Nothing when a value cannot be written (nested too deep, a string too long for the format).
std::optional<Message> encode(const Command &command, amf::ObjectEncoding encoding, quint32 streamId = 0);
// Nothing when the message is not a command or its body does not decode.
std::optional<Command> decode(const Message &message);

std::optional<Message> encodeData(const QList<Value> &values, amf::ObjectEncoding encoding, quint32 streamId);
std::optional<QList<Value>> decodeData(const Message &message);

// A transaction id as the integer key the caller keeps answers under (0 for ids that are not
// whole positive numbers below 2^31).
quint32 transactionKey(double transactionId);
} // namespace CommandCodec

} // namespace platform::rtmp
