// The room entry against a web application on 127.0.0.1: the room completion, the login
// request, the lock-out after a removal, the mobile rule, stale replies and every way an entry
// can end short of the room giving the login buttons back.

#include "EntryFixture.h"
#include "support/NothingHappens.h"

#include "common/ShareObjUtil.h"
#include "video/layout/VideoLayoutGrid.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMovie>

namespace {

// Enters through the login view as a user with the typed room, account and password.
void typeAndEnter(UILogin &view, const QString &room, const QString &account = QStringLiteral("ann"),
                  const QString &password = QStringLiteral("s3cret"))
{
    // The fields are filled in directly, so no look-up on leaving the room field runs first; the
    // entry that login starts does its own.
    view.tiRoomID()->setText(room);
    view.tiAccount()->setText(account);
    view.tiPassword()->setText(password);
    // Kind 0 is the user's login with account and password; the listener's login is kind 1.
    view.login(0);
}

// The one login request sent, as "roomID=.. account=.. password=.. encryptPwdFlag=.. visitorFlag=..".
QString onlyLogin(const WebAppServer &server)
{
    // A count other than one comes back as text, such as "0 logins", so that the caller's
    // comparison fails and shows what was sent, where indexing an empty list would crash.
    const auto logins = server.requests(QStringLiteral("login"));
    if (logins.size() != 1)
        return QStringLiteral("%1 logins").arg(logins.size());
    QStringList fields;
    // This list fixes the order of the fields in the result, whatever their order in the request.
    // A field the request lacks reads as an empty value, so "password=" does not tell a missing
    // password from an empty one; a test that cares asks hasQueryItem.
    for (const char *name : {"roomID", "account", "password", "encryptPwdFlag", "visitorFlag"})
        fields << QString::fromLatin1(name) + QLatin1Char('=') + logins[0].fields.queryItemValue(QString::fromLatin1(name));
    return fields.join(QLatin1Char(' '));
}

} // namespace

// The first argument -1 makes getRoomInfo a look-up only: the room is built from the reply and
// completed with defaults, and no login follows. The second half asks for the same room again to
// show that a repeated look-up neither replaces nor changes the Room object.
TEST_F(EntryTest, LookUpCompletesTheRoomAndSendsNoLogin)
{
    model->setCurrentPlatform(QStringLiteral("1"));
    // The reply below gives no converType, so this earlier value has to survive the look-up.
    model->setConverType(QStringLiteral("kept"));
    server.reply("roomInfo", roomReply("5", "<fileServer>http://files/fserver/run/x</fileServer><listenTime>0</listenTime>"
                                            "<videosTile>4</videosTile><loginImageURL>/pic.png</loginImageURL>"
                                            "<roomPwd>1</roomPwd><wbScale>3</wbScale><encodeChineseFlag>1</encodeChineseFlag>"));
    model->setRoomID(QStringLiteral("5"));
    startViews();
    entry->getRoomInfo(-1, 0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return model->currentRoom() != nullptr; }));

    const auto room = model->currentRoom();
    EXPECT_EQ(room->fileRootDir(), QStringLiteral("http://files/fserver//x"));
    EXPECT_EQ(model->fserverServlet(), QStringLiteral("http://files/fserver/"));
    // A listening time of 0 counts as none given, so the room gets 60.
    EXPECT_EQ(room->listenTime(), 60);
    EXPECT_EQ(room->pollingLength(), 60);
    EXPECT_EQ(room->videosTile(), 4);
    // The reply says 3, yet the room ends up with 1: the value sent for this field is not simply
    // copied.
    EXPECT_EQ(room->wbScale(), 1);
    EXPECT_EQ(room->ssScale(), -1);
    EXPECT_EQ(room->rightWidth(), 322);
    EXPECT_EQ(room->roomLayout(), QStringLiteral("6"));
    EXPECT_EQ(room->videosLayout(), QStringLiteral("6"));
    // The reply's "/pic.png" is a path only; the look-up puts the configured address in front of
    // it.
    EXPECT_EQ(room->loginImageURL(), QStringLiteral("http://config/room/pic.png"));
    EXPECT_EQ(model->httpServlet(), QStringLiteral("http://config/servlet"));
    EXPECT_EQ(model->encodeChineseFlag(), QStringLiteral("1"));
    EXPECT_EQ(model->converType(), QStringLiteral("kept"));
    EXPECT_EQ(model->roomPwd(), 1);
    EXPECT_TRUE(server.requests("login").isEmpty());

    // The same room again changes nothing of the room.
    server.reply("roomInfo", roomReply("5", "<listenTime>7</listenTime>"));
    entry->getRoomInfo(-1, 0);
    ASSERT_TRUE(waitForRequests("roomInfo", 2));
    // The second request has reached the server, but its reply may still be under way. Without
    // this wait the checks below would pass before the reply had a chance to change anything.
    testsupport::nothingHappensFor(100);
    // This compares pointers: the model must hold the very same Room, since views may be following
    // its fields. The 7 of the second reply is ignored and the first look-up's 60 stays.
    EXPECT_EQ(model->currentRoom(), room);
    EXPECT_EQ(room->listenTime(), 60);
}

