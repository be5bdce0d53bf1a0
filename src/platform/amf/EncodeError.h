#pragma once

namespace platform::amf {

// Why a writer refused a value. The writers roll their buffer back to where the refused
// top-level value began, so what they hold stays a sequence of whole values.
enum class EncodeError {
    None,
    TooDeep,    // containers nested deeper than the writer's limit
    TooLarge,   // a string, name or count longer than the format can state
};

} // namespace platform::amf
