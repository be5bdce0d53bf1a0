// The development server's web application: what the client's requests get back.
#include "ClassroomFixture.h"

namespace {

// Builds the query for one request from name and value pairs, kept in the order given; a repeated
// name would be added again, not replaced. Both texts are copied into the query before the call
// returns, so a caller may pass constData() of a temporary, as the tests below do with
// key.toUtf8().
QUrlQuery form(std::initializer_list<std::pair<const char *, const char *>> fields)
{
    QUrlQuery query;
    for (const auto &[name, value] : fields)
        query.addQueryItem(QString::fromLatin1(name), QString::fromUtf8(value));
    return query;
}

// Returns the text of the first element called `name` at any depth of an XML reply. A missing
// element and an empty one both give an empty string, so a test that needs the element to be there
// checks for a non-empty value or compares it with a known one.
QString field(const QByteArray &reply, const char *name)
{
    pugi::xml_document document;
    // A reply that does not parse, an empty one included, gives this marker, so a failed
    // comparison prints it instead of an empty string.
    if (!document.load_buffer(reply.constData(), size_t(reply.size())))
        return QStringLiteral("<not xml>");
    // The text belongs to `document`, so it has to be copied into a QString before the function
    // returns.
    return QString::fromUtf8(document.select_node((QByteArray("//") + name).constData()).node().text().get());
}

} // namespace

using DevWebApplicationTest = ClassroomFixture;
using platform::Value;

// Signs in once by POST and once by GET, because both forms must give the same answer, then tries
// a wrong password and an unknown room.
TEST_F(DevWebApplicationTest, LoginHandsOutASessionKeyNeverThePassword)
{
    ScriptedPeer alice(server.webUrl());
    for (bool post : {true, false}) {
        const QByteArray reply = alice.request(
            form({{"action", "login"}, {"roomID", "1001"}, {"account", "alice"}, {"password", "alice-pass"}}), post);
        EXPECT_EQ(field(reply, "result"), QStringLiteral("Success"));
        EXPECT_EQ(field(reply, "id"), QStringLiteral("11"));
        EXPECT_FALSE(reply.contains("alice-pass"));
        // The reply's "password" element carries the session key, the value later requests send
        // back as their secret; the check before this one shows that it is not the account's
        // password.
        EXPECT_FALSE(field(reply, "password").isEmpty());
    }
    // The password tried here is the beginning of the right one, so a comparison of prefixes would
    // let it through.
    const QByteArray wrong = alice.request(
        form({{"action", "login"}, {"roomID", "1001"}, {"account", "alice"}, {"password", "alice"}}), true);
    EXPECT_EQ(field(wrong, "result"), QStringLiteral("Failure"));
    EXPECT_FALSE(field(wrong, "resultInfo").isEmpty());
    // Account and password are right here, so only the room can be the reason for the failure.
    const QByteArray noRoom = alice.request(
        form({{"action", "login"}, {"roomID", "9"}, {"account", "alice"}, {"password", "alice-pass"}}), true);
    EXPECT_EQ(field(noRoom, "result"), QStringLiteral("Failure"));
}

TEST_F(DevWebApplicationTest, RefusalsSpeakTheLanguageTheRequestNames)
{
    ScriptedPeer anyone(server.webUrl());
    const struct { const char *lang; const char *wrongLogin; const char *noRoom; } cases[] = {
        {"en_US", "Wrong account or password.", "Room 9999 does not exist."},
        {"zh_CN", "帐号或密码错误。", "房间 9999 不存在。"},
        {"", "Wrong account or password.", "Room 9999 does not exist."},
    };
    // Each language is tried on two refusals that travel differently: the login as a POST and the
    // room information as a GET. The language must therefore be read from both kinds of request.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lang);
        const QByteArray wrong = anyone.request(
            form({{"action", "login"}, {"lang", c.lang}, {"roomID", "1001"}, {"account", "alice"}, {"password", "x"}}), true);
        EXPECT_EQ(field(wrong, "resultInfo"), QString::fromUtf8(c.wrongLogin));
        const QByteArray noRoom = anyone.request(form({{"action", "roomInfo"}, {"lang", c.lang}, {"roomID", "9999"}}), false);
        EXPECT_EQ(field(noRoom, "resultInfo"), QString::fromUtf8(c.noRoom));
    }
}

