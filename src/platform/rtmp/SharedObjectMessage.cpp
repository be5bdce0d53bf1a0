/*
 * Converts shared-object messages to and from their wire bytes. Encoding goes from encode()
 * through encodeBody(), which writes the header itself and hands each event to an EventWriter;
 * both append to that writer's one buffer. Decoding goes from decode() through decodeBody() to an
 * EventReader, which must read the header before the events because it keeps one running position.
 * The reader fills the caller's DecodeResult directly, so an error leaves the parts read so far in
 * place.
 */
#include "platform/rtmp/SharedObjectMessage.h"

#include "platform/amf/Amf0Reader.h"
#include "platform/amf/Amf0Writer.h"
#include "platform/amf/DecodeError.h"

namespace platform::rtmp {

namespace {

using Type = SharedObjectEvent::Type;

constexpr quint32 kPersistentFlag = 2;

// Relies on the enumerators being contiguous from Use (1) to UseSuccess (11): 0 and 12 are
// unknown. EventReader casts a byte to Type only after this check.
bool isKnownType(quint8 type)
{
    return type >= quint8(Type::Use) && type <= quint8(Type::UseSuccess);
}

class EventWriter
{
public:
    explicit EventWriter(amf::ObjectEncoding encoding) : m_encoding(encoding) {}

    amf::Amf0Writer &out() { return m_writer; }

    bool value(const Value &v)
    {
        return m_encoding == amf::ObjectEncoding::Amf3 ? m_writer.writeAsAmf3(v) : m_writer.write(v);
    }

    // Writes the type byte and the body, then fills in the body's length in front of it. The
    // body goes through the same writer so that the whole message shares one set of reference
    // tables.
    template<typename Body>
    bool event(Type type, Body body)
    {
        amf::ByteWriter &bytes = m_writer.bytes();
        bytes.u8(quint8(type));
        const qsizetype lengthAt = bytes.size();
        bytes.u32(0);
        // A failed body leaves the type byte and a zero length in the buffer, so the whole output
        // has to be dropped; encodeBody() does that by returning nothing.
        if (!body())
            return false;
        // The length counts neither the type byte nor its own four bytes: with lengthAt 10 and a
        // buffer grown to 18, the body is 18 - 10 - 4 = 4 bytes.
        bytes.patchU32(lengthAt, quint32(bytes.size() - lengthAt - 4));
        return true;
    }

    bool write(const SharedObjectEvent &e)
    {
        switch (e.type) {
        case Type::RequestChange:
        case Type::Change:
            // One slot per event, so a change that arrived with several slots is written back as
            // several events.
            return event(e.type, [&] { return m_writer.writeUtf8(e.name) && value(e.value); });
        case Type::Success:
        case Type::Remove:
        case Type::RequestRemove:
            return event(e.type, [&] { return m_writer.writeUtf8(e.name); });
        case Type::SendMessage:
            // The handler name stays AMF0 so that any peer can route the call.
            return event(e.type, [&] {
                if (!m_writer.write(Value(e.name)))
                    return false;
                for (const Value &arg : e.arguments)
                    if (!value(arg))
                        return false;
                return true;
            });
        case Type::Status:
            return event(e.type, [&] {
                return m_writer.writeUtf8(e.name) && m_writer.writeUtf8(e.value.toString());
            });
        case Type::Use:
        case Type::Release:
        case Type::Clear:
        case Type::UseSuccess:
            return event(e.type, [] { return true; });
        }
        return false;
    }

private:
    amf::ObjectEncoding m_encoding;
    amf::Amf0Writer m_writer;
};

class EventReader
{
public:
    EventReader(const QByteArray &body, qsizetype begin, SharedObjectMessage::DecodeResult &result)
        : m_in(body, begin), m_result(result)
    {
    }

    bool header()
    {
        quint32 flags = 0;
        quint32 reserved = 0;
        // The fields are read in wire order, and the first short read stops the chain; the
        // reserved word is read only to move past it.
        if (!m_in.readUtf8(m_result.message.name) || !m_in.bytes().readU32(m_result.message.version)
            || !m_in.bytes().readU32(flags) || !m_in.bytes().readU32(reserved))
            return fail(QStringLiteral("shared-object header is cut short"));
        // Only the exact value 2 counts: flags of 0, 1 or 3 all decode as not persistent.
        m_result.message.persistent = flags == kPersistentFlag;
        return true;
    }

    bool events()
    {
        while (!m_in.atEnd()) {
            quint8 typeByte = 0;
            quint32 length = 0;
            if (!m_in.bytes().readU8(typeByte) || !m_in.bytes().readU32(length))
                return fail(QStringLiteral("event header is cut short"));
            // Checked before the length is used, so that m_end below cannot lie past the body.
            if (length > quint64(m_in.bytes().remaining()))
                return fail(QStringLiteral("event of type %1 claims %2 bytes, %3 remain")
                                .arg(typeByte).arg(length).arg(m_in.bytes().remaining()));
            // An absolute position in the body: an event whose content starts at 20 with length 6
            // ends at 26.
            m_end = m_in.position() + length;
            if (!isKnownType(typeByte)) {
                const char *skipped = nullptr;
                // Cannot run short, since the length was checked against the remaining bytes. The
                // skip lands on m_end, at the next type byte.
                m_in.bytes().readRaw(length, skipped);
                continue;
            }
            if (!event(Type(typeByte)))
                return false;
            // Overruns were caught in readName() and readValue(); this catches leftovers, such as
            // a Remove event of 6 bytes whose name takes 4.
            if (m_in.position() != m_end)
                return fail(QStringLiteral("event of type %1 does not fill its %2 bytes").arg(typeByte).arg(length));
        }
        return true;
    }

private:
    bool fail(const QString &text)
    {
        m_result.error = text;
        return false;
    }
    bool amfFailed()
    {
        return fail(QStringLiteral("bad value at offset %1: %2")
                        .arg(m_in.failure().offset)
                        .arg(m_in.failure().message));
    }
    bool inEvent() const { return m_in.position() < m_end; }
    bool readName(QString &out)
    {
        if (!m_in.readUtf8(out))
            return amfFailed();
        // The AMF reader is given the whole body and not m_end, so it can read on into the next
        // event. The position is compared afterwards: with m_end 26, ending at 26 is fine and 28
        // is an error.
        return m_in.position() <= m_end || fail(QStringLiteral("name spills over its event"));
    }
    bool readValue(Value &out)
    {
        if (!m_in.read(out))
            return amfFailed();
        return m_in.position() <= m_end || fail(QStringLiteral("value spills over its event"));
    }
    void add(Type type, const QString &name = {}, const Value &value = {}, const QList<Value> &args = {})
    {
        m_result.message.events.append(SharedObjectEvent::of(type, name, value, args));
    }