// Each row gives the fields of a reply and what the room makes of them. An empty reply falls back
// to the configuration. A file server without "run" is its own root directory, ahead of the
// configured one, and yields no servlet address. A root directory named in the reply wins over one
// derived from the file server, and a listening time that is no number becomes 60.
TEST_F(EntryTest, RoomCompletionTable)
{
    struct Case { QByteArray fields; double videosTile; double listenTime; QString fileServer; QString fileRootDir; QString servlet; };
    const Case cases[] = {
        {"", 1, 60, "cfg-files", "cfg-root", ""},
        {"<videosTile>2</videosTile><listenTime>45</listenTime><fileServer>http://f/plain</fileServer>", 2, 45,
         "http://f/plain", "http://f/plain", ""},
        {"<listenTime>abc</listenTime><fileServer>http://f/run/</fileServer><fileRootDir>r/</fileRootDir>", 1, 60,
         "http://f/run/", "r/", "http://f/"},
    };
    // Only the first row, whose reply names neither, may show these two values.
    config.insert(QStringLiteral("fileServer"), QStringLiteral("cfg-files"));
    config.insert(QStringLiteral("fileRootDir"), QStringLiteral("cfg-root"));
    startViews();
    // The ids run 101, 102, 103. A new id for each row is needed because a second look-up of the
    // same room leaves the room as it was.
    int id = 100;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fields.constData());
        server.reply("roomInfo", roomReply(QByteArray::number(++id), c.fields));
        model->setRoomID(QString::number(id));
        entry->getRoomInfo(-1, 0);
        // The room of the row before is still the current one until the reply is handled, so the
        // wait is for the id and not just for a room.
        ASSERT_TRUE(testsupport::waitUntil([&] { return model->currentRoom() && model->currentRoom()->id() == QString::number(id); }));
        const auto room = model->currentRoom();
        EXPECT_EQ(room->videosTile(), c.videosTile);
        EXPECT_EQ(room->listenTime(), c.listenTime);
        EXPECT_EQ(room->fileServer(), c.fileServer);
        EXPECT_EQ(room->fileRootDir(), c.fileRootDir);
        // The servlet address lives in the model and not in the room, so it outlasts a row; the
        // one row that produces an address stands last.
        EXPECT_EQ(model->fserverServlet(), c.servlet);
    }
}

// The password may travel only in the body of the POST. The test reads the address of every
// request the server saw, the room look-up's included, and not just that of the login.
TEST_F(EntryTest, LoginGoesAsPostAndNeverPutsThePasswordInTheAddress)
{
    server.reply("roomInfo", roomReply("5"));
    server.reply("login", userReply());
    startViews();
    typeAndEnter(*login, QStringLiteral("5"));
    // The counter goes up when the entry reaches the point of connecting to the room, which is the
    // last step these tests follow.
    ASSERT_TRUE(testsupport::waitUntil([&] { return connects == 1; }));

    const auto logins = server.requests("login");
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0].method, QByteArray("POST"));
    EXPECT_EQ(logins[0].fields.queryItemValue("password"), QStringLiteral("s3cret"));
    // The password was typed here, so it goes as it is and the flag says 0; a launch can set the
    // flag to 1 for a password it gives.
    EXPECT_EQ(logins[0].fields.queryItemValue("encryptPwdFlag"), QStringLiteral("0"));
    // The field that changes with each request closes the list.
    EXPECT_EQ(logins[0].fields.queryItems().constLast().first, QStringLiteral("rnd"));
    for (const auto &request : server.requests())
        EXPECT_FALSE(request.target.contains("s3cret")) << request.target.constData();
    EXPECT_EQ(model->currentUser()->id(), QStringLiteral("u7"));
    EXPECT_FALSE(buttonsEnabled());        // the room is on its way: the buttons stay off
}

