/*
 * Stores values as JSON files, one file per name, in a single folder. The operations on a named
 * store first ask filePath() for the file and treat an empty path as a refused name. write() wraps
 * the value in an object with a format number, and read() unwraps it only if that number matches.
 * Nothing is cached, so each call works on the files as they are on disk.
 */
#include "platform/store/LocalStore.h"

#include "platform/store/StoreName.h"
#include "platform/store/ValueJsonReader.h"
#include "platform/store/ValueJsonWriter.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform::store {

namespace {

const char kSuffix[] = ".json";
// The document wraps the value so that a later format can be told apart from this one.
const char kFormatKey[] = "format";
const char kValueKey[] = "value";
constexpr int kFormat = 1;
// A store holds settings; a file far larger than that is not one of ours.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

QString &overrideFolder()
{
    // Shared by the whole process and built on first use, so it can be set from any initialization
    // code. Empty means no override.
    static QString folder;
    return folder;
}

} // namespace

QString LocalStore::defaultFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/localstores");
}

// Affects only stores built later with the default argument; an existing store keeps the folder it
// was given.
void LocalStore::setDefaultFolder(const QString &folder) { overrideFolder() = folder; }

LocalStore::LocalStore(const QString &folder) : m_folder(folder) {}

QString LocalStore::filePath(const QString &name) const
{
    const QString base = StoreName::fileBaseName(name);
    if (base.isEmpty() || m_folder.isEmpty())
        return {};
    // For example, the name "a.b" becomes "a%2Eb.json".
    return QDir(m_folder).filePath(base + QLatin1String(kSuffix));
}

bool LocalStore::contains(const QString &name) const
{
    const QString path = filePath(name);
    return !path.isEmpty() && QFile::exists(path);
}

Value LocalStore::read(const QString &name, QString *error) const
{
    const QString path = filePath(name);
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.exists())
        return {};
    // Checked before readAll(), which would load the whole file into memory; exactly 16 MiB still
    // passes.
    if (file.size() > kMaxFileSize) {
        if (error)
            *error = QStringLiteral("store file too large: %1").arg(path);
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return {};
    }
    QString parseError;
    const std::optional<Value> document = ValueJsonReader::read(file.readAll(), &parseError);
    if (!document || document->get(QLatin1String(kFormatKey)).toInt() != kFormat) {
        if (error)
            *error = QStringLiteral("unreadable store %1: %2").arg(path, document ? QStringLiteral("unknown format") : parseError);
        return {};
    }
    return document->get(QLatin1String(kValueKey));
}

bool LocalStore::write(const QString &name, const Value &value, QString *error) const
{
    const QString path = filePath(name);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("refused store name");
        return false;
    }
    // QSaveFile does not create missing folders; mkpath() also succeeds when the folder is already
    // there.
    if (!QDir().mkpath(m_folder)) {
        if (error)
            *error = QStringLiteral("cannot create the folder %1").arg(m_folder);
        return false;
    }
    Value document = Value::object();
    document.set(QLatin1String(kFormatKey), kFormat);
    document.set(QLatin1String(kValueKey), value);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray text = ValueJsonWriter::write(document);
    // Until commit() the old file stays untouched. After a short write commit() is not even tried.
    if (file.write(text) != text.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

bool LocalStore::remove(const QString &name) const
{
    const QString path = filePath(name);
    // A refused name has no file, so it counts as already gone.
    if (path.isEmpty())
        return true;
    return !QFile::exists(path) || QFile::remove(path);
}

void LocalStore::removeAll() const
{
    // QDir of an empty path is the working directory, which holds no stores of ours.
    if (m_folder.isEmpty())
        return;
    QDir dir(m_folder);
    // Matches by suffix alone, so any .json file directly in the folder is deleted; subfolders are
    // left alone.
    const QStringList files = dir.entryList({QStringLiteral("*") + QLatin1String(kSuffix)}, QDir::Files | QDir::Hidden);
    for (const QString &file : files)
        dir.remove(file);
}

} // namespace platform::store
