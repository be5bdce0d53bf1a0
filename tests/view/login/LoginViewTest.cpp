// The login view: how it fills its inputs at start, its language row and switch, the
// remembered login with its password in the keyring, and its look.

#include "EntryFixture.h"
#include "support/LayoutPasses.h"
#include "support/NothingHappens.h"
#include "support/Pictures.h"
#include "support/ShippedLanguage.h"
#include "support/SkinnedClick.h"

#include "app/ProgramLocation.h"
#include "common/ShareObjUtil.h"
#include "common/UIAlert.h"
#include "common/UIText.h"
#include "support/ShippedLanguage.h"
#include "skins/AppStyleSheet.h"
#include "viewkit/RemoteImage.h"
#include "support/SourceTree.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>

namespace {
// One name serves both places: the record with room and account in the local store, and the
// password's entry in the keyring.
const QString kStore = QStringLiteral("rememberLocalSO-school.example");

// Puts a remembered login in place the way the program keeps it: room and account in the store's
// record, the password only in the keyring.
void remember(platform::device::MemoryCredentialStore &keyring, const QString &room, const QString &account,
              const QString &password)
{
    platform::Value record = platform::Value::object();
    // A null room leaves the key out of the record altogether, which is not the same as a record
    // with an empty room.
    if (!room.isNull())
        record.set(QStringLiteral("roomID"), room);
    record.set(QStringLiteral("account"), account);
    ShareObjUtil::setLocalShareObj(kStore, record);
    keyring.write(kStore, password, nullptr);
}

// The languages the program ships, offered on the login view as its configuration offers them.
void offerShippedLanguages(QvliveModelLocator &model)
{
    // The labels are UTF-8 text and need fromUtf8; the codes are plain Latin letters.
    for (const auto &[code, label] : {std::pair{"zh_CN", "简体中文"}, std::pair{"en_US", "English"}}) {
        platform::Value item = platform::Value::object();
        item.set(QStringLiteral("label"), QString::fromUtf8(label));
        item.set(QStringLiteral("data"), QString::fromLatin1(code));
        // The entries are appended to the model's list, so a second call in the same test would
        // offer every language twice.
        model.langList()->append(item);
    }
}
} // namespace

// Remembered record x launch room x launch account x a user already signed in.
TEST_F(EntryTest, FillsItsInputsFromTheRememberedLoginAndTheLaunchValues)
{
    // The fields after signedIn are what the view should show: its three inputs, the tick of the
    // remember box, whether the room row appears and whether the remembered room is looked up.
    struct Case {
        const char *name;
        bool record;
        QString launchRoom, launchAccount;
        bool signedIn;
        QString room, account, password;
        bool remembered, rowShown, lookUp;
    };
    // The text "undefined" as launch account counts as no account. A room from the launch hides
    // the room row and leaves its field empty, while account and password still come from the
    // record. An account from the launch takes the place of the remembered one, and the password
    // stays empty because it belongs to the other account. With a user signed in, nothing is
    // filled in.
    const Case cases[] = {
        {"nothing", false, "", "undefined", false, "", "", "", false, true, false},
        {"record only", true, "", "", false, "77", "rec", "pw", true, true, true},
        {"record and launch room", true, "5", "", false, "", "rec", "pw", true, false, false},
        {"record and launch account", true, "", "given", false, "77", "given", "", true, true, true},
        {"signed in", true, "", "", true, "", "", "", false, true, false},
    };
    // The look-ups are never answered, so no room arrives to change what the start has put into
    // the view.
    server.hold("roomInfo");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShareObjUtil::clearLocalShareObj(kStore);
        if (c.record)
            remember(keyring, QStringLiteral("77"), QStringLiteral("rec"), QStringLiteral("pw"));
        model->setRoomID(c.launchRoom);
        model->setAccount(c.launchAccount);
        // Starting from false, a row shown afterwards was switched on by the start itself.
        model->setShowRoomID(false);
        // A remembered room's look-up empties this value; the old text makes that visible.
        model->setRtmptVideo(QStringLiteral("old"));
        model->setCurrentUser(c.signedIn ? std::make_shared<User>() : nullptr);
        // Requests add up over the rows, so each row compares with the number sent before its own
        // start.
        const qsizetype asked = server.requests("roomInfo").size();
        login.reset();
        entry.reset();
        startViews();
        EXPECT_EQ(login->tiRoomID()->text(), c.room);
        EXPECT_EQ(login->tiAccount()->text(), c.account);
        EXPECT_EQ(login->tiPassword()->text(), c.password);
        EXPECT_EQ(login->cbRememberLogin()->isChecked(), c.remembered);
        EXPECT_FALSE(login->cbAutomaticLogin()->isChecked());
        EXPECT_EQ(model->showRoomID(), c.rowShown);
        EXPECT_EQ(login->roomIdRow()->isVisibleTo(login.get()), c.rowShown);
        if (c.lookUp) {
            ASSERT_TRUE(waitForRequests("roomInfo", int(asked) + 1));
            EXPECT_EQ(model->rtmptVideo(), QString());
        } else {
            // That no request comes can only be seen by letting the event loop run for a while.
            testsupport::nothingHappensFor(50);
            EXPECT_EQ(server.requests("roomInfo").size(), asked);
        }
    }
}