// Asks without signing in, as a client must before it has a session. For a guarded room the answer
// says only that a password is needed: "roomPwd" is 1 for room 1002 and 0 for room 1001.
TEST_F(DevWebApplicationTest, RoomInformationNamesThisServerAndTheRoomPasswordNeed)
{
    ScriptedPeer anyone(server.webUrl());
    const QByteArray open = anyone.request(form({{"action", "roomInfo"}, {"roomID", "1001"}}), false);
    EXPECT_EQ(field(open, "roomPwd"), QStringLiteral("0"));
    EXPECT_EQ(field(open, "rtmptChat"), server.mediaAddress());
    const QByteArray guarded = anyone.request(form({{"action", "roomInfo"}, {"roomID", "1002"}}), false);
    EXPECT_EQ(field(guarded, "roomPwd"), QStringLiteral("1"));
    EXPECT_FALSE(guarded.contains("open-sesame"));
    // This answer is plain text and not XML, so it is compared whole instead of through field().
    EXPECT_EQ(anyone.request(form({{"action", "queueCnt"}}), false), QByteArray("0|0"));
    EXPECT_EQ(config.value(QStringLiteral("http_url")), server.webUrl());
    EXPECT_EQ(config.value(QStringLiteral("rtmptChat")), server.mediaAddress());
}

