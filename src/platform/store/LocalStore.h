#pragma once

#include "platform/value/Value.h"

#include <QString>

namespace platform::store {

// Named local stores: each store holds one Value, kept as one JSON document (see
// ValueJsonWriter) in a file of its own inside one folder. A write reaches the disk at once and
// atomically: a crash leaves either the old or the new document, never a torn one. The file name
// comes from StoreName, so no store name can reach a file outside the folder.
class LocalStore
{
public:
    // The folder of the stores: the application data folder, unless a test set another one.
    static QString defaultFolder();
    static void setDefaultFolder(const QString &folder);    // empty restores the default

    explicit LocalStore(const QString &folder = defaultFolder());

    QString folder() const { return m_folder; }
    // The file that holds `name`; empty when the name is refused (the empty name).
    QString filePath(const QString &name) const;

    bool contains(const QString &name) const;
    // The stored value; undefined when the store does not exist or cannot be read, with the
    // reason in `error` for an unreadable one.
    Value read(const QString &name, QString *error = nullptr) const;
    // Replaces the stored value as a whole. False, with the reason, when nothing was written.
    bool write(const QString &name, const Value &value, QString *error = nullptr) const;
    // Deletes the store; true when it is gone afterwards.
    bool remove(const QString &name) const;
    // Deletes every store of the folder.
    void removeAll() const;

private:
    QString m_folder;
};

} // namespace platform::store