// One view goes through three logins: with the remember box ticked, with it unticked, and with
// only the automatic box ticked. The room's reply is held throughout, so what is checked is what
// the click itself writes, before the server has accepted anything.
TEST_F(EntryTest, RemembersThePasswordOnlyInTheKeyring)
{
    server.hold("roomInfo");
    model->setCurrentPlatform(QStringLiteral("1"));
    startViews();
    login->cbRememberLogin()->setChecked(true);
    login->tiRoomID()->setText(QStringLiteral("5"));
    login->tiAccount()->setText(QStringLiteral("ann"));
    login->tiPassword()->setText(QStringLiteral("s3cret"));
    login->login(0);

    const platform::Value stored = ShareObjUtil::getLocalShareObj(kStore);
    EXPECT_EQ(stored.get(QStringLiteral("account")).toString(), QStringLiteral("ann"));
    EXPECT_EQ(stored.get(QStringLiteral("roomID")).toString(), QStringLiteral("5"));
    // The record is read back without any wait, right after the click, and may hold account and
    // room but no password.
    EXPECT_FALSE(stored.has(QStringLiteral("password")));
    EXPECT_EQ(keyring.secret(kStore), QStringLiteral("s3cret"));
    // Nothing on disk holds the password.
    for (const QString &file : QDir(dir.path()).entryList(QDir::Files)) {
        QFile f(dir.path() + QLatin1Char('/') + file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("s3cret")) << file.toStdString();
    }

    // Unticked: the record and the password go.
    login->loginEnabled(true);
    login->cbRememberLogin()->setChecked(false);
    // The first entry never ended because its reply is held; the buttons were switched on by hand
    // above so that login can be called once more.
    login->login(0);
    EXPECT_FALSE(ShareObjUtil::getLocalShareObj(kStore).isObject());
    EXPECT_FALSE(keyring.contains(kStore));

    // Only the automatic-login box on the desktop: remembered, and the flag set.
    login->loginEnabled(true);
    login->cbAutomaticLogin()->setChecked(true);
    login->login(0);
    EXPECT_TRUE(ShareObjUtil::getLocalShareObj(kStore).isObject());
    // The choice goes into the record only with an accepted login, and this one is still waiting.
    // The flag in the model is set at the click.
    EXPECT_FALSE(ShareObjUtil::getLocalShareObj(kStore).has(QStringLiteral("automaticLogin")));
    EXPECT_TRUE(model->automaticLoginFlag());
}

// A record that still carries its password is cleaned at the start. The password fills the field
// and leaves the store in both passes; it reaches the keyring only if there is one, and is
// otherwise kept nowhere for the next start.
TEST_F(EntryTest, APasswordInTheStoreMovesToTheKeyring)
{
    platform::Value legacy = platform::Value::object();
    legacy.set(QStringLiteral("roomID"), QStringLiteral("9"));
    legacy.set(QStringLiteral("account"), QStringLiteral("old"));
    legacy.set(QStringLiteral("password"), QStringLiteral("plain"));
    for (bool keyringThere : {true, false}) {
        SCOPED_TRACE(keyringThere);
        // The keyring is made available first so that the removal can reach the password left by
        // the pass before; only then is it put into the state under test.
        keyring.setAvailable(true);
        keyring.remove(kStore, nullptr);
        keyring.setAvailable(keyringThere);
        // The start rewrites the record, so each pass has to put the old form back.
        ShareObjUtil::setLocalShareObj(kStore, legacy);
        login.reset();
        entry.reset();
        server.hold("roomInfo");
        startViews();
        EXPECT_EQ(login->tiPassword()->text(), QStringLiteral("plain"));
        EXPECT_FALSE(ShareObjUtil::getLocalShareObj(kStore).has(QStringLiteral("password")));
        // Taking out the password must not cost the rest of the record.
        EXPECT_EQ(ShareObjUtil::getLocalShareObj(kStore).get(QStringLiteral("account")).toString(), QStringLiteral("old"));
        EXPECT_EQ(keyring.contains(kStore), keyringThere);
    }
    keyring.setAvailable(true);
}