// An entry without a click needs room, account and password from the launch itself. Leaving out
// one of them, or having the room only from a remembered login, leaves the view waiting with its
// buttons on.
TEST_F(EntryTest, ALaunchNamingRoomAccountAndPasswordEntersAtOnce)
{
    // What the launch (an opening link) gave: room, account, password, encryption flag; and
    // whether a room is remembered from an earlier login.
    struct Case { const char *room; const char *account; const char *password; double encrypt; bool remembered; bool enters; };
    // In the last row the room is not a number and the server answers with room 5; the login must
    // still send "5x", the text the launch gave.
    const Case cases[] = {
        {"5", "ann", "s3cret", 1, false, true},
        {"5", "ann", "", 0, false, false},
        {"5", "", "s3cret", 0, false, false},
        {"", "ann", "s3cret", 0, false, false},
        {"", "ann", "s3cret", 0, true, false},
        {"5x", "ann", "s3cret", 1, false, true},
    };
    const QString store = QStringLiteral("rememberLocalSO-school.example");
    server.reply("roomInfo", roomReply("5"));
    server.reply("login", userReply());
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.room) + "/" + c.account + "/" + c.password + (c.remembered ? "/remembered" : ""));
        // The store outlives a pass of the loop, so a record from the row before would pass for a
        // remembered room in this one.
        ShareObjUtil::clearLocalShareObj(store);
        if (c.remembered) {
            platform::Value record = platform::Value::object();
            record.set(QStringLiteral("roomID"), QStringLiteral("77"));
            record.set(QStringLiteral("account"), QStringLiteral("ann"));
            ShareObjUtil::setLocalShareObj(store, record);
        }
        // The login is counted by the list of requests, which therefore has to hold this row's
        // requests alone.
        server.clearRequests();
        model->setCurrentUser(nullptr);
        model->setRoomID(QString::fromLatin1(c.room));
        model->setAccount(QString::fromLatin1(c.account));
        model->setPassword(QString::fromLatin1(c.password));
        model->setEncryptPwdFlag(c.encrypt);
        // NaN stands for a flag the launch did not give; the login that follows sends 0 for it,
        // the user's login.
        model->setVisitorFlag(std::nan(""));
        connects = 0;
        startViews();
        // The wait ends early if a login does appear and otherwise runs its 200 ms. Its result is
        // dropped because the check after it gives the verdict.
        if (!c.enters) {
            // A remembered room is only looked up: nobody is logged in without a click.
            testsupport::waitUntil([&] { return !server.requests("login").isEmpty(); }, 200);
            EXPECT_TRUE(server.requests("login").isEmpty());
            EXPECT_TRUE(buttonsEnabled());
            EXPECT_FALSE(login->entryInProgress());
            continue;
        }
        // Starting the views is all it takes: the entry is already running here, though nothing
        // called login.
        EXPECT_FALSE(buttonsEnabled());
        ASSERT_TRUE(testsupport::waitUntil([&] { return connects == 1; }));
        // The password goes as the launch gave it, in the web application's form or not.
        EXPECT_EQ(onlyLogin(server),
                  QStringLiteral("roomID=%1 account=ann password=s3cret encryptPwdFlag=1 visitorFlag=0").arg(c.room));
        // Nothing of the launch is remembered.
        EXPECT_FALSE(login->cbRememberLogin()->isChecked());
        EXPECT_EQ(keyring.size(), 0);
    }
}

// A listener gives only a room. The model still holds a password and a flag from before, and
// neither may leak into the request; the account is emptied, while the stored password is left as
// it was.
TEST_F(EntryTest, ListenerLoginSendsNoPasswordAndNoEncryptionFlag)
{
    model->setPassword(QStringLiteral("earlier"));
    model->setEncryptPwdFlag(1);
    server.reply("roomInfo", roomReply("5"));
    server.reply("login", userReply());
    startViews();
    login->tiRoomID()->setText(QStringLiteral("5"));
    login->login(1);
    ASSERT_TRUE(waitForRequests("login", 1));
    const auto request = server.requests("login").constFirst();
    // The test asks for the field itself, since queryItemValue returns an empty string for an
    // absent field as well as for an empty one.
    EXPECT_FALSE(request.fields.hasQueryItem("password"));
    EXPECT_FALSE(request.fields.hasQueryItem("encryptPwdFlag"));
    EXPECT_EQ(request.fields.queryItemValue("visitorFlag"), QStringLiteral("1"));
    EXPECT_EQ(model->account(), QString());
    EXPECT_EQ(model->password(), QStringLiteral("earlier"));
}

// The room's password is asked for after the login is accepted, because only then is the user's
// type known. An administrator goes straight on to the connection; the other two types stop at
// view 4 with no connection made.
TEST_F(EntryTest, RoomPasswordSendsEveryoneButAnAdministratorToThePasswordView)
{
    for (const QByteArray type : {"isUser", "isServer", "isAdmin"}) {
        SCOPED_TRACE(type.constData());
        // With room 5 still current, the next look-up would leave it untouched; removing it makes
        // each pass build the room from its own reply.
        model->setCurrentRoom(nullptr);
        RootViewStack::resetLastRequested();
        connects = 0;
        server.reply("roomInfo", roomReply("5", "<roomPwd>1</roomPwd>"));
        server.reply("login", userReply(type));
        // Both views are made anew for each pass, so that no state of the entry before is carried
        // over.
        login.reset();
        entry.reset();
        startViews();
        // Starting the views can itself request a view. This second reset makes sure that what is
        // read below comes from the entry.
        RootViewStack::resetLastRequested();
        typeAndEnter(*login, QStringLiteral("5"));
        ASSERT_TRUE(testsupport::waitUntil([&] { return model->currentUser() && model->currentUser()->userType() == type; }));
        if (type == "isAdmin") {
            // No further wait stands here: the test counts on the connection being started
            // together with the signing in of the user.
            EXPECT_EQ(connects, 1);
            // The value -1 is what the reset leaves, so no view was asked for at all.
            EXPECT_EQ(RootViewStack::lastRequested(), -1);
        } else {
            EXPECT_EQ(connects, 0);
            EXPECT_EQ(RootViewStack::lastRequested(), 4);
        }
        // A user still signed in would make the next start leave its inputs unfilled.
        model->setCurrentUser(nullptr);
    }
}

