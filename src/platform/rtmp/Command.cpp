/*
 * Builds the info object of status events and converts command and data messages to and from AMF
 * bodies. Both encoders write their leading values as AMF0, let the remaining ones follow the
 * chosen encoding, and share one last step that turns the writer's bytes into a message or into
 * nothing. Both decoders check the message type first, skip the format byte where there is one and
 * read the rest as a run of values. No state is kept between calls.
 */
#include "platform/rtmp/Command.h"

#include "platform/amf/Amf.h"
#include "platform/amf/Amf0Writer.h"

#include <cmath>

namespace platform::rtmp {

Value statusInfo(const QString &code, const QString &level, const QString &description)
{
    Value info = Value::object();
    info.set(QStringLiteral("code"), code);
    info.set(QStringLiteral("level"), level);
    info.set(QStringLiteral("description"), description);
    return info;
}

} // namespace platform::rtmp

namespace platform::rtmp::CommandCodec {

namespace {

// AMF3 command and data bodies start with a format byte of 0. An AMF0 body never does (that
// would be a number where the name belongs), so the byte is skipped only where present.
qsizetype bodyStart(const Message &message)
{
    const bool amf3 = message.type == MessageType::CommandAmf3 || message.type == MessageType::DataAmf3;
    return amf3 && !message.payload.isEmpty() && message.payload.at(0) == 0 ? 1 : 0;
}

// Runs after the caller has written the leading values with plain `write`, so the encoding chosen
// here affects only what follows them.
void writeArguments(amf::Amf0Writer &writer, const QList<Value> &values, amf::ObjectEncoding encoding)
{
    for (const Value &v : values) {
        if (encoding == amf::ObjectEncoding::Amf3)
            writer.writeAsAmf3(v);
        else
            writer.write(v);
    }
}

// The message of a written body: the AMF3 type with its format byte, or the AMF0 type.
std::optional<Message> finish(amf::Amf0Writer &writer, amf::ObjectEncoding encoding, quint8 amf0Type,
                              quint8 amf3Type, quint32 streamId)
{
    // Tested before `take`, so a body with a value that could not be written yields no message at
    // all rather than a truncated one.
    if (writer.error() != amf::EncodeError::None)
        return std::nullopt;
    Message message;
    message.streamId = streamId;
    if (encoding == amf::ObjectEncoding::Amf3) {
        message.type = amf3Type;
        message.payload = QByteArray(1, '\0') + writer.take();
    } else {
        message.type = amf0Type;
        message.payload = writer.take();
    }
    return message;
}

} // namespace

// Sets type, stream id and payload only. The chunk stream id stays 0, so `defaultChunkStream` puts
// the command on 3 for stream 0 and on 4 for any other stream.
std::optional<Message> encode(const Command &command, amf::ObjectEncoding encoding, quint32 streamId)
{
    amf::Amf0Writer writer;
    writer.write(Value(command.name));
    writer.write(Value(command.transactionId));
    writer.write(command.commandObject);
    writeArguments(writer, command.arguments, encoding);
    return finish(writer, encoding, MessageType::CommandAmf0, MessageType::CommandAmf3, streamId);
}

std::optional<Command> decode(const Message &message)
{
    if (message.type != MessageType::CommandAmf0 && message.type != MessageType::CommandAmf3)
        return std::nullopt;
    const amf::DecodeResult body = amf::decodeAmf0All(message.payload, bodyStart(message));
    // Name and transaction id are required. A body of just those two is accepted: the command
    // object stays null and `mid(3)` gives an empty argument list.
    if (!body.ok() || body.values.size() < 2 || !body.values[0].isString() || !body.values[1].isNumeric())
        return std::nullopt;
    Command command;
    command.name = body.values[0].stringOr();
    command.transactionId = body.values[1].numberOr(0);
    if (body.values.size() > 2)
        command.commandObject = body.values[2];
    command.arguments = body.values.mid(3);
    return command;
}

std::optional<Message> encodeData(const QList<Value> &values, amf::ObjectEncoding encoding, quint32 streamId)
{
    amf::Amf0Writer writer;
    // The handler name stays AMF0 so that any peer can route the message.
    if (!values.isEmpty())
        writer.write(values.first());
    writeArguments(writer, values.mid(1), encoding);
    return finish(writer, encoding, MessageType::DataAmf0, MessageType::DataAmf3, streamId);
}

std::optional<QList<Value>> decodeData(const Message &message)
{
    if (message.type != MessageType::DataAmf0 && message.type != MessageType::DataAmf3)
        return std::nullopt;
    const amf::DecodeResult body = amf::decodeAmf0All(message.payload, bodyStart(message));
    if (!body.ok())
        return std::nullopt;
    return body.values;
}

// The range checks must come before the cast, since converting NaN or an out-of-range double to an
// integer is undefined. 4.0 gives 4 and 2147483647.0 is the highest id kept, while 2.5, -1 and
// 2147483648.0 give 0.
quint32 transactionKey(double transactionId)
{
    if (!std::isfinite(transactionId) || transactionId < 1 || transactionId >= 2147483648.0
        || transactionId != std::floor(transactionId))
        return 0;
    return quint32(transactionId);
}

} // namespace platform::rtmp::CommandCodec