// A missing keyring affects only the password. The login itself goes through, the account is
// remembered, and the next start shows the account with an empty password field.
TEST_F(EntryTest, WithoutAKeyringThePasswordIsNotRememberedAndLoginStillWorks)
{
    keyring.setAvailable(false);
    server.reply("roomInfo", roomReply("5"));
    server.reply("login", userReply());
    startViews();
    login->cbRememberLogin()->setChecked(true);
    login->tiRoomID()->setText(QStringLiteral("5"));
    login->tiAccount()->setText(QStringLiteral("ann"));
    login->tiPassword()->setText(QStringLiteral("s3cret"));
    login->login(0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return connects == 1; }));
    EXPECT_EQ(ShareObjUtil::getLocalShareObj(kStore).get(QStringLiteral("account")).toString(), QStringLiteral("ann"));

    login.reset();
    entry.reset();
    // User, room and account of the first login are cleared, as they would take precedence over
    // the remembered record at the second start.
    model->setCurrentUser(nullptr);
    model->setRoomID(QString());
    model->setAccount(QString());
    server.hold("roomInfo");
    startViews();
    EXPECT_EQ(login->tiAccount()->text(), QStringLiteral("ann"));
    EXPECT_EQ(login->tiPassword()->text(), QString());
}

// Automatic login needs the password at the next start. Where no keyring keeps it, the login
// that ticks the box says so, and so does the next start instead of waiting silently on an
// empty password; only the automatic box asks for this, and a keyring that keeps it says nothing.
TEST_F(EntryTest, AutomaticLoginWithoutAKeyringSaysThePasswordCannotBeRemembered)
{
    const QString notRemembered = QStringLiteral("<UILogin_PasswordNotRemembered>");
    server.reply("roomInfo", roomReply("5"));
    server.reply("login", userReply());
    model->setCurrentPlatform(QStringLiteral("1"));
    // The field told says whether the message is expected; it takes both a missing keyring and a
    // ticked automatic box.
    struct Case { const char *name; bool keyring, automatic; bool told; };
    const Case cases[] = {
        {"no keyring, automatic login", false, true, true},
        {"no keyring, remembered only", false, false, false},
        {"a keyring, automatic login", true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The message of the first row must not be found again in the second.
        UIAlert::destroyForTesting();
        keyring.setAvailable(c.keyring);
        login.reset();
        entry.reset();
        model->setCurrentUser(nullptr);
        connects = 0;
        startViews();
        login->cbRememberLogin()->setChecked(true);
        login->cbAutomaticLogin()->setChecked(c.automatic);
        login->tiRoomID()->setText(QStringLiteral("5"));
        login->tiAccount()->setText(QStringLiteral("ann"));
        login->tiPassword()->setText(QStringLiteral("s3cret"));
        login->login(0);
        // The connection is reached in all three rows: the message informs the user but does not
        // stop the entry.
        ASSERT_TRUE(testsupport::waitUntil([&] { return connects == 1; }));
        EXPECT_EQ(alertText() == notRemembered, c.told) << alertText().toStdString();
    }

    // The next start on the machine without a keyring: the kept choice finds no password. Then
    // once more in each shipped language, for the pictures.
    keyring.setAvailable(false);
    // The record is written by hand with the choice switched on, as an accepted login would leave
    // it, so that the start can be tried by itself.
    platform::Value record = platform::Value::object();
    record.set(QStringLiteral("roomID"), QStringLiteral("5"));
    record.set(QStringLiteral("account"), QStringLiteral("ann"));
    record.set(QStringLiteral("automaticLogin"), QStringLiteral("true"));
    // Plays one start of the program with the record in place and nothing given by the launch, and
    // returns whether an alert appeared. It renews everything a previous start may have changed,
    // so it can be called once per language.
    const auto nextStart = [&] {
        UIAlert::destroyForTesting();
        ShareObjUtil::setLocalShareObj(kStore, record);
        login.reset();
        entry.reset();
        model->setCurrentUser(nullptr);
        model->setRoomID(QString());
        model->setAccount(QString());
        model->setPassword(QString());
        server.clearRequests();
        startViews();
        login->show();
        return testsupport::waitUntil([&] { return !alertText().isEmpty(); });
    };
    ASSERT_TRUE(nextStart());
    EXPECT_EQ(alertText(), notRemembered);
    // With the password missing, the automatic login must not be tried with an empty one.
    EXPECT_TRUE(server.requests("login").isEmpty());
    EXPECT_TRUE(login->tiPassword()->text().isEmpty());
    EXPECT_TRUE(login->cbAutomaticLogin()->isChecked());        // the user's choice stays
    // From here on the alert shows real texts from the loaded language in place of the bracketed
    // keys. The lookup ignores the arguments, so it suits only messages without any.
    UIText::setLookup([](const QString &key, const QStringList &) { return Lang::getInstance()->getStrings(key); });
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        ASSERT_TRUE(nextStart());
        testsupport::savePicture(UIAlert::win(), QStringLiteral("UILogin_password_not_remembered_%1").arg(language));
    }
    // The lookup is shared by the whole program; left in place, it would change the messages the
    // later tests compare.
    UIText::setLookup({});
    keyring.setAvailable(true);
}