// Every way an entry ends short of the room gives the buttons back, with its message.
TEST_F(EntryTest, EveryFailureGivesTheButtonsBack)
{
    // Each row prepares the server, the model or the store for one way to fail and names the
    // message expected. A message in angle brackets is a language key, with its argument behind a
    // colon; plain text is the server's own, with its escaped characters resolved.
    struct Case { const char *name; std::function<void()> arrange; QString message; };
    const Case cases[] = {
        {"room refused", [&] { server.reply("roomInfo", WebAppServer::refused("&lt;b&gt;closed&lt;/b&gt;")); }, "<b>closed</b>"},
        {"room fault", [&] { server.drop("roomInfo"); }, "<UIInitialize_LoadError>"},
        {"room not xml", [&] { server.reply("roomInfo", "<html>oops"); }, "<UIInitialize_LoadError>"},
        {"login fault", [&] { server.reply("roomInfo", roomReply("5")); server.drop("login"); }, "<Public_RequestFails>"},
        {"login not xml", [&] { server.reply("roomInfo", roomReply("5")); server.reply("login", "garbage"); }, "<Public_RequestFails>"},
        {"login refused", [&] { server.reply("roomInfo", roomReply("5")); server.reply("login", WebAppServer::refused("bad password")); }, "bad password"},
        {"mobile refused", [&] {
             // Platform 2 is a mobile one, and the flag 0 in the reply closes the room to it.
             model->setCurrentPlatform(QStringLiteral("2"));
             server.reply("roomInfo", roomReply("5", "<mobileFlag>0</mobileFlag>"));
         }, "<UIInitialize_LimitMobileLogin:5>"},
        {"locked out", [&] {
             server.reply("roomInfo", roomReply("5"));
             server.reply("login", userReply());
             platform::Value kick = platform::Value::object();
             // The lock-out lasts 600 000 ms, so a removal 570 000 ms ago leaves 30 seconds, the
             // number in the message.
             kick.set(QStringLiteral("time"), double(clock.currentTimeMs() - 570'000));
             // The store's name ends in the room number, so a removal locks the user out of that
             // room only. This record stays behind after the row, which is why the row is the
             // last.
             ShareObjUtil::setLocalShareObj(QStringLiteral("kickLocalSO-school.example-5"), kick);
         }, "<UIInitialize_KickedOut:<UIInitialize_Second:30>>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The mobile row changes the platform, and the row after it must run as a desktop again.
        model->setCurrentPlatform(QStringLiteral("1"));
        model->setCurrentRoom(nullptr);
        // An alert left from the row before could otherwise be taken for this row's message.
        UIAlert::destroyForTesting();
        login.reset();
        entry.reset();
        c.arrange();
        startViews();
        typeAndEnter(*login, QStringLiteral("5"));
        // The buttons have to be seen off first; if they had never gone off, the wait below would
        // be over at once and prove nothing.
        EXPECT_FALSE(buttonsEnabled());
        ASSERT_TRUE(testsupport::waitUntil([&] { return buttonsEnabled(); }));
        EXPECT_EQ(alertText(), c.message);
        EXPECT_FALSE(login->entryInProgress());
        EXPECT_EQ(connects, 0);
    }
}

// The mobile rule is judged before the reply is applied. A refused room therefore leaves no
// current room and no new servlet address, even though the reply carries one; the download address
// from before is emptied, and view 2 is requested.
TEST_F(EntryTest, MobileRefusalAppliesNothingOfTheRoom)
{
    model->setCurrentPlatform(QStringLiteral("3"));
    // A value known beforehand shows the difference between a field left alone and one overwritten
    // by the reply's "after".
    model->setHttpServlet(QStringLiteral("before"));
    model->setApkURL(QStringLiteral("apk"));
    server.reply("roomInfo", roomReply("5", "<mobileFlag>0</mobileFlag><httpServlet>after</httpServlet>"
                                            "<converType>.jpg</converType>"));
    startViews();
    RootViewStack::resetLastRequested();
    typeAndEnter(*login, QStringLiteral("5"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return buttonsEnabled(); }));
    EXPECT_EQ(model->currentRoom(), nullptr);
    EXPECT_EQ(model->httpServlet(), QStringLiteral("before"));
    EXPECT_EQ(model->converType(), QString());
    EXPECT_EQ(model->apkURL(), QString());
    EXPECT_EQ(RootViewStack::lastRequested(), 2);
    EXPECT_TRUE(server.requests("login").isEmpty());

    // On the desktop the same room lets the entry go on.
    model->setCurrentPlatform(QStringLiteral("1"));
    // The login's reply is set up only now, because the refused entry must not get as far as a
    // login.
    server.reply("login", userReply());
    typeAndEnter(*login, QStringLiteral("5"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return connects == 1; }));
    // The reply for the room is the one set up at the start; on platform 1 its fields are applied,
    // so the same text now arrives in the model.
    EXPECT_EQ(model->httpServlet(), QStringLiteral("after"));
}

// Two look-ups overlap and the older one is answered last. Its reply must neither replace the room
// that was entered nor set off a second login.
TEST_F(EntryTest, ALateReplyForAnEarlierRoomIsDropped)
{
    // The server keeps the request open without an answer until it is released.
    server.hold("roomInfo");
    startViews();
    login->tiRoomID()->setText(QStringLiteral("11"));
    login->getRoomInfo();                       // the look-up of the room typed first
    // The first request must have arrived before the reply is set up below; otherwise it would be
    // answered with room 22 and no late reply would exist.
    ASSERT_TRUE(waitForRequests("roomInfo", 1));
    server.reply("roomInfo", roomReply("22"));
    server.reply("login", userReply());
    typeAndEnter(*login, QStringLiteral("22"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return connects == 1; }));
    // The answer for room 11 goes out when room 22 is already entered.
    server.release("roomInfo", roomReply("11"));
    // The released reply needs time to arrive and be dropped; checking at once would pass without
    // having tested it.
    testsupport::nothingHappensFor(200);
    EXPECT_EQ(model->currentRoom()->id(), QStringLiteral("22"));
    EXPECT_EQ(server.requests("login").size(), 1);
}

