/*
 * Turns a decode error code into fixed English text through a single switch.
 */
#include "platform/amf/DecodeError.h"

namespace platform::amf {

QString decodeErrorName(DecodeError error)
{
    // There is no default case, so a compiler that checks enum switches can report an enumerator
    // added without a name here.
    switch (error) {
    case DecodeError::None: return QStringLiteral("none");
    case DecodeError::Truncated: return QStringLiteral("truncated");
    case DecodeError::UnknownMarker: return QStringLiteral("unknown marker");
    case DecodeError::UnexpectedObjectEnd: return QStringLiteral("unexpected object end");
    case DecodeError::BadReference: return QStringLiteral("bad reference");
    case DecodeError::LengthTooLarge: return QStringLiteral("length too large");
    case DecodeError::TooDeep: return QStringLiteral("nesting too deep");
    case DecodeError::UnknownExternalizable: return QStringLiteral("unknown externalizable class");
    case DecodeError::ExpandsTooFar: return QStringLiteral("references expand too far");
    }
    // Reached only by a value outside the listed enumerators, for instance one cast from an
    // integer.
    return QStringLiteral("unknown");
}

} // namespace platform::amf
