/*
 * Answers HTTP requests under one base path with a client's configuration, language and media
 * files, takes uploads, and runs the named actions on rooms, accounts and shared files.
 * handleRequest strips the base path, gathers query, form and cookie into one Call and picks a
 * handler by the remaining path. answerAction then passes the call through ever stricter checks,
 * from no sign-in up to the right to manage the room. Accounts, rooms and sessions live in the
 * directory object shared by reference, files in the file store. start must come before any
 * address is handed out, because the addresses contain the port.
 */
#include "DevWebApplication.h"


#include <QDir>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTcpServer>

#include <pugixml.hpp>

#include <sstream>

// Messages of this file can be switched through Qt's logging rules under this name, for instance
// with "devserver.web.info=false".
Q_LOGGING_CATEGORY(lcWeb, "devserver.web")

namespace devserver {

namespace {

// Begins and ends with a slash: handleRequest cuts exactly this prefix off the path, and baseUrl
// appends it right after the port.
const QString kBase = QStringLiteral("/qvlive/");
// Set by the login action and read back in handleRequest; both sides use this one constant so that
// they cannot drift apart.
const QByteArray kCookie = "devsession";

// Makes text fit for element content: toHtmlEscaped replaces the less-than and greater-than signs,
// the ampersand and the double quote by entities that XML predefines as well.
QByteArray escaped(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

// Only the text is escaped. The name is written as given, in both the opening and the closing
// place, so it must already be a valid XML name.
QByteArray element(const char *name, const QString &text)
{
    return QByteArray("<") + name + '>' + escaped(text) + "</" + name + '>';
}

// A reply document: `result`, `resultInfo` and the action's own elements.
QHttpServerResponse reply(bool success, const QString &info, const QByteArray &body = QByteArray())
{
    // The body goes in unescaped, so callers build it with element(). A failure is told in
    // `result` alone: the HTTP status is 200 either way.
    QByteArray document = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>";
    document += element("result", success ? QStringLiteral("Success") : QStringLiteral("Failure"));
    document += element("resultInfo", info);
    document += body;
    document += "</root>\n";
    return QHttpServerResponse(QByteArrayLiteral("text/xml; charset=utf-8"), document);
}

// Writes a setting as the text a client reads. Values that are not numeric go through stringOr().
QString textOf(const platform::Value &value)
{
    if (value.isNumeric()) {
        const double n = value.toNumber();
        // Whole numbers take the integer path because QString::number on a double keeps six
        // significant digits: 1500000 would come out as "1.5e+06" instead of "1500000". A fraction
        // such as 2.5 stays "2.5".
        return n == qint64(n) ? QString::number(qint64(n)) : QString::number(n);
    }
    return value.stringOr();
}

// The plus signs are replaced before any percent-decoding, so a real plus, which a form sends as
// %2B, survives: "a+b%2Bc" becomes "a%20b%2Bc" and later decodes to "a b+c".
QUrlQuery formOf(QByteArray encoded)
{
    // Forms encode spaces as "+".
    encoded.replace('+', "%20");
    return QUrlQuery(QString::fromUtf8(encoded));
}

} // namespace

QString DevWebApplication::message(const Call &call, DevMessages::Key key, const QStringList &arguments)
{
    return DevMessages::text(key, call.value("lang"), arguments);
}

// Gives the first parameter of that name, percent-decoded once. A missing parameter and an empty
// one both give an empty string, so the actions cannot tell them apart.
QString DevWebApplication::Call::value(const char *name) const
{
    return parameters.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
}

// The file store gets just the base path here, since the port is not known before start, which
// passes it the full address.
DevWebApplication::DevWebApplication(DevDirectory &directory, const QString &assetsDir, QObject *parent)
    : QAbstractHttpServer(parent), m_directory(directory), m_assetsDir(assetsDir), m_files(kBase)
{
}

bool DevWebApplication::start(quint16 port)
{
    // listen returns the port really taken, which matters when 0 was asked for, and 0 on failure.
    // m_port must be set before the next line, because baseUrl reads it.
    m_port = listen(QHostAddress::LocalHost, port);
    m_files.setBaseUrl(baseUrl());
    return m_port != 0;
}

QString DevWebApplication::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(kBase);
}

// Reads and patches the sample anew on each call, so a changed file, port or media address shows
// in the next answer. A file that cannot be opened gives empty bytes.
QByteArray DevWebApplication::webConfig() const
{
    QFile file(QDir(m_assetsDir).filePath(QStringLiteral("webConfig.xml")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    pugi::xml_document document;
    const QByteArray source = file.readAll();
    // A sample that does not parse is handed out byte for byte, without this server's addresses.
    // One that parses loses its XML comments, which pugixml drops with its default flags.
    if (!document.load_buffer(source.constData(), size_t(source.size())))
        return source;
    pugi::xml_node config = document.document_element();
    const QString base = baseUrl();
    // Element names below the document element and the values they must have here. Both media
    // entries get the address last given to setMediaAddress.
    const QHash<QString, QString> addresses{
        {QStringLiteral("http_url"), base},
        {QStringLiteral("http_servlet"), base + QStringLiteral("servlet/RoomServlet")},
        {QStringLiteral("http_room"), base + QStringLiteral("room.do")},
        {QStringLiteral("http_exit"), base},
        {QStringLiteral("rtmptChat"), m_mediaAddress},
        {QStringLiteral("rtmptVideo"), m_mediaAddress},
        {QStringLiteral("rtmptVideoType"), QStringLiteral("1")},
        {QStringLiteral("fileServer"), base + QStringLiteral("run/")},
        {QStringLiteral("photographURL"), base + QStringLiteral("photograph.do")},
        {QStringLiteral("photographPath"), base + QStringLiteral("upload/photo/")},
        {QStringLiteral("ringUrl"), base + QStringLiteral("media/ring-enter.mp3")},
        {QStringLiteral("micRingUrl"), base + QStringLiteral("media/ring-mic.mp3")},
        {QStringLiteral("callRingUrl"), base + QStringLiteral("media/ring-call.mp3")},
    };
    for (auto it = addresses.begin(); it != addresses.end(); ++it) {
        // Held in a variable because the pointer from constData is used on several lines; the
        // value's temporary below lives just long enough for its one call.
        const QByteArray key = it.key().toUtf8();
        pugi::xml_node node = config.child(key.constData());
        // An element missing from the sample is added at the end. Since a QHash has no fixed
        // order, neither do several added ones, so they have to be looked up by name.
        if (!node)
            node = config.append_child(key.constData());
        node.text().set(it.value().toUtf8().constData());
    }
    std::ostringstream out;
    document.save(out, "  ");
    return QByteArray::fromStdString(out.str());
}

// Returning false leaves the request to missingHandler; true means an answer was written. Below
// the base path the result is true even for unknown addresses, which end as "not found" in
// staticFile.
bool DevWebApplication::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QString path = request.url().path();
    if (!path.startsWith(kBase))
        return false;
    // For example "/qvlive/servlet/Excel" leaves "servlet/Excel", and the base address itself
    // leaves an empty string, which is taken as an action call.
    const QString relative = path.mid(kBase.size());
    Call call;
    call.parameters = request.query();
    call.post = request.method() == QHttpServerRequest::Method::Post;
    // A prefix test, because the header may go on with a charset. The body of a POST of another
    // type is left alone; the upload branches take it raw.
    if (call.post
        && request.value("content-type").startsWith("application/x-www-form-urlencoded")) {
        // Names and values stay encoded here because Call::value decodes them. Decoding twice
        // would turn the typed text "%41", sent as "%2541", into "A". The form's items follow the
        // query's, so a name present in both keeps its query value.
        for (const auto &[name, value] : formOf(request.body()).queryItems(QUrl::FullyEncoded))
            call.parameters.addQueryItem(name, value);
    }
    // A cookie header reads like "a=1; devsession=KEY", hence the split and the trimming.
    // Comparing with the equals sign included keeps longer cookie names from matching. If the name
    // occurs twice, the last one counts.
    for (const QByteArray &part : request.value("cookie").split(';')) {
        const QByteArray pair = part.trimmed();
        if (pair.startsWith(kCookie + '='))
            call.session = QString::fromLatin1(pair.mid(kCookie.size() + 1));
    }

    // Writes the one answer of this request. It captures the request and socket by reference, so
    // it must not outlive this call.
    auto respond = [&](QHttpServerResponse &&response) { response.write(makeResponder(request, socket)); };
    if (relative.isEmpty() || relative == QLatin1String("servlet/RoomServlet")) {
        respond(answerAction(call));
        // Sent after every action, including those that merely read or were refused, so a listener
        // cannot take it as proof of a change. The answer has been written by then.
        Q_EMIT stateChanged();
    } else if (relative == QLatin1String("servlet/Excel")) {
        respond(rollcallSheet(call));
    } else if (relative == QLatin1String("webConfig.xml")) {
        // A POST is required for the picture branch that follows; a GET of its address falls
        // through to the file lookups.
        respond(QHttpServerResponse(QByteArrayLiteral("text/xml; charset=utf-8"), webConfig()));
    } else if (relative == QLatin1String("photograph.do") && request.method() == QHttpServerRequest::Method::Post) {
        const QString name = m_files.storePicture(request.body(), call.value("prefix"));
        qCInfo(lcWeb).noquote() << "picture stored as" << name << "(" << request.body().size() << "bytes)";
        respond(reply(true, QString(), element("fileName", name)));
        // The path stays in scope for the branch. It is non-empty for any permitted name, whether
        // or not the file exists, so a failed open still has to answer "not found".
        Q_EMIT stateChanged();
    } else if (const QString media = demoMediaPath(relative); !media.isEmpty()) {
        QFile file(media);
        const QByteArray type = media.endsWith(QLatin1String(".png")) ? QByteArrayLiteral("image/png") : QByteArrayLiteral("audio/mpeg");
        respond(file.open(QIODevice::ReadOnly) ? QHttpServerResponse(type, file.readAll())
                                               : QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound));
    } else if (relative == QLatin1String("run/")) {
        respond(fileServer(request, call));
        Q_EMIT stateChanged();
    } else if (const auto stored = m_files.fileAt(relative)) {
        respond(QHttpServerResponse(relative.endsWith(QLatin1String(".jpg")) ? QByteArrayLiteral("image/jpeg")
                                                                              : QByteArrayLiteral("application/octet-stream"),
                                    *stored));
    } else {
        respond(staticFile(relative));
    }
    return true;
}

// Reached for paths outside the base path, where handleRequest returned false.
void DevWebApplication::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

// The name may hold neither a dot nor a slash before its extension: "media/ring-mic.mp3" passes,
// "media/a/b.mp3" does not. That keeps the joined path inside the media folder.
QString DevWebApplication::demoMediaPath(const QString &relative) const
{
    // The shipped demo sound files and document pages, by plain names only.
    static const QRegularExpression allowed(QStringLiteral("^media/[A-Za-z0-9_-]+\\.(mp3|png)$"));
    return allowed.match(relative).hasMatch() ? QDir(m_assetsDir).filePath(relative) : QString();
}

// Built anew for each listing, since the addresses in the entries depend on the port. The entries
// are not registered in the file store here.
QList<DevFileStore::Registered> DevWebApplication::demoFiles(const QString &roomId) const
{
    // Every room starts with a sound file in its list, so the shared player can be tried at once,
    // and a document of three pages (converted, one picture per page) to page through on a board,
    // listed after the sound file (the lists show the highest id first).
    const auto demo = [&](const char *id, const char *name, const char *type, const char *count) {
        DevFileStore::Registered file;
        file.id = QString::fromLatin1(id);
        file.roomId = roomId;
        file.fields = platform::Value::object();
        file.fields.set(QStringLiteral("fileName"), QString::fromLatin1(name));
        file.fields.set(QStringLiteral("fileType"), QString::fromLatin1(type));
        file.fields.set(QStringLiteral("url"), baseUrl() + QStringLiteral("media/") + QString::fromLatin1(name));
        file.fields.set(QStringLiteral("count"), QString::fromLatin1(count));
        file.fields.set(QStringLiteral("publicFile"), QStringLiteral("1"));
        // An empty owner: no account registered these entries.
        file.fields.set(QStringLiteral("userID"), QString());
        return file;
    };
    return {demo("900001", "listening-exercise.mp3", "mp3", "1"), demo("900000", "lesson-slides.pdf", "pdf", "3")};
}

// The last stop for paths that no other branch took. "lang/en/main.xml" passes the pattern;
// "lang/en-US/main.xml" does not, as the hyphen is not among the permitted characters.
QHttpServerResponse DevWebApplication::staticFile(const QString &relative) const
{
    // Language files only, and only by plain names: nothing outside the language folder.
    static const QRegularExpression allowed(QStringLiteral("^lang/[A-Za-z_]+/[A-Za-z_]+\\.xml$"));
    if (!allowed.match(relative).hasMatch())
        return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
    QFile file(QDir(m_assetsDir).filePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
    return QHttpServerResponse(QByteArrayLiteral("text/xml; charset=utf-8"), file.readAll());
}

// The caller is known by the cookie's session alone; account and password parameters are not
// looked at.
QHttpServerResponse DevWebApplication::rollcallSheet(const Call &call) const
{
    // A sheet goes only to the session of the one who called its roll call, in that room.
    const auto session = m_directory.session(call.session);
    const DevAccount *account = session ? m_directory.accountByName(session->account) : nullptr;
    // A non-null account implies a valid session, so reading session->roomId is fine behind this
    // test. No roll-call book, no session and no matching sheet all end as empty content and get
    // the same answer.
    const QByteArray content = m_rollcalls && account
                                   ? m_rollcalls->sheet(call.value("fileName"), session->roomId, account->id)
                                   : QByteArray();
    if (content.isEmpty()) {
        qCInfo(lcWeb).noquote() << "roll-call sheet" << call.value("fileName") << "refused to"
                                << (account ? account->account : QStringLiteral("a caller without a session"));
        return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
    }
    return QHttpServerResponse(QByteArrayLiteral("application/vnd.ms-excel"), content);
}

// Null when the directory does not accept the pair for the room named. Both users of this method
// test for that before they read the account.
const DevAccount *DevWebApplication::caller(const Call &call) const
{
    return m_directory.authenticate(call.value("account"), call.value("password"), call.value("roomID"));
}

platform::Value DevWebApplication::roomAddresses() const
{
    platform::Value addresses = platform::Value::object();
    addresses.set(QStringLiteral("httpServlet"), baseUrl() + QStringLiteral("servlet/RoomServlet"));
    addresses.set(QStringLiteral("photographURL"), baseUrl() + QStringLiteral("photograph.do"));
    addresses.set(QStringLiteral("photographPath"), baseUrl() + QStringLiteral("upload/photo/"));
    // Where the shared-file window sends a file; the folder as the shipped web configuration
    // names it (a relative one: the client asks no policy file of this server).
    addresses.set(QStringLiteral("fileServer"), baseUrl() + QStringLiteral("run/"));
    addresses.set(QStringLiteral("fileRootDir"), QStringLiteral("upload/"));
    return addresses;
}

QByteArray DevWebApplication::roomElement(const DevRoom &room) const
{
    // The server's addresses replace the room's own (empty) fields of those names: a reader takes
    // the first element of a name.
    platform::Value record = room.settings;
    // Set after the record is taken from the settings, so that these addresses win over whatever
    // the room holds under the same names.
    record.set(QStringLiteral("rtmptChat"), m_mediaAddress);
    record.set(QStringLiteral("rtmptVideo"), m_mediaAddress);
    const platform::Value addresses = roomAddresses();       // held: the loop reads its fields
    for (const auto &[name, value] : addresses.fields())
        record.set(name, value);
    QByteArray body = "<room>";
    for (const auto &[name, value] : record.fields())
        body += element(name.toUtf8().constData(), textOf(value));
    // Tells whether entering needs a password, "1" or "0", not what the password is.
    body += element("roomPwd", room.roomPassword.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
    body += "</room>";
    return body;
}

// Two steps share this address. A POST stores the bytes and answers a session as plain text; any
// other method asks with that session, as `jsessionid`, for the prepared file's name, type and
// address.
QHttpServerResponse DevWebApplication::fileServer(const QHttpServerRequest &request, const Call &call)
{
    if (request.method() == QHttpServerRequest::Method::Post) {
        const QString session = m_files.receiveUpload(call.value("fileName"), request.body());
        qCInfo(lcWeb).noquote() << "file" << call.value("fileName") << "received (" << request.body().size() << "bytes)";
        return QHttpServerResponse(QByteArrayLiteral("text/plain"), session.toUtf8());
    }
    // The file is prepared at once: the first status answer reports it done.
    const auto prepared = m_files.prepared(call.value("jsessionid"));
    if (!prepared)
        return reply(false, message(call, DevMessages::NoSuchUpload), element("status", QStringLiteral("error")));
    return reply(true, QString(),
                 element("status", QStringLiteral("done")) + element("fileName", prepared->fileName)
                     + element("fileType", prepared->fileType) + element("url", baseUrl() + prepared->path)
                     + element("count", QStringLiteral("1")));
}

// The position of a branch decides which checks stand before it: first the actions that need no
// account parameter, then those for a signed-in account, then those for a manager of an existing
// room. Moving a branch up removes checks from it, and a new action belongs below the checks it
// needs.
QHttpServerResponse DevWebApplication::answerAction(const Call &call)
{
    const QString action = call.value("action");
    const QString roomId = call.value("roomID");
    // May be null until the test further down; roomInfo and login are refused just below in that
    // case, and checkRoomPassword tests it itself.
    const DevRoom *room = m_directory.room(roomId);

    // Answered as plain text, whereas the other actions answer XML through reply().
    if (action == QLatin1String("queueCnt"))
        return QHttpServerResponse(QByteArrayLiteral("text/plain"), QByteArrayLiteral("0|0"));

    if ((action == QLatin1String("roomInfo") || action == QLatin1String("login")) && !room) {
        qCInfo(lcWeb).noquote() << action << "of room" << roomId << "refused: no such room";
        return reply(false, message(call, DevMessages::NoSuchRoom, {roomId}));
    }
    if (action == QLatin1String("roomInfo"))
        return reply(true, QString(), roomElement(*room));

    if (action == QLatin1String("login")) {
        const QString accountName = call.value("account");
        const DevAccount *account = nullptr;
        // A visitor account is added only when no account is named and the flag is "1". An empty
        // account without the flag goes through the normal check.
        if (accountName.isEmpty() && call.value("visitorFlag") == QLatin1String("1"))
            account = &m_directory.addVisitor();
        else
            account = caller(call);
        if (!account) {
            qCInfo(lcWeb).noquote() << "login of" << accountName << "to room" << roomId << "refused";
            return reply(false, message(call, DevMessages::WrongLogin));
        }
        const QString key = m_directory.openSession(*account, roomId);
        qCInfo(lcWeb).noquote() << "login of" << account->account << "to room" << roomId << "accepted";
        QByteArray user = "<user>";
        user += element("id", account->id);
        user += element("account", account->account);
        user += element("name", account->name);
        // The session key, not what the caller typed: later actions send it back as their
        // `password`.
        user += element("password", key);
        user += element("sex", account->sex);
        user += element("headImg", account->headImg);
        user += element("userType", account->userType);
        // Worked out for the room of this login, so the same account can get another value in
        // another room.
        user += element("roomAdmin", QString::number(m_directory.roomAdmin(*account, roomId)));
        user += element("visitor", QString::number(account->visitor));
        user += element("virtual", QStringLiteral("0"));
        user += "</user>";
        QHttpServerResponse response = reply(true, QString(), user);
        // The same key again, as the cookie handleRequest reads. "Path=/" has the browser send it
        // with every path of this host, and HttpOnly keeps scripts from reading it.
        response.addHeader(QByteArrayLiteral("Set-Cookie"), kCookie + '=' + key.toLatin1() + "; Path=/; HttpOnly");
        return response;
    }

    // Hands the account and the cookie's key back under the element names login uses, so a client
    // that holds just the cookie can make the calls that need account and password.
    if (action == QLatin1String("checkSession")) {
        const auto session = m_directory.session(call.session);
        if (!session)
            return reply(false, message(call, DevMessages::NotSignedIn));
        return reply(true, QString(), "<user>" + element("account", session->account) + element("password", call.session) + "</user>");
    }

    if (action == QLatin1String("checkRoomPassword")) {
        const auto session = m_directory.session(call.session);
        if (!room)
            return reply(false, message(call, DevMessages::NoSuchRoom, {roomId}));
        // A session counts for the room it was opened in: one of room 101 is refused when the call
        // names room 102.
        if (!session || session->roomId != roomId)
            return reply(false, message(call, DevMessages::SignInToRoomFirst));
        // A room without a password refuses here too; otherwise an empty entry would equal the
        // empty stored password and be granted.
        if (room->roomPassword.isEmpty() || call.value("roomPassword") != room->roomPassword) {
            qCInfo(lcWeb).noquote() << "room password for room" << roomId << "refused";
            return reply(false, message(call, DevMessages::WrongRoomPassword));
        }
        // The grant goes to the session key, not to the account, so another login of the same
        // account does not get it through this call.
        m_directory.grantRoomPassword(call.session);
        qCInfo(lcWeb).noquote() << "room password for room" << roomId << "accepted";
        return reply(true, QString());
    }

    if (action == QLatin1String("listUploadFile")) {
        QByteArray list = "<uploadFileList>";
        // Demo entries come first, then what was registered for the room; both have the same
        // shape, so one loop writes them.
        for (const DevFileStore::Registered &file : demoFiles(roomId) + m_files.files(roomId)) {
            list += "<uploadFile>" + element("id", file.id);
            for (const auto &[name, value] : file.fields.fields())
                list += element(name.toUtf8().constData(), textOf(value));
            list += "</uploadFile>";
        }
        list += "</uploadFileList>";
        return reply(true, QString(), list);
    }

    // The rest act for a signed-in user, who names himself with account and password (or key).
    const DevAccount *account = caller(call);
    if (!account) {
        qCInfo(lcWeb).noquote() << action << "refused: not signed in";
        return reply(false, message(call, DevMessages::SignInFirst));
    }
    if (action == QLatin1String("saveUploadFile")) {
        platform::Value fields = platform::Value::object();
        // Just these parameters are copied. A `userID` sent by the caller is ignored, and the
        // owner is set from the account that signed in.
        for (const char *field : {"fileName", "fileType", "url", "count", "publicFile"})
            fields.set(QString::fromLatin1(field), call.value(field));
        // The file belongs to whoever registers it.
        fields.set(QStringLiteral("userID"), account->id);
        const QString id = m_files.registerFile(roomId, fields);
        qCInfo(lcWeb).noquote() << "file" << id << "registered in room" << roomId << "by" << account->account;
        return reply(true, QString(), element("id", id));
    }
    if (action == QLatin1String("editFileName")) {
        const auto file = m_files.file(roomId, call.value("id"));
        if (!file)
            return reply(false, message(call, DevMessages::NoSuchFile));
        // Existence is tested before the right to rename, so an unknown id is answered as a
        // missing file rather than a missing right.
        if (!DevFileStore::mayRename(*file, *account, m_directory)) {
            qCInfo(lcWeb).noquote() << "rename of file" << file->id << "by" << account->account << "refused: not the owner";
            return reply(false, message(call, DevMessages::RenameNotAllowed));
        }
        // The file was found above, so a failure here is reported as an unusable name.
        if (!m_files.rename(roomId, file->id, call.value("fileName")))
            return reply(false, message(call, DevMessages::FileNeedsName));
        qCInfo(lcWeb).noquote() << "file" << file->id << "in room" << roomId << "renamed by" << account->account;
        return reply(true, QString());
    }
    // From here on the room exists and may be dereferenced. The file actions above return before
    // this test.
    if (!room)
        return reply(false, message(call, DevMessages::NoSuchRoom, {roomId}));
    if (!m_directory.mayManage(*account, roomId)) {
        qCInfo(lcWeb).noquote() << action << "by" << account->account << "refused: no management right";
        return reply(false, message(call, DevMessages::ManagersOnly));
    }
    if (action == QLatin1String("getRoomPassword")) {
        // The room's password goes only to a manager signed in to this room, who asks with the
        // key of that session in a POST form.
        const auto session = m_directory.session(call.value("password"));
        // Stricter than the sign-in above: a caller who gave the account's real password passed
        // that one but is refused here, because the value must be the key of an open session, for
        // this account and this room.
        if (!call.post || !session || session->account != account->account || session->roomId != roomId) {
            qCInfo(lcWeb).noquote() << "room password of room" << roomId << "refused to" << account->account
                                    << (call.post ? "(no session of this room)" : "(not a POST)");
            return reply(false, message(call, DevMessages::SignInToRoomFirst));
        }
        return reply(true, QString(), element("roomPassword", room->roomPassword));
    }
    if (action == QLatin1String("editRoom")) {
        const QString type = call.value("editType");
        const QString data = call.value("editData");
        // Looked up again because `room` points to a const object and the edit has to change it.
        if (DevRoom *edited = m_directory.room(roomId)) {
            // Kept in its own member and not among the settings, since roomElement writes every
            // setting into the room information. It also stays text, so "007" keeps its zeros.
            if (type == QLatin1String("roomPassword")) {
                edited->roomPassword = data;
            } else if (!type.isEmpty()) {
                // Text that reads as a number is stored as one: "20" becomes 20, which textOf
                // writes as "20" again, while "007" comes back as "7". Other text is stored
                // unchanged, and an empty type changes nothing.
                bool numeric = false;
                const double n = data.toDouble(&numeric);
                edited->settings.set(type, numeric ? platform::Value(n) : platform::Value(data));
            }
        }
        // Names the edited field but not its new value, which may be the room password.
        qCInfo(lcWeb).noquote() << "room" << roomId << "edited by" << account->account << ":" << type;
        return reply(true, QString());
    }
    if (action == QLatin1String("dissolveRoom")) {
        qCInfo(lcWeb).noquote() << "room" << roomId << "dissolved by" << account->account;
        return reply(true, QString());
    }
    // Only a manager of an existing room gets this far; anyone else who sends an unknown action
    // gets the refusal of an earlier check.
    return reply(false, message(call, DevMessages::UnknownAction, {action}));
}

} // namespace devserver
