#pragma once

#include "platform/value/Value.h"

#include <QByteArray>
#include <QString>

namespace devserver {

// The bytes of the server's state file: a header that names the format and its version, the
// length and the SHA-256 of the body, and the body, the whole state as one AMF3 value (so that
// every kind of value a client put into a room, dates and undefined members included, comes
// back as it was). A file cut short, changed or not of this format is damaged; a file of
// another version is refused whole rather than read in part.
class RoomStateCodec
{
public:
    static constexpr quint32 kVersion = 1;

    enum class Failure { None, Damaged, OtherVersion };
    struct Decoded
    {
        platform::Value state;
        Failure failure = Failure::None;
        QString reason;         // for the log, when refused
        bool ok() const { return failure == Failure::None; }
    };

    // Empty when the state cannot be written (nested too deep for the format).
    static QByteArray encode(const platform::Value &state);
    static Decoded decode(const QByteArray &bytes);
};

} // namespace devserver