    bool event(Type type)
    {
        switch (type) {
        case Type::RequestChange:
        case Type::Change:
            // One or more slots, each a name and (normally) a value.
            do {
                QString name;
                Value value;
                // The name is read unconditionally, so a change of length 0 is an error and not an
                // empty event. A name that ends exactly at m_end has no value and keeps the
                // default Value.
                if (!readName(name) || (inEvent() && !readValue(value)))
                    return false;
                add(type, name, value);
            } while (inEvent());
            return true;
        case Type::Success:
        case Type::Remove:
        case Type::RequestRemove: {
            QString name;
            if (!readName(name))
                return false;
            add(type, name);
            return true;
        }
        case Type::SendMessage: {
            Value handler;
            // Unlike slot names, the handler carries a type marker, so it is read as a value and
            // its type is checked.
            if (!readValue(handler))
                return false;
            if (!handler.isString())
                return fail(QStringLiteral("send without a handler name"));
            QList<Value> args;
            while (inEvent()) {
                Value arg;
                if (!readValue(arg))
                    return false;
                args.append(arg);
            }
            add(type, handler.stringOr(), {}, args);
            return true;
        }
        case Type::Status: {
            QString code;
            QString level;
            if (!readName(code) || !readName(level))
                return false;
            // Servers disagree on the order of the two strings; codes are dotted names
            // ("SharedObject.BadPersistence") and levels are single words.
            if (!code.contains(QLatin1Char('.')) && level.contains(QLatin1Char('.')))
                std::swap(code, level);
            // The level is kept as a string Value, which EventWriter turns back with toString().
            add(type, code, level);
            return true;
        }
        case Type::Use:
        case Type::Release:
        case Type::Clear:
        case Type::UseSuccess: {
            // These carry nothing; any bytes a peer put there are ignored.
            const char *skipped = nullptr;
            // Moves to m_end, as events() demands that each known event be consumed in full.
            m_in.bytes().readRaw(m_end - m_in.position(), skipped);
            add(type);
            return true;
        }
        }
        return false;
    }

    amf::Amf0Reader m_in;
    SharedObjectMessage::DecodeResult &m_result;
    qsizetype m_end = 0;
};

} // namespace

std::optional<QByteArray> SharedObjectMessage::encodeBody(amf::ObjectEncoding encoding) const
{
    EventWriter writer(encoding);
    amf::Amf0Writer &out = writer.out();
    if (encoding == amf::ObjectEncoding::Amf3)
        out.bytes().u8(0);
    if (!out.writeUtf8(name))
        return std::nullopt;
    out.bytes().u32(version);
    out.bytes().u32(persistent ? kPersistentFlag : 0);
    out.bytes().u32(0);
    for (const SharedObjectEvent &e : events)
        if (!writer.write(e))
            return std::nullopt;
    return out.take();
}

std::optional<Message> SharedObjectMessage::encode(amf::ObjectEncoding encoding, quint32 streamId) const
{
    std::optional<QByteArray> body = encodeBody(encoding);
    if (!body)
        return std::nullopt;
    Message message;
    // The type has to match the format byte written by encodeBody(): decode() decides from the
    // type alone whether to look for that byte.
    message.type = encoding == amf::ObjectEncoding::Amf3 ? MessageType::SharedObjectAmf3
                                                         : MessageType::SharedObjectAmf0;
    message.streamId = streamId;
    message.payload = *body;
    return message;
}

SharedObjectMessage::DecodeResult SharedObjectMessage::decodeBody(const QByteArray &body, bool amf3Framed)
{
    DecodeResult result;
    qsizetype begin = 0;
    if (amf3Framed) {
        // The format byte: 0 means AMF0 values that may switch to AMF3 one by one, which is
        // what every peer we talk to writes. Pure AMF3 bodies (3) are not read.
        if (body.isEmpty() || body.at(0) != 0) {
            result.error = body.isEmpty() ? QStringLiteral("empty shared-object message")
                                          : QStringLiteral("unsupported shared-object format %1").arg(int(quint8(body.at(0))));
            return result;
        }
        begin = 1;
    }
    EventReader reader(body, begin, result);
    // Both results can be dropped here, as a failure has already put its text in `result`.
    if (reader.header())
        reader.events();
    return result;
}

SharedObjectMessage::DecodeResult SharedObjectMessage::decode(const Message &message)
{
    if (message.type != MessageType::SharedObjectAmf0 && message.type != MessageType::SharedObjectAmf3) {
        DecodeResult result;
        result.error = QStringLiteral("message type %1 is not a shared-object message").arg(message.type);
        return result;
    }
    return decodeBody(message.payload, message.type == MessageType::SharedObjectAmf3);
}

} // namespace platform::rtmp
