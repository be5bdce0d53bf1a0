// The development server's shared files: who may rename a registered file, in the web application
// and in the room, and the address a kept upload is handed out at.
#include "ClassroomFixture.h"
#include "EventRecord.h"
#include "StateFolderServer.h"

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

using platform::Value;

QString field(const QByteArray &reply, const char *name)
{
    pugi::xml_document document;
    if (!document.load_buffer(reply.constData(), size_t(reply.size())))
        return QStringLiteral("<not xml>");
    return QString::fromUtf8(document.select_node((QByteArray("//") + name).constData()).node().text().get());
}

class ShareFileServerTest : public ClassroomFixture
{
protected:
    // A web action of a signed-in peer, named by its session key.
    QByteArray act(ScriptedPeer &peer, const QString &action, std::initializer_list<std::pair<const char *, QString>> fields)
    {
        QUrlQuery form;
        form.addQueryItem(QStringLiteral("action"), action);
        form.addQueryItem(QStringLiteral("roomID"), QStringLiteral("1001"));
        form.addQueryItem(QStringLiteral("account"), peer.userRecord().get(QStringLiteral("account")).toString());
        form.addQueryItem(QStringLiteral("password"), peer.userRecord().get(QStringLiteral("password")).toString());
        for (const auto &[name, value] : fields)
            form.addQueryItem(QString::fromLatin1(name), value);
        return peer.request(form, true);
    }
    QString registerFile(ScriptedPeer &owner, const QString &name, const char *publicFile = "1")
    {
        return field(act(owner, QStringLiteral("saveUploadFile"),
                         {{"fileName", name}, {"fileType", QStringLiteral("pdf")},
                          {"url", server.webUrl() + QStringLiteral("upload/files/1.pdf")}, {"count", QStringLiteral("1")},
                          {"publicFile", QString::fromLatin1(publicFile)}}),
                     "id");
    }
    QString listedName(ScriptedPeer &peer, const QString &id)
    {
        QUrlQuery form;
        form.addQueryItem(QStringLiteral("action"), QStringLiteral("listUploadFile"));
        form.addQueryItem(QStringLiteral("roomID"), QStringLiteral("1001"));
        const QByteArray list = peer.request(form, false);
        pugi::xml_document document;
        document.load_buffer(list.constData(), size_t(list.size()));
        for (const pugi::xpath_node &node : document.select_nodes("//uploadFile"))
            if (QString::fromUtf8(node.node().child("id").text().get()) == id)
                return QString::fromUtf8(node.node().child("fileName").text().get());
        return QString();
    }
};