// A room looked up, then another that does not exist: the view names no room and offers the
// listener's login again, as before any look-up.
TEST_F(EntryTest, ARefusedLookUpForgetsTheRoomLookedUpBefore)
{
    startViews();
    // The value 0 for visitor hides the listener's button, and the password flag becomes 1, so
    // that both have something to fall back from.
    server.reply("roomInfo", roomReply("1002", "<visitor>0</visitor><roomPwd>1</roomPwd>"));
    login->tiRoomID()->setText(QStringLiteral("1002"));
    login->getRoomInfo();
    ASSERT_TRUE(testsupport::waitUntil([&] { return login->roomNameLabel()->text() == QStringLiteral("Room 1002"); }));
    // The view is never shown in this test, so isVisible would be false for everything;
    // isVisibleTo tells whether the button would appear along with the view.
    EXPECT_FALSE(login->visitorLogin()->isVisibleTo(login.get()));

    server.reply("roomInfo", WebAppServer::refused("Room 9999 does not exist."));
    login->tiRoomID()->setText(QStringLiteral("9999"));
    login->getRoomInfo();
    // The alert is the sign that the refusal has been handled; the checks below rely on the room
    // being forgotten by then.
    ASSERT_TRUE(testsupport::waitUntil([&] { return alertText() == QStringLiteral("Room 9999 does not exist."); }));
    EXPECT_EQ(login->roomNameLabel()->text(), QStringLiteral("<UILogin_Title>"));
    EXPECT_TRUE(login->visitorLogin()->isVisibleTo(login.get()));
    EXPECT_EQ(model->currentRoom(), nullptr);
    EXPECT_EQ(model->roomPwd(), 0);
}

// The room field emptied and left: the view names no room and offers the listener's login, and
// Login says the room number is missing rather than entering the room looked up before. A field
// the launch hid keeps the launch's room.
TEST_F(EntryTest, AnEmptiedRoomFieldForgetsTheRoom)
{
    startViews();
    // Whether the room field is shown decides what an empty field means: a visible one was emptied
    // by the user, a hidden one says nothing about the room.
    model->setShowRoomID(true);
    server.reply("roomInfo", roomReply("1002", "<visitor>0</visitor><roomPwd>1</roomPwd>"));
    login->tiRoomID()->setText(QStringLiteral("1002"));
    login->getRoomInfo();
    ASSERT_TRUE(testsupport::waitUntil([&] { return login->roomNameLabel()->text() == QStringLiteral("Room 1002"); }));

    login->tiRoomID()->clear();
    login->getRoomInfo();
    // There is no wait here, since an emptied field is dealt with on the spot and no request is
    // sent.
    EXPECT_EQ(login->roomNameLabel()->text(), QStringLiteral("<UILogin_Title>"));
    EXPECT_TRUE(login->visitorLogin()->isVisibleTo(login.get()));
    EXPECT_EQ(model->roomPwd(), 0);
    // Account and password are filled in, so the missing room number is the only thing left to
    // complain about.
    typeAndEnter(*login, QString());
    EXPECT_EQ(alertText(), QStringLiteral("<UILogin_RoomIDNotEmpty>"));
    // The one request is the look-up of room 1002; neither the emptied field nor the click on
    // Login added another.
    EXPECT_EQ(server.requests("roomInfo").size(), 1);
    EXPECT_EQ(server.requests("login").size(), 0);

    // The field itself is still empty from above. With the row hidden, that emptiness must not
    // wipe out the model's room 5.
    model->setShowRoomID(false);
    model->setRoomID(QStringLiteral("5"));
    login->getRoomInfo();
    EXPECT_EQ(model->roomID(), QStringLiteral("5"));
}