// Each row leaves one input empty. The room goes into the model as soon as it passes its own
// check, so it stays there when the account or the password is then found missing.
TEST_F(EntryTest, InputChecksBeforeAnEntry)
{
    struct Case { int kind; QString room, account, password, message; QString roomAfter; };
    const Case cases[] = {
        {0, "", "ann", "pw", "<UILogin_RoomIDNotEmpty>", ""},
        {0, "8", "", "pw", "<UILogin_AccountNotEmpty>", "8"},
        {0, "8", "ann", "", "<UILogin_PasswordNotEmpty>", "8"},
    };
    startViews();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // The room of the row before would otherwise still be in the model and hide whether this
        // row set it.
        model->setRoomID(QString());
        login->tiRoomID()->setText(c.room);
        login->tiAccount()->setText(c.account);
        login->tiPassword()->setText(c.password);
        login->login(c.kind);
        EXPECT_EQ(alertText(), c.message);
        EXPECT_TRUE(buttonsEnabled());
        EXPECT_EQ(model->roomID(), c.roomAfter);
    }
    // A failed check sends nothing, not even a look-up of the room.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(EntryTest, LanguageRowAndSwitch)
{
    // The fixture's language is English; a second one must be loaded for the switch to have
    // somewhere to go.
    loadLanguage(QStringLiteral("fr"));
    Lang::getInstance()->init(QStringLiteral("en"));
    for (const char *code : {"en", "fr"}) {
        platform::Value item = platform::Value::object();
        item.set(QStringLiteral("label"), QString::fromLatin1(code).toUpper());
        item.set(QStringLiteral("data"), QString::fromLatin1(code));
        // The list is filled before the views start, since the row gets one button for each entry.
        model->langList()->append(item);
    }
    startViews();
    EXPECT_TRUE(login->languageRow()->isVisibleTo(login.get()));
    const auto buttons = login->languageButtons();
    ASSERT_EQ(buttons.size(), 2);
    // The button of the language chosen by init is ticked without a click.
    EXPECT_TRUE(buttons[0]->isChecked());
    for (QRadioButton *button : buttons)
        EXPECT_EQ(button->property("skinClass").toString(), QStringLiteral("QVRadioButtonSkin"));
    EXPECT_EQ(login->roomIdLabel()->text(), QStringLiteral("<UILogin_RoomID>"));
    // The skinned boxes and buttons take a click anywhere on their picture.
    for (QAbstractButton *box : {static_cast<QAbstractButton *>(login->cbRememberLogin()), static_cast<QAbstractButton *>(login->cbAutomaticLogin())}) {
        // The state is noted and put back, so that trying out a click does not leave the box
        // changed for the rest of the test.
        const bool before = box->isChecked();
        EXPECT_TRUE(testsupport::takesClickAtItsRightEnd(box)) << box->objectName().toStdString();
        EXPECT_NE(box->isChecked(), before);
        box->setChecked(before);
    }
    // The click alone has to switch the language: the model's code and the texts of the view that
    // is already there both follow.
    ASSERT_TRUE(testsupport::takesClickAtItsRightEnd(buttons[1]));
    EXPECT_EQ(model->currentLang(), QStringLiteral("fr"));
    EXPECT_EQ(login->roomIdLabel()->text(), QStringLiteral("<fr:UILogin_RoomID>"));
    EXPECT_EQ(login->userLogin()->text(), QStringLiteral("<fr:UILogin_UserLogin>"));
}

