#pragma once

#include <QString>

namespace platform::store {

// Turns a store name into the base name of the file that holds it. Store names are built from
// outside text (the configured domain, a room identifier), so the encoding must never let a name
// leave the store folder or become a name the file system refuses:
// - every character but A-Z, a-z, 0-9, '_' and '-' is percent-encoded from its UTF-8 bytes, so
//   '/', '\\', '.', ':' and NUL can never appear, and "." and ".." become "%2E" and "%2E%2E";
// - a name whose encoding would be too long for a file name is cut and given a hash of the whole
//   name, so distinct names keep distinct files;
// - the empty name is refused (empty result).
class StoreName
{
public:
    static QString fileBaseName(const QString &storeName);
    static constexpr int kMaxBaseNameLength = 180;
};

} // namespace platform::store