TEST_F(DevWebApplicationTest, RoomPasswordIsCheckedForTheSignedInSessionAndShownOnlyToManagers)
{
    // The room password is right, but no session stands behind the request, so the check fails all
    // the same.
    ScriptedPeer stranger(server.webUrl());
    EXPECT_EQ(field(stranger.request(form({{"action", "checkRoomPassword"}, {"roomID", "1002"}, {"roomPassword", "open-sesame"}}), true), "result"),
              QStringLiteral("Failure"));

    auto alice = peer(QStringLiteral("1002"), QStringLiteral("alice"), QStringLiteral("alice-pass"));
    const QString key = alice->userRecord().get(QStringLiteral("password")).toString();
    // Alice's key is valid for this very room; what she lacks is the manager's role, so the
    // refusal must come from that.
    const QByteArray asUser = alice->request(
        form({{"action", "getRoomPassword"}, {"roomID", "1002"}, {"account", "alice"}, {"password", key.toUtf8().constData()}}), true);
    EXPECT_EQ(field(asUser, "result"), QStringLiteral("Failure"));
    EXPECT_FALSE(asUser.contains("open-sesame"));

    // A manager gets it with the key of his session in that room, in a POST form only.
    auto teacher = peer(QStringLiteral("1002"), QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    const QByteArray teacherKey = teacher->userRecord().get(QStringLiteral("password")).toString().toUtf8();
    // Sends the teacher's request with only the room, the secret and the method left open.
    const auto ask = [&](const char *room, const char *secret, bool post) {
        return teacher->request(form({{"action", "getRoomPassword"}, {"roomID", room}, {"account", "teacher"}, {"password", secret}}), post);
    };
    // The accepted request comes first: it proves that the key works, so each refusal below can be
    // put down to what that case changes.
    EXPECT_EQ(field(ask("1002", teacherKey.constData(), true), "roomPassword"), QStringLiteral("open-sesame"));
    struct Refused { const char *what; const char *room; QByteArray secret; bool post; };
    // The same teacher signs in to room 1001 as well, which gives a genuine key that belongs to
    // another room.
    auto elsewhere = peer(QStringLiteral("1001"), QStringLiteral("teacher"), QStringLiteral("teacher-pass"));
    const QByteArray otherRoomKey = elsewhere->userRecord().get(QStringLiteral("password")).toString().toUtf8();
    // Each case departs from the accepted request in one point only: the method, the kind of
    // secret, or the room the key was issued for.
    for (const Refused &r : {Refused{"a GET", "1002", teacherKey, false}, Refused{"the account's password", "1002", "teacher-pass", true},
                             Refused{"a key of another room", "1002", otherRoomKey, true}}) {
        const QByteArray answer = ask(r.room, r.secret.constData(), r.post);
        EXPECT_EQ(field(answer, "result"), QStringLiteral("Failure")) << r.what;
        EXPECT_FALSE(answer.contains("open-sesame")) << r.what;
    }
}

TEST_F(DevWebApplicationTest, ServesTheLanguageFilesAndNothingElseOfTheDisk)
{
    QNetworkAccessManager http;
    EXPECT_TRUE(httpExchange(http, server.webUrl() + QStringLiteral("lang/en_US/en_US.xml"), {}, false).contains("<node"));
    // %2F stands for a slash, so the decoded path climbs two folders, from lang/en_US to the one
    // above lang. This request and the plain one after it must both come back empty.
    EXPECT_TRUE(httpExchange(http, server.webUrl() + QStringLiteral("lang/en_US/..%2F..%2Fdevserver.json"), {}, false).isEmpty());
    EXPECT_TRUE(httpExchange(http, server.webUrl() + QStringLiteral("devserver.json"), {}, false).isEmpty());
    EXPECT_TRUE(httpExchange(http, server.webUrl() + QStringLiteral("webConfig.xml"), {}, false).contains(server.mediaAddress().toUtf8()));
}

TEST_F(DevWebApplicationTest, EveryRoomListsTheDemoSoundFileItServes)
{
    QNetworkAccessManager http;
    const QByteArray list = httpExchange(http, server.webUrl(), form({{"action", "listUploadFile"}, {"roomID", "1001"}}), false);
    const QString url = field(list, "url");
    EXPECT_EQ(field(list, "fileType"), QStringLiteral("mp3"));
    // Fatal, because the address is fetched next and has to lead to this server.
    ASSERT_TRUE(url.startsWith(server.webUrl())) << url.toStdString();
    const QByteArray sound = httpExchange(http, url, {}, false);
    EXPECT_GT(sound.size(), 10000);
    // An MP3 file starts with an ID3 tag or directly with a frame, whose first byte is 0xFF. The
    // cast is needed where char is signed: there the byte would read as -1 and never equal 255.
    EXPECT_TRUE(sound.startsWith("ID3") || (uchar(sound.at(0)) == 0xFF)) << "not an MP3 file";
    // This name has the right ending but leads out of media/; the next one stays inside but has
    // another ending. Neither may return anything.
    EXPECT_TRUE(httpExchange(http, server.webUrl() + QStringLiteral("media/..%2Fdevserver.mp3"), {}, false).isEmpty());
    EXPECT_TRUE(httpExchange(http, server.webUrl() + QStringLiteral("media/listening-exercise.wav"), {}, false).isEmpty());
}

// The configuration it hands out names the bundled ring tones at its own address.
TEST_F(DevWebApplicationTest, TheConfigurationNamesRingTonesItServes)
{
    QNetworkAccessManager http;
    // This `config` is the raw reply as the server sends it, and it hides the fixture's `config`
    // that other tests read.
    const QByteArray config = httpExchange(http, server.webUrl() + QStringLiteral("webConfig.xml"), {}, false);
    for (const char *key : {"ringUrl", "micRingUrl", "callRingUrl"}) {
        const QString url = field(config, key);
        ASSERT_TRUE(url.startsWith(server.webUrl() + QStringLiteral("media/"))) << key << " " << url.toStdString();
        const QByteArray sound = httpExchange(http, url, {}, false);
        EXPECT_GT(sound.size(), 1000) << key;
        EXPECT_TRUE(sound.startsWith("ID3") || (uchar(sound.at(0)) == 0xFF)) << key << " is not an MP3 file";
    }
}

TEST_F(DevWebApplicationTest, TheRoomDataNameTheRoomsWebAddressesAsTheRoomInformationDoes)
{
    // The room data replace the client's room record whole: an address missing there leaves the
    // shared-file upload or the picture upload without a server.
    ScriptedPeer anyone(server.webUrl());
    const QByteArray information = anyone.request(form({{"action", "roomInfo"}, {"roomID", "1001"}}), false);
    auto alice = joinedPeer(QStringLiteral("1001"), QStringLiteral("alice"), QStringLiteral("alice-pass"));
    // first() needs at least one such event, so the peer must have received its room data by the
    // time joinedPeer() returns.
    const Value record = alice->receivedOf(QStringLiteral("loadRoomDataEvent")).first().get(QStringLiteral("room"));
    for (const char *name : {"fileServer", "fileRootDir", "photographURL", "photographPath", "httpServlet"}) {
        SCOPED_TRACE(name);
        const QString address = field(information, name);
        // Without this check, an address missing from both records would pass the comparison below
        // as two equal empty strings.
        EXPECT_FALSE(address.isEmpty());
        EXPECT_EQ(record.get(QString::fromLatin1(name)).stringOr(), address);
    }
    EXPECT_TRUE(field(information, "photographURL").startsWith(server.webUrl()));
    for (const char *name : {"fileServer", "fileRootDir"})
        EXPECT_EQ(field(information, name), config.value(QString::fromLatin1(name))) << name;
    // field() reads only the first match, so a second <fileServer> element would go unnoticed
    // without this count.
    EXPECT_EQ(information.count("<fileServer>"), 1);
}

TEST_F(DevWebApplicationTest, EveryRoomShowsItsFirstWhiteboard)
{
    // Without a board the client has nothing to open a shared file's pages on.
    auto alice = joinedPeer(QStringLiteral("1001"), QStringLiteral("alice"), QStringLiteral("alice-pass"));
    const Value data = alice->receivedOf(QStringLiteral("loadRoomDataEvent")).first();
    // The current tab is a number while the page's wbID below is the string "0"; both name the
    // same first board.
    EXPECT_EQ(data.get(QStringLiteral("room")).get(QStringLiteral("wbCurrentTab")).toNumber(), 0);
    const Value pages = data.get(QStringLiteral("roomWbPageList"));
    // Fatal, because the next line reads the page at index 0.
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages.at(0).get(QStringLiteral("wbID")).toString(), QStringLiteral("0"));
}