// Platforms 2 and 3 get the large layout above a height of 500: 501 is large, 500 is not. Platform
// 1 stays with the small one even at 1000. The close box is missing on platform 3, and the
// automatic login is offered on platform 1 only.
TEST_F(EntryTest, LargeLayoutOnTallPhonesOnly)
{
    struct Case { const char *platform; double height; bool large; };
    const Case cases[] = {{"3", 501, true}, {"3", 500, false}, {"2", 800, true}, {"1", 1000, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.platform);
        model->setCurrentPlatform(QString::fromLatin1(c.platform));
        // Platform and height are set before the views are rebuilt, so that the layout is the one
        // chosen at the start.
        model->setRoomHeight(c.height);
        login.reset();
        entry.reset();
        startViews();
        EXPECT_EQ(login->isLarge(), c.large);
        // The drawn width, or what the texts need where that is more.
        const int needed = login->loginPanel()->findChild<QWidget *>(QStringLiteral("loginBox"))->minimumSizeHint().width();
        // The 830 or 650 is the least width; the panel grows beyond it when the form's texts need
        // more room.
        EXPECT_EQ(login->loginPanel()->width(), std::max(c.large ? 830 : 650, needed));
        // The stack holds the buttons of both layouts, the small ones on page 0 and the large ones
        // on page 1.
        EXPECT_EQ(login->btnStack()->currentIndex(), c.large ? 1 : 0);
        EXPECT_EQ(login->tiAccount()->height(), c.large ? 50 : 30);
        EXPECT_EQ(login->closeBox()->isVisibleTo(login.get()), std::string(c.platform) != "3");
        EXPECT_EQ(login->cbAutomaticLogin()->isVisibleTo(login.get()), std::string(c.platform) == "1");
    }
}

// The shown login view, in its desktop and its large layout and in each shipped language, asks
// for no layout pass of its own once it has settled.
TEST_F(EntryTest, TheShownLoginViewSettlesAndStaysQuiet)
{
    // The style sheet belongs to the application and is registered once per process; another test
    // may have done it already.
    if (!AppStyleSheet::isRegistered())
        AppStyleSheet::registerOnce(*qApp);
    for (const char *language : {"en_US", "zh_CN"}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(QString::fromLatin1(language)));
        // The first pair gives the desktop layout; the second is a phone above the limit of 500
        // and gives the large one.
        for (const auto &[platform, height] : {std::pair{"1", 700.0}, std::pair{"2", 800.0}}) {
            model->setCurrentPlatform(QString::fromLatin1(platform));
            model->setRoomHeight(height);
            login.reset();
            entry.reset();
            startViews();
            // Layout requests of a hidden view are not carried out, so the test needs it on
            // screen.
            login->show();
            EXPECT_TRUE(testsupport::settlesAndStaysQuiet()) << language << " on platform " << platform;
        }
    }
}

// The panel takes the width its form needs and the header lies on it, the room's name whole,
// after each change of the view's size, the language, the layout or what the form and the title
// show, and the view is quiet again after each.
TEST_F(EntryTest, ThePanelAndItsHeaderFollowEachChange)
{
    if (!AppStyleSheet::isRegistered())
        AppStyleSheet::registerOnce(*qApp);
    ASSERT_TRUE(testsupport::useShippedLanguage(QStringLiteral("en_US")));
    for (const char *code : {"en_US", "zh_CN"}) {
        platform::Value item = platform::Value::object();
        item.set(QStringLiteral("label"), QString::fromLatin1(code));
        item.set(QStringLiteral("data"), QString::fromLatin1(code));
        model->langList()->append(item);
    }
    // At a height of 400 a phone starts with the small layout; the step to 620 further down then
    // switches the same view to the large one.
    model->setCurrentPlatform(QStringLiteral("2"));
    model->setRoomHeight(400);
    server.hold("roomInfo");
    startViews();
    login->show();
    // Called after each change. It checks that the view is quiet, that the panel has the width its
    // form needs, that the form covers the panel and that the header sits on it. The argument is
    // the vertical shift while the keyboard is open: form and header move by it, and the panel
    // itself keeps its place.
    const auto placed = [this](int keyboardLift = 0) {
        EXPECT_TRUE(testsupport::settlesAndStaysQuiet());
        QWidget *panel = login->loginPanel();
        EXPECT_EQ(panel->width(), std::max(login->isLarge() ? 830 : 650, login->loginBox()->minimumSizeHint().width()));
        EXPECT_EQ(login->loginBox()->geometry(), QRect(QPoint(0, keyboardLift), panel->size()));
        const QRect onView(panel->mapTo(login.get(), QPoint(0, 0)), panel->size());
        // The header is as wide as the panel, begins 16 pixels above it and ends at its lower
        // edge, both moved by the shift.
        EXPECT_EQ(login->hBox()->geometry(), onView.adjusted(0, keyboardLift - 16, 0, keyboardLift));
        QLabel *title = login->roomNameLabel();
        EXPECT_GE(title->width(), title->sizeHint().width()) << title->text().toStdString();
        const QRect titleOnHeader(title->mapTo(login->hBox(), QPoint(0, 0)), title->size());
        // The header is cut to shape by its mask. Subtracting the mask from the title's rectangle
        // must leave nothing, or a part of the name would be cut off.
        EXPECT_TRUE((QRegion(titleOnHeader) - login->hBox()->mask()).isEmpty()) << title->text().toStdString();
    };
    {
        SCOPED_TRACE("shown");
        placed();
    }
    {
        SCOPED_TRACE("a smaller view");
        login->resize(880, 560);
        placed();
    }
    // The width with the English texts is the measure for the two language steps that follow.
    const int shippedWidth = login->loginPanel()->width();
    {
        SCOPED_TRACE("longer texts");
        // This language has only two texts, both longer than the shipped ones, to push the form
        // beyond its usual width.
        Lang::getInstance()->addLang(QByteArray("<lang value=\"long\">"
                                                "<node key=\"UILogin_RememberLogin\" value=\"Remember my room, account and password\"/>"
                                                "<node key=\"UILogin_UserRegister\" value=\"Register a new account\"/></lang>"));
        Lang::getInstance()->changeLan(QStringLiteral("long"));
        placed();
        EXPECT_GT(login->loginPanel()->width(), shippedWidth);
    }
    {
        SCOPED_TRACE("Chinese");
        ASSERT_TRUE(testsupport::useShippedLanguage(QStringLiteral("zh_CN")));
        placed();
        // The panel must also shrink again, and not keep the width the long texts had forced on
        // it.
        EXPECT_LE(login->loginPanel()->width(), shippedWidth);
    }
    {
        SCOPED_TRACE("the room's fields");
        auto room = std::make_shared<Room>();
        room->setRoomName(QStringLiteral("Physics"));
        room->setVisitor(0);
        room->setShowReg(0);
        model->setRoomID(QStringLiteral("5"));
        model->setCurrentRoom(room);
        placed();
        // The name is changed on the room the view already shows, so the title and the header have
        // to follow the field and not only a new room.
        room->setRoomName(QStringLiteral("Physics and chemistry for the second year, group B"));
        placed();
    }
    {
        SCOPED_TRACE("the large form");
        // The height passes the limit of 500 while the view is shown; the layout changes without
        // the views being rebuilt.
        model->setRoomHeight(620);
        ASSERT_TRUE(login->isLarge());
        placed();
    }
    {
        SCOPED_TRACE("the keyboard");
        // The rectangle is the area the keyboard covers, from y 300 to the lower edge of the
        // view's 560. Form and header go up by 150 and come back when it closes.
        login->onBefore(QRectF(0, 300, 880, 260));
        placed(-150);
        login->onAfter();
        placed();
    }
}