// The web application renames a file for its owner and for the room's managers only, to one line
// of plain text; anybody else, an unknown file and an empty name are refused and change nothing.
TEST_F(ShareFileServerTest, OnlyTheOwnerOrAManagerRenamesAFile)
{
    auto alice = peer(QStringLiteral("1001"), QStringLiteral("alice"), QStringLiteral("alice-pass"));
    auto carol = peer(QStringLiteral("1001"), QStringLiteral("carol"), QStringLiteral("carol-pass"));
    auto bob = peer(QStringLiteral("1001"), QStringLiteral("bob"), QStringLiteral("bob-pass"));
    auto teacher = peer(QStringLiteral("1001"), QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    const QString id = registerFile(*alice, QStringLiteral("notes.pdf"));
    ASSERT_FALSE(id.isEmpty());

    struct Case { const char *who; ScriptedPeer *by; QString fileId; QString name; bool granted; QString listed; };
    const Case cases[] = {
        {"another participant", carol.get(), id, QStringLiteral("mine now.pdf"), false, QStringLiteral("notes.pdf")},
        {"the owner", alice.get(), id, QStringLiteral("Week 1 notes.pdf"), true, QStringLiteral("Week 1 notes.pdf")},
        {"an assistant", bob.get(), id, QStringLiteral("Week 2\nnotes.pdf"), true, QStringLiteral("Week 2 notes.pdf")},
        {"the presenter", teacher.get(), id, QStringLiteral(" <b>Week 3</b>.pdf "), true, QStringLiteral("<b>Week 3</b>.pdf")},
        {"an empty name", alice.get(), id, QStringLiteral(" \t "), false, QStringLiteral("<b>Week 3</b>.pdf")},
        {"an unknown file", teacher.get(), QStringLiteral("77"), QStringLiteral("x.pdf"), false, QStringLiteral("<b>Week 3</b>.pdf")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.who);
        const QByteArray reply = act(*c.by, QStringLiteral("editFileName"), {{"id", c.fileId}, {"fileName", c.name}});
        EXPECT_EQ(field(reply, "result"), c.granted ? QStringLiteral("Success") : QStringLiteral("Failure"));
        if (!c.granted) {
            EXPECT_FALSE(field(reply, "resultInfo").isEmpty());
        }
        EXPECT_EQ(listedName(*carol, id), c.listed);
    }
}

// In the room a rename goes out only from the owner or a manager, with the file as the web
// application has it (its owner and name, whatever the event claims) and the sender stamped from
// the connection; a private file's rename reaches its owner only.
TEST_F(ShareFileServerTest, TheRoomRelaysARenameOfTheSendersOwnFileAsRegistered)
{
    auto alice = joinedPeer(QStringLiteral("1001"), QStringLiteral("alice"), QStringLiteral("alice-pass"));
    auto carol = joinedPeer(QStringLiteral("1001"), QStringLiteral("carol"), QStringLiteral("carol-pass"));
    const QString shared = registerFile(*alice, QStringLiteral("notes.pdf"));
    const QString hidden = registerFile(*alice, QStringLiteral("draft.pdf"), "0");
    const auto rename = [](const QString &id, const QString &name, const QString &owner) {
        Value file = Value::object();
        file.set(QStringLiteral("id"), id);
        file.set(QStringLiteral("fileName"), name);
        file.set(QStringLiteral("userID"), owner);
        file.set(QStringLiteral("publicFile"), 1.0);
        return eventRecord("editShareFileEvent", {{"shareFile", file}, {"operatorID", QStringLiteral("11")}});
    };

    QSignalSpy refused(server.rooms(), &devserver::RoomApplication::refused);
    carol->send(rename(shared, QStringLiteral("mine now.pdf"), QStringLiteral("13")));
    ASSERT_TRUE(pump([&] { return refused.size() == 1; }));
    EXPECT_EQ(refused.first().value(1).toString(), QStringLiteral("carol"));

    ASSERT_EQ(field(act(*alice, QStringLiteral("editFileName"), {{"id", hidden}, {"fileName", QStringLiteral("final.pdf")}}), "result"),
              QStringLiteral("Success"));
    alice->send(rename(hidden, QStringLiteral("final.pdf"), QStringLiteral("11")));
    ASSERT_EQ(field(act(*alice, QStringLiteral("editFileName"), {{"id", shared}, {"fileName", QStringLiteral("Week 1.pdf")}}), "result"),
              QStringLiteral("Success"));
    // The event claims another name and owner: the registered ones go out.
    alice->send(rename(shared, QStringLiteral("<i>else</i>.pdf"), QStringLiteral("13")));
    ASSERT_TRUE(pump([&] { return !carol->receivedOf(QStringLiteral("editShareFileEvent")).isEmpty(); }));
    ASSERT_TRUE(pump([&] { return alice->receivedOf(QStringLiteral("editShareFileEvent")).size() == 2; }));
    const auto received = carol->receivedOf(QStringLiteral("editShareFileEvent"));
    ASSERT_EQ(received.size(), 1);          // the private file's rename came first, to alice only
    const Value file = received.first().get(QStringLiteral("shareFile"));
    EXPECT_EQ(file.get(QStringLiteral("id")).toString(), shared);
    EXPECT_EQ(file.get(QStringLiteral("fileName")).toString(), QStringLiteral("Week 1.pdf"));
    EXPECT_EQ(file.get(QStringLiteral("userID")).toString(), QStringLiteral("11"));
    EXPECT_EQ(received.first().get(QStringLiteral("operatorID")).toString(), QStringLiteral("11"));
    EXPECT_EQ(alice->receivedOf(QStringLiteral("editShareFileEvent")).first().get(QStringLiteral("shareFile"))
                  .get(QStringLiteral("fileName")).toString(),
              QStringLiteral("final.pdf"));
    EXPECT_EQ(refused.size(), 1);
}

// The room's shared file reaches a later arrival with the room's data while it is open, and not
// once the video wall has taken the room (every client let it go then) or after a teaching mode
// that followed the wall. A change between teaching and the stage keeps it.
TEST_F(ShareFileServerTest, TheVideoWallEndsTheRoomsSharedFileForLaterArrivals)
{
    auto teacher = joinedPeer(QStringLiteral("1001"), QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    Value file = Value::object();
    file.set(QStringLiteral("id"), QStringLiteral("900001"));
    file.set(QStringLiteral("fileName"), QStringLiteral("listening-exercise.mp3"));
    file.set(QStringLiteral("fileType"), QStringLiteral("mp3"));
    teacher->send(e2e::eventRecord("addCurrentShareFileEvent", {{"shareFile", file}}));
    const auto arrivalSees = [&](const char *account) {
        auto late = joinedPeer(QStringLiteral("1001"), QString::fromLatin1(account), QString::fromLatin1(account) + QStringLiteral("-pass"));
        const QList<Value> data = late->receivedOf(QStringLiteral("loadRoomDataEvent"));
        return !data.isEmpty() && data.last().get(QStringLiteral("currentShareFile")).get(QStringLiteral("id")).stringOr() == QLatin1String("900001");
    };
    const auto changeMode = [&](double mode, const char *layout) {
        const qsizetype before = teacher->receivedOf(QStringLiteral("changeModeEvent")).size();
        teacher->send(e2e::eventRecord("changeModeEvent", {{"roomMode", mode}, {"layout", QString::fromLatin1(layout)}}));
        return pump([&] { return teacher->receivedOf(QStringLiteral("changeModeEvent")).size() > before; });
    };
    ASSERT_TRUE(pump([&] { return !teacher->receivedOf(QStringLiteral("addCurrentShareFileEvent")).isEmpty(); }));
    EXPECT_TRUE(arrivalSees("alice"));
    ASSERT_TRUE(changeMode(1, "4"));
    EXPECT_TRUE(arrivalSees("carol"));
    ASSERT_TRUE(changeMode(2, "4"));
    EXPECT_FALSE(arrivalSees("bob"));
    ASSERT_TRUE(changeMode(0, ""));
    EXPECT_FALSE(arrivalSees("admin"));
}

} // namespace

// An upload registered as a shared file outlives a start of the server on other ports: the
// room's file list hands it out at the address the server has now, which serves it, and so
// does a state file written when the list kept full addresses.
namespace {


QUrlQuery keptFileForm(std::initializer_list<std::pair<const char *, QString>> fields)
{
    QUrlQuery query;
    for (const auto &[name, value] : fields)
        query.addQueryItem(QString::fromLatin1(name), value);
    return query;
}

// The `url` of each file of room 1001's list, by file name.
QMap<QString, QString> listedUrlsByName(QNetworkAccessManager &http, const QString &webUrl)
{
    const QByteArray list = httpExchange(http, webUrl, keptFileForm({{"action", QStringLiteral("listUploadFile")}, {"roomID", QStringLiteral("1001")}}), false);
    pugi::xml_document document;
    document.load_buffer(list.constData(), size_t(list.size()));
    QMap<QString, QString> urls;
    for (const pugi::xpath_node &node : document.select_nodes("//uploadFile"))
        urls.insert(QString::fromUtf8(node.node().child("fileName").text().get()),
                    QString::fromUtf8(node.node().child("url").text().get()));
    return urls;
}

const QString kKeptPath = QStringLiteral("upload/files/1.pdf");
const QString kElsewhereUrl = QStringLiteral("https://files.example/elsewhere.pdf");

} // namespace

TEST(KeptUploadAddress, AKeptUploadIsListedAndServedAtThePresentAddressAfterAStartOnOtherPorts)
{
    QTemporaryDir folder;
    auto server = e2e::serverOn(folder.path());
    QNetworkAccessManager http;
    const QString firstWeb = server->webUrl();
    const QByteArray session = httpExchange(http, firstWeb + QStringLiteral("run/?fileName=notes.pdf"),
                                            keptFileForm({{"pdf", QStringLiteral("bytes")}}), true);
    ASSERT_TRUE(session.startsWith(";jsessionid=")) << session.constData();
    // The address the client registers an upload with is the one the file server answers.
    const QUrlQuery status = keptFileForm({{"jsessionid", QString::fromLatin1(session.mid(session.indexOf('=') + 1))}});
    const QString sent = field(httpExchange(http, firstWeb + QStringLiteral("run/"), status, false), "url");
    ASSERT_TRUE(sent.startsWith(firstWeb)) << qPrintable(sent);
    const QString path = sent.mid(firstWeb.size());
    const auto registered = [&](const QString &name, const QString &url) {
        const QUrlQuery fields = keptFileForm({{"action", QStringLiteral("saveUploadFile")}, {"roomID", QStringLiteral("1001")},
                                               {"account", QStringLiteral("teacher")}, {"password", QStringLiteral("teacher-pass")},
                                               {"fileName", name}, {"fileType", QStringLiteral("pdf")}, {"url", url},
                                               {"count", QStringLiteral("1")}, {"publicFile", QStringLiteral("1")}});
        return field(httpExchange(http, firstWeb, fields, true), "result") == QLatin1String("Success");
    };
    ASSERT_TRUE(registered(QStringLiteral("notes.pdf"), sent));
    ASSERT_TRUE(registered(QStringLiteral("elsewhere.pdf"), kElsewhereUrl));
    server->flushState();

    server.reset();
    server = e2e::serverOn(folder.path());
    const QString web = server->webUrl();
    QMap<QString, QString> urls = listedUrlsByName(http, web);
    EXPECT_EQ(urls.value(QStringLiteral("notes.pdf")).toStdString(), (web + path).toStdString());
    EXPECT_EQ(urls.value(QStringLiteral("elsewhere.pdf")).toStdString(), kElsewhereUrl.toStdString());
    EXPECT_EQ(httpExchange(http, urls.value(QStringLiteral("notes.pdf")), {}, false).toStdString(), "pdf=bytes");

    // The files of a state file that kept full addresses, on a port long gone: the server's
    // own come out at its present address, one whose bytes were not kept and one elsewhere
    // as they were.
    const auto file = [](const char *id, const char *name, const QString &url) {
        Value fields = Value::object();
        fields.set(QStringLiteral("fileName"), QString::fromLatin1(name));
        fields.set(QStringLiteral("url"), url);
        Value entry = Value::object();
        entry.set(QStringLiteral("id"), QString::fromLatin1(id));
        entry.set(QStringLiteral("roomId"), QStringLiteral("1001"));
        entry.set(QStringLiteral("fields"), fields);
        return entry;
    };
    const QString gone = QStringLiteral("http://127.0.0.1:1/qvlive/");
    Value older = Value::object();
    older.set(QStringLiteral("files"), Value::array({file("1", "notes.pdf", gone + kKeptPath),
                                                     file("2", "lost.pdf", gone + QStringLiteral("upload/files/2.pdf")),
                                                     file("3", "elsewhere.pdf", kElsewhereUrl)}));
    older.set(QStringLiteral("stored"), Value::array({Value(kKeptPath)}));
    older.set(QStringLiteral("next"), 3);
    server->web().files().restoreState(older, [](const QString &path) {
        return path == kKeptPath ? std::optional(QByteArray("older bytes")) : std::nullopt;
    });
    urls = listedUrlsByName(http, web);
    EXPECT_EQ(urls.value(QStringLiteral("notes.pdf")).toStdString(), (web + kKeptPath).toStdString());
    EXPECT_EQ(urls.value(QStringLiteral("lost.pdf")).toStdString(), (gone + QStringLiteral("upload/files/2.pdf")).toStdString());
    EXPECT_EQ(urls.value(QStringLiteral("elsewhere.pdf")).toStdString(), kElsewhereUrl.toStdString());
    EXPECT_EQ(httpExchange(http, urls.value(QStringLiteral("notes.pdf")), {}, false).toStdString(), "older bytes");
}