// While an entry waits for its room, two more ways to start something are tried: the Return key in
// the password field and leaving the room field with another number in it. Neither may send a
// request.
TEST_F(EntryTest, EnterDuringARunningEntryStartsNoSecondOne)
{
    // Holding the reply keeps the first entry running for the whole test.
    server.hold("roomInfo");
    startViews();
    model->setCurrentPlatform(QStringLiteral("0"));
    typeAndEnter(*login, QStringLiteral("5"));
    ASSERT_TRUE(waitForRequests("roomInfo", 1));
    login->passwordKeyboarHandler(Qt::Key_Return);
    login->tiRoomID()->setText(QStringLiteral("6"));
    login->getRoomInfo();
    // An unwanted request would be sent through the event loop, so the loop has to run for a while
    // before the count means anything.
    testsupport::nothingHappensFor(150);
    EXPECT_EQ(server.requests("roomInfo").size(), 1);
}

// A removed user stays out for 600 000 ms, and the rest is rounded up: 30 000 ms left gives 30
// seconds, 61 000 ms gives 2 minutes and 1 ms gives 1 second. At exactly 600 000 ms the lock is
// over. Administrators and the isServer type are let in even 10 seconds after a removal.
TEST_F(EntryTest, RemovalLockOutArithmetic)
{
    struct Case { qint64 agoMs; const char *type; bool locked; QString message; };
    const Case cases[] = {
        {570'000, "isUser", true, "<UIInitialize_KickedOut:<UIInitialize_Second:30>>"},
        {539'000, "isUser", true, "<UIInitialize_KickedOut:<UIInitialize_Minute:2>>"},
        {599'999, "isUser", true, "<UIInitialize_KickedOut:<UIInitialize_Second:1>>"},
        {600'000, "isUser", false, ""},
        {10'000, "isAdmin", false, ""},
        {10'000, "isServer", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.agoMs);
        SCOPED_TRACE(c.type);
        UIAlert::destroyForTesting();
        connects = 0;
        model->setRoomID(QStringLiteral("5"));
        model->setReconnectFlag(false);
        platform::Value kick = platform::Value::object();
        // The time is counted from the fixture's clock. With the 599 999 ms row a single
        // millisecond is left, so a clock running on its own would decide the result by chance.
        kick.set(QStringLiteral("time"), double(clock.currentTimeMs() - c.agoMs));
        const QString store = QStringLiteral("kickLocalSO-school.example-5");
        ShareObjUtil::setLocalShareObj(store, kick);
        server.reply("roomInfo", roomReply("5"));
        server.reply("login", userReply(c.type));
        login.reset();
        entry.reset();
        startViews();
        typeAndEnter(*login, QStringLiteral("5"));
        // A row can end either way, so the wait accepts both the buttons coming back and a
        // connection; the checks then tell which it was.
        ASSERT_TRUE(testsupport::waitUntil([&] { return buttonsEnabled() || connects > 0; }));
        EXPECT_EQ(alertText(), c.message);
        EXPECT_EQ(connects > 0, !c.locked);
        // For an ordinary user the record stays while the lock holds and is removed once it has
        // run out. For the other types the test makes no demand on the record.
        if (std::string(c.type) == "isUser") {
            EXPECT_EQ(ShareObjUtil::getLocalShareObj(store).isObject(), c.locked);
        }
        // The rows share one store, and the next one has to start from its own record.
        ShareObjUtil::clearLocalShareObj(store);
    }
}

// The view is made directly, without the fixture's start, to see the animation before and after
// init.
TEST_F(EntryTest, TheLoadingAnimationStopsWhenStartUpMovesOnToTheLogin)
{
    UIInitialize view;
    QMovie *movie = nullptr;
    // The label is found by the movie it carries, as the view offers no accessor used here; labels
    // without one leave the pointer as it is.
    for (QLabel *label : view.findChildren<QLabel *>())
        movie = label->movie() ? label->movie() : movie;
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->state(), QMovie::Running);
    view.init();
    EXPECT_EQ(movie->state(), QMovie::NotRunning);
    // Start-up makes every stage and wall layout, before any room is entered.
    QStringList references;
    for (const char *n : {"1", "4", "6", "9"})
        references << QStringLiteral("uiVideoLayout") + QLatin1String(n);
    for (const char *n : {"1", "2", "4", "6", "8", "9", "12", "15", "16", "25"})
        references << QStringLiteral("uiVideosLayout") + QLatin1String(n);
    // The model hands out each layout by its reference name. The cast yields null for a missing
    // object as well as for one of another type, so either fails with the name printed.
    for (const QString &reference : references)
        EXPECT_TRUE(qobject_cast<VideoLayoutGrid *>(model->propertyValue(reference).value<qvlive::ViewRef>().data()))
            << qPrintable(reference);
}

// The loading text follows the language while its box lives; once an entry that ended short of
// the room has taken the box away, a change of language (the login view's language buttons, the
// login of a reconnection) leaves the view alone.
TEST_F(EntryTest, TheLoadingTextFollowsTheLanguageOnlyWhileItsBoxLives)
{
    // Each row ends an entry short of the room in its own way. The empty password is given to the
    // entry directly, because the login view checks its inputs first and would never pass it on.
    struct Case { const char *name; std::function<void()> enter; };
    const Case cases[] = {
        {"login fault", [&] { server.drop("login"); typeAndEnter(*login, QStringLiteral("5")); }},
        {"login not xml", [&] { server.reply("login", "garbage"); typeAndEnter(*login, QStringLiteral("5")); }},
        {"empty password", [&] { entry->login(QStringLiteral("ann"), QString()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both languages must be loaded before init chooses English, so that the later switches
        // find their texts.
        loadLanguage();
        loadLanguage(QStringLiteral("fr"));
        Lang::getInstance()->init(QStringLiteral("en"));
        login.reset();
        entry.reset();
        server.reply("roomInfo", roomReply("5"));
        startViews();
        // An assertion, because the label is used in the next line.
        ASSERT_TRUE(entry->loadTxt());
        EXPECT_EQ(entry->loadTxt()->text(), QStringLiteral("<UIInitialize_LoadingResources>"));
        Lang::getInstance()->changeLan(QStringLiteral("fr"));
        EXPECT_EQ(entry->loadTxt()->text(), QStringLiteral("<fr:UIInitialize_LoadingResources>"));
        Lang::getInstance()->changeLan(QStringLiteral("en"));

        c.enter();
        // The box is taken away when the failure is handled, which for the first two rows happens
        // only after the server's reply.
        ASSERT_TRUE(testsupport::waitUntil([&] { return !entry->loadBox(); }));
        EXPECT_FALSE(entry->loadTxt());
        // The accessors being null does not show that the widgets are gone; no label may be left
        // among the children either.
        EXPECT_TRUE(entry->findChildren<QLabel *>().isEmpty());
        Lang::getInstance()->changeLan(QStringLiteral("fr"));
        // This proves that the language did change, so the entry view staying untouched is not for
        // want of a switch.
        EXPECT_EQ(login->userLogin()->text(), QStringLiteral("<fr:UILogin_UserLogin>"));
        entry->removeLoadSWF();     // a second removal finds nothing to remove
        EXPECT_FALSE(entry->loadBox());
    }
}

// The client does not judge a room number. Letters, a leading space and dots with a slash are sent
// exactly as typed, and the message shown is the web application's answer.
TEST_F(EntryTest, AnyRoomTextGoesToTheWebApplicationWhichJudgesIt)
{
    server.reply("roomInfo", WebAppServer::refused("No such room"));
    startViews();
    // The requests are not cleared between the passes, so the expected number grows by one each
    // time.
    int asked = 0;
    for (const QString &typed : {QStringLiteral("A101"), QStringLiteral(" 5"), QStringLiteral("../5")}) {
        SCOPED_TRACE(typed.toStdString());
        UIAlert::destroyForTesting();
        typeAndEnter(*login, typed);
        ASSERT_TRUE(waitForRequests("roomInfo", ++asked));
        // The space and the slash may travel percent-encoded; full decoding gives back the
        // characters that were typed.
        EXPECT_EQ(server.requests("roomInfo").constLast().fields.queryItemValue("roomID", QUrl::FullyDecoded), typed);
        ASSERT_TRUE(testsupport::waitUntil([&] { return buttonsEnabled(); }));
        EXPECT_EQ(alertText(), QStringLiteral("No such room"));
    }
    // A launch value that is no number is looked up the same way.
    model->setRoomID(QStringLiteral("x1"));
    entry->getRoomInfo(0, 0);
    ASSERT_TRUE(waitForRequests("roomInfo", ++asked));
    EXPECT_EQ(server.requests("roomInfo").constLast().fields.queryItemValue("roomID"), QStringLiteral("x1"));
}

// A remembered login with automatic login chosen signs in by itself at the next start on the
// desktop when no room was given: room and account from the record, the password from the
// keyring, as a user with the password as typed. The choice itself (on or off) is kept, so the
// tray and the room settings offer it again; the login box shows it.
TEST_F(EntryTest, ARememberedAutomaticLoginSignsInByItselfAtTheNextStart)
{
    // The flag and the tick differ on purpose: the flag says that the record holds a choice, on or
    // off, and the tick shows whether that choice is on. A cancelled choice thus gives a set flag
    // and an empty box. The lookUp column is read only for rows that do not enter.
    struct Case {
        const char *name;
        const char *platform;
        const char *launchRoom;
        const char *automatic;      // the record's choice; null: the record has none
        bool recordRoom;
        bool password;              // the keyring holds the password
        bool enters, lookUp, flag, ticked;
    };
    // Just the first row meets every condition: the choice on, platform 1, no room from the
    // launch, a remembered room and a password in the keyring. The rows after it each change one
    // of these. With a remembered room and no launch room, a row that does not enter still looks
    // the room up.
    const Case cases[] = {
        {"chosen", "1", "", "true", true, true, true, false, true, true},
        {"cancelled", "1", "", "false", true, true, false, true, true, false},
        {"never chosen", "1", "", nullptr, true, true, false, true, false, false},
        {"browser", "0", "", "true", true, true, false, true, false, false},
        {"room given at launch", "1", "5", "true", true, true, false, false, true, true},
        {"no password in the keyring", "1", "", "true", true, false, false, true, true, true},
        {"no room remembered", "1", "", "true", false, true, false, false, true, true},
    };
    const QString store = QStringLiteral("rememberLocalSO-school.example");
    server.reply("roomInfo", roomReply("77"));
    server.reply("login", userReply());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShareObjUtil::clearLocalShareObj(store);
        // The keyring keeps its secret over the passes, so it is emptied before each row decides
        // whether to fill it.
        keyring.remove(store, nullptr);
        platform::Value record = platform::Value::object();
        if (c.recordRoom)
            record.set(QStringLiteral("roomID"), QStringLiteral("77"));
        record.set(QStringLiteral("account"), QStringLiteral("ann"));
        if (c.automatic)
            record.set(QStringLiteral("automaticLogin"), QString::fromLatin1(c.automatic));
        ShareObjUtil::setLocalShareObj(store, record);
        if (c.password)
            keyring.write(store, QStringLiteral("s3cret"), nullptr);
        server.clearRequests();
        model->setCurrentPlatform(QString::fromLatin1(c.platform));
        model->setCurrentUser(nullptr);
        model->setCurrentRoom(nullptr);
        model->setRoomID(QString::fromLatin1(c.launchRoom));
        model->setAccount(QString());
        model->setPassword(QString());
        // Both flags start at 1 so that the zeros expected in the request show the automatic login
        // setting them itself.
        model->setEncryptPwdFlag(1);
        model->setVisitorFlag(1);
        model->setAutomaticLoginFlag(false);
        connects = 0;
        startViews();
        // The box is read right after the start, before a reply can have any part in it.
        EXPECT_EQ(login->cbAutomaticLogin()->isChecked(), c.ticked);
        if (c.enters) {
            ASSERT_TRUE(testsupport::waitUntil([&] { return connects == 1; }));
            EXPECT_EQ(onlyLogin(server), QStringLiteral("roomID=77 account=ann password=s3cret encryptPwdFlag=0 visitorFlag=0"));
            // The remembered room is asked for once; the look-up for filling the view and the one
            // for the entry must not both be sent.
            EXPECT_EQ(server.requests("roomInfo").size(), 1);
            EXPECT_EQ(model->roomID(), QStringLiteral("77"));
            EXPECT_EQ(login->tiPassword()->text(), QStringLiteral("s3cret"));
            // The accepted login keeps the choice for the start after this one.
            EXPECT_EQ(ShareObjUtil::getLocalShareObj(store).get(QStringLiteral("automaticLogin")).toString(),
                      QStringLiteral("true"));
        } else {
            testsupport::waitUntil([&] { return !server.requests("login").isEmpty(); }, 200);
            EXPECT_TRUE(server.requests("login").isEmpty());
            // The room may be looked up without a login following; this is where the lookUp column
            // counts.
            EXPECT_EQ(!server.requests("roomInfo").isEmpty(), c.lookUp);
            EXPECT_TRUE(buttonsEnabled());
        }
        EXPECT_EQ(model->automaticLoginFlag(), c.flag);
    }
}

// The login box shows the kept choice; a login with the box unticked ends automatic login, so
// an accepted login no longer switches it on again.
TEST_F(EntryTest, ALoginWithTheAutomaticBoxUntickedEndsAutomaticLogin)
{
    const QString store = QStringLiteral("rememberLocalSO-school.example");
    platform::Value record = platform::Value::object();
    record.set(QStringLiteral("roomID"), QStringLiteral("77"));
    record.set(QStringLiteral("account"), QStringLiteral("ann"));
    record.set(QStringLiteral("automaticLogin"), QStringLiteral("false"));
    ShareObjUtil::setLocalShareObj(store, record);
    server.reply("roomInfo", roomReply("77"));
    server.reply("login", userReply());
    model->setCurrentPlatform(QStringLiteral("1"));
    startViews();
    // The starting point is a cancelled choice: the flag is set although the box is empty. The
    // login below must go by the box and not by the flag.
    ASSERT_TRUE(model->automaticLoginFlag());
    ASSERT_FALSE(login->cbAutomaticLogin()->isChecked());
    typeAndEnter(*login, QStringLiteral("77"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return connects == 1; }));
    EXPECT_FALSE(model->automaticLoginFlag());
    // The key is gone and not merely set to "false", so the next start behaves as if automatic
    // login had never been chosen.
    EXPECT_FALSE(ShareObjUtil::getLocalShareObj(store).has(QStringLiteral("automaticLogin")));
}