TEST_F(EntryTest, RoomDecidesTitleListenerButtonsAndRegisterLink)
{
    server.hold("roomInfo");
    startViews();
    EXPECT_EQ(login->roomNameLabel()->text(), QStringLiteral("<UILogin_Title>"));
    EXPECT_TRUE(login->visitorLogin()->isVisibleTo(login.get()));
    auto room = std::make_shared<Room>();
    // The markup in the name must appear letter for letter, which is why the text format is
    // checked too.
    room->setRoomName(QStringLiteral("<i>Physics</i>"));
    room->setVisitor(0);
    room->setShowReg(1);
    model->setRoomID(QStringLiteral("5"));
    model->setCurrentRoom(room);
    EXPECT_EQ(login->roomNameLabel()->text(), QStringLiteral("<i>Physics</i>"));
    EXPECT_EQ(login->roomNameLabel()->textFormat(), Qt::PlainText);
    EXPECT_FALSE(login->visitorLogin()->isVisibleTo(login.get()));
    // The hidden button gives up its space, so the remaining button is not left beside a gap.
    EXPECT_FALSE(login->visitorLogin()->sizePolicy().retainSizeWhenHidden());
    // Visibility is asked relative to the row, because no languages are offered in this test and
    // the row itself may be hidden.
    EXPECT_TRUE(login->user_reg()->isVisibleTo(login->languageRow()));
    // From here the fields change on the room already in place; the view has to follow each of
    // them without a new room being set.
    room->setVisitor(1);
    EXPECT_TRUE(login->visitorLogin()->isVisibleTo(login.get()));
    room->setShowReg(0);
    EXPECT_FALSE(login->user_reg()->isVisibleTo(login->languageRow()));
}

