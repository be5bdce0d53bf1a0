#pragma once

#include "DevDirectory.h"
#include "platform/value/Value.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>
#include <functional>
#include <optional>

namespace devserver {

// The room files of the development server, kept in memory: pictures posted to the photograph
// address, files sent to the file server (each prepared at once under a session of its own,
// which the client polls), and the shared files each room has registered.
//
// A registered file of this store keeps its path, not the address it was registered with: the
// server starts on other ports, and the file is handed out at the present address.
class DevFileStore
{
public:
    struct Registered
    {
        QString id;
        QString roomId;
        platform::Value fields;         // userID, fileName, fileType, url, count, publicFile
    };

    // `webRoot` is the web application's folder on its server ("/qvlive/"), under which it
    // serves the stored paths.
    explicit DevFileStore(const QString &webRoot) : m_webRoot(webRoot) {}
    // The web application's present address ("http://127.0.0.1:port/qvlive/"), under which
    // the registered files' paths are handed out.
    void setBaseUrl(const QString &baseUrl) { m_baseUrl = baseUrl; }
    // A sent file once it is ready to be shared: its fields for the status answer.
    struct Prepared
    {
        QString fileName;
        QString fileType;
        QString path;                   // under the web application, e.g. "upload/files/3.pdf"
    };

    // Stores a picture; its name is the prefix (letters, digits and "_" only) and a number.
    QString storePicture(const QByteArray &jpeg, const QString &prefix);
    // Stores a sent file; returns the session text the file server answers (";jsessionid=...").
    QString receiveUpload(const QString &fileName, const QByteArray &bytes);
    std::optional<Prepared> prepared(const QString &session) const;
    // The bytes under a path of the web application ("upload/photo/<name>", "upload/files/<name>").
    std::optional<QByteArray> fileAt(const QString &path) const;

    QString registerFile(const QString &roomId, const platform::Value &fields);
    // The room's registered files, each `url` at the present address.
    QList<Registered> files(const QString &roomId) const;
    // The file `id` registered in that room (its `url` at the present address), or nothing.
    std::optional<Registered> file(const QString &roomId, const QString &id) const;
    // A file is renamed by its owner or by someone who may manage its room now.
    static bool mayRename(const Registered &file, const DevAccount &account, const DevDirectory &directory);
    // Renames the file to one line of plain text (control characters become spaces, the ends are
    // trimmed); false when no name is left or the room has no such file.
    bool rename(const QString &roomId, const QString &id, const QString &fileName);

    // Told the bytes of every picture and file stored from now on (the state folder keeps them).
    using StoredObserver = std::function<void(const QString &path, const QByteArray &bytes)>;
    void setStoredObserver(StoredObserver observer) { m_storedObserver = std::move(observer); }
    // The registered files and the paths stored, as the room state keeps them (the bytes are
    // the observer's to keep), and back, the bytes of each path from `bytesOf`.
    platform::Value saveState() const;
    void restoreState(const platform::Value &state,
                      const std::function<std::optional<QByteArray>(const QString &path)> &bytesOf);
    // New names are numbered above `number` from now on.
    void keepNumbersFrom(int number) { m_next = std::max(m_next, number); }

private:
    void store(const QString &path, const QByteArray &bytes);
    // The path of the stored file that `address` names at this web application on any port
    // (older state files hold full addresses); any other address as it is.
    QString keptAddress(const QString &address) const;
    Registered handedOut(Registered file) const;

    QHash<QString, QByteArray> m_stored;        // path -> bytes
    QHash<QString, Prepared> m_sessions;        // session key -> prepared file
    QList<Registered> m_files;
    int m_next = 0;
    QString m_webRoot;
    QString m_baseUrl;
    StoredObserver m_storedObserver;
};

} // namespace devserver
