#pragma once

#include "DevDirectory.h"
#include "DevMessages.h"
#include "DevFileStore.h"
#include "RollcallBook.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QList>
#include <QUrlQuery>

class QHttpServerResponse;

namespace devserver {

// The web application of the development server on Qt HttpServer, under "/qvlive/":
// - the client's files: "webConfig.xml" (the shipped sample with this server's addresses) and
//   the language files;
// - the actions, named by the "action" parameter of a GET query or a POST form: "roomInfo",
//   "login", "checkSession", "checkRoomPassword", "getRoomPassword", "editRoom", "dissolveRoom",
//   "listUploadFile", "saveUploadFile", "editFileName", "checkShareFileStatus", "queueCnt",
//   answered in the XML the client reads (`result`, `resultInfo` and the action's elements),
//   a refusal's `resultInfo` in the language the request names (DevMessages);
// - picture upload ("photograph.do", the JPEG bytes as the POST body, "prefix" in the query) and
//   the pictures stored; the file server ("run/"): a POST of a file's bytes ("fileName" in the
//   query) answers the session under which it is prepared, a GET with that session
//   ("checkShareFileStatus") the prepared file; the files sent (all in DevFileStore).
//
// A login hands out a session key in place of the password: the client presents it to the
// media server and to the later actions, and it is also kept in a cookie for the actions that
// name nobody ("checkRoomPassword"). Passwords are compared and never logged; a room's password
// goes back only to a manager who asks in a POST form with the key of a session of that room
// ("getRoomPassword").
class DevWebApplication : public QAbstractHttpServer
{
    Q_OBJECT
public:
    DevWebApplication(DevDirectory &directory, const QString &assetsDir, QObject *parent = nullptr);

    // Listens on 127.0.0.1 and `port` (0: a free one); false when that failed.
    bool start(quint16 port = 0);
    quint16 port() const { return m_port; }
    QString baseUrl() const;            // "http://127.0.0.1:port/qvlive/"
    // The web addresses every room names (servlet, photograph upload and folder, file server and
    // its folder): in the room information and, since the room data replace the room record
    // whole, in the room data too.
    platform::Value roomAddresses() const;
    // The media server's address handed to clients ("rtmp://127.0.0.1:port/qvlive/").
    void setMediaAddress(const QString &address) { m_mediaAddress = address; }
    // Where the roll-call sheets ("servlet/Excel?fileName=") come from; each goes to the
    // session of its roll call's caller only.
    void setRollcalls(const RollcallBook *rollcalls) { m_rollcalls = rollcalls; }

    // The room files (pictures, sent files, registered shared files).
    DevFileStore &files() { return m_files; }

    // The configuration file as this server hands it out.
    QByteArray webConfig() const;

Q_SIGNALS:
    // An action or an upload may have changed what the room state keeps.
    void stateChanged();

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Call
    {
        QUrlQuery parameters;
        QString session;        // the session cookie's key
        bool post = false;      // a POST (its form's fields are among the parameters)
        QString value(const char *name) const;
    };
    // A text for the caller, in the language the call names.
    static QString message(const Call &call, DevMessages::Key key, const QStringList &arguments = {});
    QHttpServerResponse answerAction(const Call &call);
    QHttpServerResponse staticFile(const QString &relative) const;
    QHttpServerResponse rollcallSheet(const Call &call) const;
    // The file of a demo sound address ("media/<name>.mp3"), or empty for any other path.
    QString demoMediaPath(const QString &relative) const;
    QList<DevFileStore::Registered> demoFiles(const QString &roomId) const;
    QByteArray roomElement(const DevRoom &room) const;
    // The account of the call's `account` and `password` (password or session key).
    const DevAccount *caller(const Call &call) const;

    DevDirectory &m_directory;
    const RollcallBook *m_rollcalls = nullptr;
    QString m_assetsDir;
    QString m_mediaAddress;
    quint16 m_port = 0;
    QHttpServerResponse fileServer(const QHttpServerRequest &request, const Call &call);

    DevFileStore m_files;
};

} // namespace devserver