// The header frames the configured logo; without one, or while it has not come, it shows no empty
// frame.
TEST_F(EntryTest, HeaderFramesOnlyALogoThatLoaded)
{
    // Relative addresses such as res/bg_login.png are resolved against this base, here the folder
    // of the shipped assets.
    ProgramLocation::setBase(QUrl::fromLocalFile(testsupport::assetsDir() + QStringLiteral("/")));
    server.hold("roomInfo");
    // No logo, one whose file does not exist, and one that is there; a frame is expected only for
    // the last.
    for (const QString &logo : {QString(), QStringLiteral("res/missing.png"), QStringLiteral("res/bg_login.png")}) {
        SCOPED_TRACE(qPrintable(logo));
        // The configuration is read when the views start, so it is changed before they are made
        // again.
        config[QStringLiteral("loginLogo")] = logo;
        login.reset();
        entry.reset();
        startViews();
        const bool framed = logo.endsWith(QLatin1String("bg_login.png"));
        EXPECT_EQ(login->headBox()->isVisibleTo(login->hBox()), framed);
        EXPECT_EQ(login->headLeft()->isVisibleTo(login->hBox()), framed);
        EXPECT_EQ(login->imgLogin()->hasPicture(), framed);
    }
    // The base is shared by the whole program and has to be empty again for the tests that follow.
    ProgramLocation::setBase(QUrl());
}

TEST_F(EntryTest, LoginViewPictures)
{
    if (!AppStyleSheet::isRegistered())
        AppStyleSheet::registerOnce(*qApp);
    // Called once before the loops, as each call adds to the list.
    offerShippedLanguages(*model);
    // The desktop's form, and the large one of a tall phone.
    const struct { const char *platform; const char *name; } layouts[] = {{"2", "UILogin_phone"}, {"1", "UILogin_desktop"}};
    for (const QString &code : {QStringLiteral("zh_CN"), QStringLiteral("en_US")}) {
        QFile file(testsupport::assetsDir() + QStringLiteral("/lang/%1/%1.xml").arg(code));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Without this, texts of the language before could fill in for ones missing from the file
        // now loaded.
        Lang::getInstance()->clearForTesting();
        ASSERT_TRUE(Lang::getInstance()->addLang(file.readAll()));
        model->setCurrentLang(code);
        for (const auto &layout : layouts) {
            SCOPED_TRACE(code.toStdString() + " " + layout.name);
            model->setCurrentPlatform(QString::fromLatin1(layout.platform));
            // At 620 the phone gets its large form, while the desktop keeps the small one at the
            // same height.
            model->setRoomHeight(620);
            // The side picture comes from the resource folder the shipped configuration names.
            ProgramLocation::setBase(QUrl::fromLocalFile(testsupport::assetsDir() + QStringLiteral("/")));
            model->setResDir(QStringLiteral("res/"));
            server.hold("roomInfo");
            login.reset();
            entry.reset();
            startViews();
            // The base is needed only while the views are being made; the pictures have their
            // addresses by then.
            ProgramLocation::setBase(QUrl());
            login->resize(1000, 620);
            login->show();
            QCoreApplication::sendPostedEvents();       // the layout requests a shown view answers
            EXPECT_TRUE(testsupport::savePicture(login.get(), QString::fromLatin1(layout.name)
                                                                  + (code == QLatin1String("en_US") ? QString() : QStringLiteral("_zh"))));
            // Every choice shows its whole text, and the panel still holds the form.
            QList<QWidget *> choices{login->cbRememberLogin(), login->cbAutomaticLogin(), login->user_reg()};
            for (QRadioButton *button : login->languageButtons())
                choices << button;
            for (QWidget *choice : choices) {
                // The automatic box does not exist for the phone's user, so a hidden choice has no
                // size worth checking.
                if (!choice->isVisibleTo(login.get()))
                    continue;
                // A width below the size hint would mean that the label is cut off.
                EXPECT_GE(choice->width(), choice->sizeHint().width()) << qPrintable(choice->objectName());
                // The choice's right edge, taken over into the panel's coordinates, must not lie
                // beyond the panel's width.
                EXPECT_LE(choice->mapTo(login->loginPanel(), QPoint(choice->width(), 0)).x(), login->loginPanel()->width())
                    << qPrintable(choice->objectName());
            }
        }
    }
    // The view left by the loops is the last one made, the desktop form in English; it is used
    // once more for a picture with the buttons switched off, as during an entry.
    login->tiAccount()->setText(QStringLiteral("ann"));
    login->tiPassword()->setText(QStringLiteral("secret"));
    login->loginEnabled(false);
    login->show();
    EXPECT_TRUE(testsupport::savePicture(login.get(), QStringLiteral("UILogin_entering")));
}

// A refusal of the room shows the room-number row: the panel grows with it, so that at the
// window's least size every control of the form stays whole, on the panel and in the view, in
// each shipped language.
TEST_F(EntryTest, EveryControlStaysWholeAfterARefusalAtTheLeastWindowSize)
{
    if (!AppStyleSheet::isRegistered())
        AppStyleSheet::registerOnce(*qApp);
    offerShippedLanguages(*model);
    model->setCurrentPlatform(QStringLiteral("1"));
    for (const QString &code : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        SCOPED_TRACE(code.toStdString());
        ASSERT_TRUE(testsupport::useShippedLanguage(code));
        // The room model names the language, as the program's start-up does.
        model->setCurrentLang(code);
        UIAlert::destroyForTesting();
        // Started for room 9999, which does not exist: the form shows no room number at first.
        model->setRoomID(QStringLiteral("9999"));
        model->setShowRoomID(false);
        // The refusal is the event under test: it brings up the room row in a form that was laid
        // out without it.
        server.reply("roomInfo", WebAppServer::refused("Room 9999 does not exist."));
        login.reset();
        entry.reset();
        // The buttons' pictures come from the shipped assets.
        ProgramLocation::setBase(QUrl::fromLocalFile(testsupport::assetsDir() + QStringLiteral("/")));
        startViews();
        ProgramLocation::setBase(QUrl());
        // This is the least size of the window, where the extra row has the least room to spare.
        login->resize(883, 575);
        login->show();
        testsupport::settleLayouts();
        // If the row were visible already, the refusal would add nothing and the checks below
        // would prove little.
        ASSERT_FALSE(login->roomIdRow()->isVisibleTo(login.get()));
        login->tiAccount()->setText(QStringLiteral("alice"));
        login->tiPassword()->setText(QStringLiteral("alice-pass"));
        login->login(0);
        // Both conditions are needed, since the buttons are on before the entry too, and the alert
        // shows that this refusal has been handled.
        ASSERT_TRUE(testsupport::waitUntil([&] { return buttonsEnabled() && alertText() == QStringLiteral("Room 9999 does not exist."); }));
        UIAlert::close();
        // The new row changes the panel's height through the layouts, so these must be finished
        // before a position is measured.
        testsupport::settleLayouts();
        EXPECT_TRUE(login->roomIdRow()->isVisibleTo(login.get()));
        EXPECT_EQ(login->tiRoomID()->text(), QStringLiteral("9999"));
        // The language stays chosen.
        for (QRadioButton *button : login->languageButtons())
            EXPECT_EQ(button->isChecked(), button->property("data").toString() == code) << button->text().toStdString();
        EXPECT_TRUE(testsupport::savePicture(login.get(), QStringLiteral("UILogin_room_refused") + (code == QLatin1String("en_US") ? QString() : QStringLiteral("_zh"))));

        QList<QWidget *> controls{login->tiRoomID(), login->tiAccount(), login->tiPassword(), login->cbRememberLogin(),
                                  login->cbAutomaticLogin(), login->userLogin(), login->visitorLogin()};
        for (QRadioButton *button : login->languageButtons())
            controls << button;
        // All positions are compared in the coordinates of the login view, as the controls sit at
        // different depths inside the panel.
        const QRect panel(login->loginPanel()->mapTo(login.get(), QPoint(0, 0)), login->loginPanel()->size());
        for (QWidget *control : controls) {
            SCOPED_TRACE(control->objectName().toStdString() + " " + control->metaObject()->className());
            ASSERT_TRUE(control->isVisibleTo(login.get()));
            const QRect place(control->mapTo(login.get(), QPoint(0, 0)), control->size());
            EXPECT_TRUE(panel.contains(place)) << "on the panel " << place.y() << "+" << place.height() << " of " << panel.bottom();
            EXPECT_TRUE(login->rect().contains(place));
            // A control may be held below its size hint by a maximum size of its own; the smaller
            // of the two is what it must at least get.
            EXPECT_GE(control->height(), std::min(control->sizeHint().height(), control->maximumHeight()));
            EXPECT_GE(control->width(), std::min(control->sizeHint().width(), control->maximumWidth()));
        }
        // The buttons are drawn where they are: their pixels differ from the panel's background
        // beside them, row by row (a button drawn where it was before the row came showed none).
        const QImage shown = login->grab().toImage();
        // The geometry alone would not show a button painted in its old place, so the picture of
        // the view is examined as well.
        for (UIButton *button : {login->userLogin(), login->visitorLogin()}) {
            const QRect place(button->mapTo(login.get(), QPoint(0, 0)), button->size());
            // Each pixel of the button is compared with the one 3 pixels left of its edge in the
            // same row, where only the panel's background lies. More than half of the button's
            // area has to differ: a button of 100 by 30 would need over 1500 such pixels.
            int drawn = 0;
            for (int y = place.top(); y <= place.bottom(); ++y)
                for (int x = place.left(); x <= place.right(); ++x)
                    drawn += shown.pixel(x, y) != shown.pixel(place.left() - 3, y);
            EXPECT_GT(drawn, place.width() * place.height() / 2) << button->objectName().toStdString();
        }
    }
}
