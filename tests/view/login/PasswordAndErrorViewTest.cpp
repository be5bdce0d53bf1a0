// The room-password view against the web application on 127.0.0.1, and the connection-error
// view with its reasons.

#include "EntryFixture.h"
#include "support/NothingHappens.h"
#include "support/Pictures.h"
#include "support/ShippedLanguage.h"
#include "viewkit/ViewSupport.h"

#include "assets/AssetCatalogue.h"
#include "common/IcoTool.h"
#include "framework/RootViewStack.h"
#include "skins/AppStyleSheet.h"
#include "view/login/UIConnectError.h"
#include "view/login/UIRoomPassword.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

namespace {
using ViewSupport::text;

void enterRoom(QvliveModelLocator *model)
{
    auto room = std::make_shared<Room>();
    room->setId(QStringLiteral("5"));
    model->setCurrentRoom(room);
}
} // namespace

TEST_F(EntryTest, RoomPasswordIsCheckedByPostAndOneAcceptanceConnectsOnce)
{
    enterRoom(model);
    server.hold("checkRoomPassword");
    UIRoomPassword view;
    view.init();
    EXPECT_EQ(model->uiRoomPassword(), &view);
    view.tiRoomPassword()->setText(QStringLiteral("open sesame"));
    view.checkRoomPassword();
    view.passwordKeyboarHandler(Qt::Key_Return);      // while the first check is out: nothing
    view.checkRoomPassword();
    ASSERT_TRUE(waitForRequests("checkRoomPassword", 1));
    testsupport::nothingHappensFor(100);
    ASSERT_EQ(server.requests("checkRoomPassword").size(), 1);
    const auto request = server.requests("checkRoomPassword").constFirst();
    EXPECT_EQ(request.method, QByteArray("POST"));
    EXPECT_FALSE(request.target.contains("sesame"));
    EXPECT_EQ(request.fields.queryItemValue("roomPassword", QUrl::FullyDecoded), QStringLiteral("open sesame"));
    EXPECT_EQ(request.fields.queryItemValue("roomID"), QStringLiteral("5"));

    server.release("checkRoomPassword", WebAppServer::ok());
    ASSERT_TRUE(testsupport::waitUntil([&] { return connects == 1; }));
    EXPECT_FALSE(view.btnConfirm()->isEnabled());
    view.passwordKeyboarHandler(Qt::Key_Return);
    testsupport::nothingHappensFor(100);
    EXPECT_EQ(server.requests("checkRoomPassword").size(), 1);
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(model->roomPassword(), QString());       // the typed password stays in the field only
}

// A refused password leaves the field, so that no Enter sends it again; a request that failed
// keeps it for another try.
TEST_F(EntryTest, RoomPasswordRefusalsEmptyTheFieldFaultsKeepItAndBothGiveTheButtonBack)
{
    enterRoom(model);
    struct Case { std::function<void()> arrange; QString message; QString left; };
    const Case cases[] = {
        {[&] { server.reply("checkRoomPassword", WebAppServer::refused("wrong password")); }, "wrong password", ""},
        {[&] { server.drop("checkRoomPassword"); }, "<Public_RequestFails>", "guess"},
        {[&] { server.reply("checkRoomPassword", "<html>"); }, "<Public_RequestFails>", "guess"},
    };
    UIRoomPassword view;
    int asked = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        UIAlert::destroyForTesting();
        view.tiRoomPassword()->setText(QStringLiteral("guess"));
        c.arrange();
        view.checkRoomPassword();
        ASSERT_TRUE(waitForRequests("checkRoomPassword", ++asked));
        ASSERT_TRUE(testsupport::waitUntil([&] { return view.btnConfirm()->isEnabled(); }));
        EXPECT_EQ(alertText(), c.message);
        EXPECT_EQ(view.tiRoomPassword()->text(), c.left);
    }
    EXPECT_EQ(connects, 0);
}

// Cancel, the close box and the error view's button lead back to the login view, ready for
// another entry that starts afresh; a check still out when the user leaves answers nobody.
TEST_F(EntryTest, TheWayBackToTheLoginViewFromThePasswordAndTheErrorView)
{
    startViews();
    enterRoom(model);
    UIRoomPassword password;
    password.init();
    UIConnectError error;
    // Cancel leaves the login fields as the user left them, so that Login enters again; the
    // error view's way back ends a stay, and a password the login does not remember goes.
    struct Way { std::function<void()> goBack; QString passwordLeft; };
    const Way ways[] = {
        {[&] { emit password.btnCancel()->clicked(); }, QStringLiteral("typed before")},
        {[&] { password.cancel(); }, QStringLiteral("typed before")},
        {[&] { emit error.loginButton()->clicked(); }, QString()},
    };
    for (const auto &[goBack, passwordLeft] : ways) {
        login->loginEnabled(false);
        model->setLoadRoomDataFlag(true);
        model->setRed5ConnectError(QStringLiteral("dissolved"));
        model->setRed5ConnectNotice(true);
        model->setReconnectFlag(true);
        password.tiRoomPassword()->setText(QStringLiteral("refused"));
        login->tiPassword()->setText(QStringLiteral("typed before"));
        RootViewStack::show(nullptr, int(QvliveModelLocator::STATE_VIEW_ROOMPASSWORD()));
        goBack();
        EXPECT_EQ(login->tiPassword()->text(), passwordLeft);
        EXPECT_EQ(RootViewStack::lastRequested(), int(QvliveModelLocator::STATE_VIEW_LOGIN()));
        EXPECT_TRUE(buttonsEnabled());
        // Nothing of the ended stay reconnects by itself, and the next room password is typed anew.
        EXPECT_FALSE(model->reconnectFlag());
        EXPECT_EQ(password.tiRoomPassword()->text(), QString());
        EXPECT_FALSE(model->loadRoomDataFlag());
        EXPECT_EQ(model->red5ConnectError(), QString());
        EXPECT_FALSE(model->red5ConnectNotice());
    }

    // A remembered login keeps its password in the field.
    login->cbRememberLogin()->setChecked(true);
    login->tiPassword()->setText(QStringLiteral("remembered"));
    error.backToLogin();
    EXPECT_EQ(login->tiPassword()->text(), QStringLiteral("remembered"));

    server.hold("checkRoomPassword");
    password.tiRoomPassword()->setText(QStringLiteral("open sesame"));
    password.checkRoomPassword();
    ASSERT_TRUE(waitForRequests("checkRoomPassword", 1));
    password.cancel();
    EXPECT_TRUE(password.btnConfirm()->isEnabled());
    server.release("checkRoomPassword", WebAppServer::ok());
    testsupport::nothingHappensFor(150);
    EXPECT_EQ(connects, 0);
}

TEST_F(EntryTest, RoomPasswordViewFollowsTheLanguage)
{
    UIRoomPassword view;
    EXPECT_EQ(view.ssLabel()->text(), QStringLiteral("<UIRoomPassword_Title>"));
    loadLanguage(QStringLiteral("fr"));
    Lang::getInstance()->changeLan(QStringLiteral("fr"));
    EXPECT_EQ(view.ssLabel()->text(), QStringLiteral("<fr:UIRoomPassword_Title>"));
    EXPECT_EQ(view.btnConfirm()->text(), QStringLiteral("<fr:Public_Confirm>"));
    EXPECT_EQ(view.btnCancel()->text(), QStringLiteral("<fr:Public_Cancel>"));
}

TEST_F(EntryTest, ConnectionErrorShowsTheReasonOrAGeneralOne)
{
    UIConnectError view;
    view.init();
    EXPECT_EQ(model->uiConnectError(), &view);
    EXPECT_EQ(view.reasonLine()->text(), QStringLiteral("<UIConnectError_Disconnected>"));
    model->setRed5ConnectError(QStringLiteral("<b>room full</b>"));
    EXPECT_EQ(view.reasonLine()->text(), QStringLiteral("<b>room full</b>"));
    EXPECT_EQ(view.reasonLine()->textFormat(), Qt::PlainText);
    // Only a user who was in the room has left it.
    EXPECT_EQ(view.closingLine()->text(), QStringLiteral("<UIConnectError_NotEntered>"));
    model->setLoadRoomDataFlag(true);
    EXPECT_EQ(view.closingLine()->text(), QStringLiteral("<UIConnectError_ExitSystem>"));
    // The room's own word shows the notice's icon, a broken connection the network's.
    const auto showsIcon = [&](const AssetImage &image) {
        return view.icon()->pixmap().toImage() == image.pixmap().toImage();
    };
    EXPECT_TRUE(showsIcon(AssetCatalogue::views_connectErrorIco));
    model->setRed5ConnectNotice(true);
    EXPECT_TRUE(showsIcon(IcoTool::ICO_INFO_ALERT()));
    model->setCurrentPlatform(QStringLiteral("3"));
    EXPECT_FALSE(view.buttonRow()->isVisibleTo(&view));
    model->setCurrentPlatform(QStringLiteral("0"));
    EXPECT_TRUE(view.buttonRow()->isVisibleTo(&view));

    // The button closes the hosting page; without one, it ends the program.
    QStringList pageCalls;
    bool inPage = true;
    int exits = 0;
    ModelNeighbours::pageCall = [&](const QString &function, const QString &) {
        pageCalls << function;
        return inPage;
    };
    ModelNeighbours::exitClient = [&] { ++exits; };
    emit view.closeButton()->clicked();
    EXPECT_EQ(pageCalls, QStringList{QStringLiteral("closePage")});
    EXPECT_EQ(exits, 0);
    inPage = false;
    emit view.closeButton()->clicked();
    EXPECT_EQ(pageCalls.size(), 2);
    EXPECT_EQ(exits, 1);

    config.insert(QStringLiteral("hideClosePage"), QStringLiteral("1"));
    UIConnectError hidden;
    EXPECT_TRUE(hidden.buttonRow()->isVisibleTo(&hidden));
    EXPECT_FALSE(hidden.closeButton()->isVisibleTo(&hidden));
}

// The password box, its field and the error page's reason wear the sheet's classes and nothing over them: a changed class
// shows at once.
TEST_F(EntryTest, ThePasswordBoxColoursComeFromTheStyleSheetsClasses)
{
    const QString before = qApp->styleSheet();
    qApp->setStyleSheet(AppStyleSheet::qtStyleSheet()
                        + QStringLiteral("*[styleClass~=\"whiteBorderBox\"] { border: 1px solid #FF0000; }"
                                         "*[styleClass~=\"wbcBox\"] { background-color: #00FF00; }"
                                         "*[styleClass~=\"plainText\"] { color: #0000FF; }"));
    UIRoomPassword password;
    password.resize(800, 500);
    password.show();
    QWidget *field = password.tiRoomPassword()->parentWidget();
    QWidget *box = password.findChild<QWidget *>(QStringLiteral("pwdBox"));
    ASSERT_TRUE(box);
    EXPECT_EQ(field->grab().toImage().pixelColor(0, 10), QColor(Qt::red));
    EXPECT_EQ(box->grab().toImage().pixelColor(box->width() / 2, box->height() - 3), QColor(Qt::green));
    UIConnectError error;
    error.reasonLine()->ensurePolished();
    EXPECT_EQ(error.reasonLine()->palette().color(QPalette::WindowText), QColor(Qt::blue));
    qApp->setStyleSheet(before);
}

TEST_F(EntryTest, PasswordAndErrorViewPictures)
{
    if (!AppStyleSheet::isRegistered())
        AppStyleSheet::registerOnce(*qApp);
    Lang::getInstance()->clearForTesting();
    UIRoomPassword password;
    password.resize(800, 500);
    password.tiRoomPassword()->setText(QStringLiteral("secret"));
    password.show();
    UIConnectError error;
    error.resize(800, 500);
    error.show();
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        EXPECT_TRUE(testsupport::savePicture(&password, QStringLiteral("UIRoomPassword-") + language));
        // A room that refused the entry, and a dissolved room the user was in.
        model->setLoadRoomDataFlag(false);
        model->setRed5ConnectNotice(true);
        model->setRed5ConnectError(text(QStringLiteral("ConnectCommand_ErrorRoomLocked")));
        EXPECT_TRUE(testsupport::savePicture(&error, QStringLiteral("UIConnectError-locked-") + language));
        model->setLoadRoomDataFlag(true);
        const bool english = language == QLatin1String("en_US");
        model->setRed5ConnectError(text(QStringLiteral("DissolveHandlerCommand_RoomDissolved")) + QLatin1Char('\n')
                                   + (english ? QStringLiteral("The class is over.") : QString::fromUtf8("下课了。")));
        EXPECT_TRUE(testsupport::savePicture(&error, QStringLiteral("UIConnectError-dissolved-") + language));
        // A long message takes more lines, all of them whole.
        model->setRed5ConnectError(text(QStringLiteral("DissolveHandlerCommand_RoomDissolved")) + QLatin1Char('\n')
                                   + (english ? QStringLiteral("The class is over for today. Read the second chapter and bring your questions on Monday; the room opens at nine.")
                                              : QString::fromUtf8("今天的课结束了。请阅读第二章，星期一带着问题来；教室九点开门。谢谢大家。")));
        EXPECT_TRUE(testsupport::savePicture(&error, QStringLiteral("UIConnectError-dissolved-long-") + language));
        EXPECT_GE(error.reasonLine()->height(), error.reasonLine()->heightForWidth(error.reasonLine()->width()));
        EXPECT_LE(error.closingLine()->mapTo(&error, QPoint(0, error.closingLine()->height())).y(),
                  error.buttonRow()->mapTo(&error, QPoint(0, 0)).y());
        // A refused entry into a dissolved room.
        model->setLoadRoomDataFlag(false);
        model->setRed5ConnectError(text(QStringLiteral("ConnectCommand_ErrorRoomDissolved")));
        EXPECT_TRUE(testsupport::savePicture(&error, QStringLiteral("UIConnectError-dissolved-refused-") + language));
        model->setRed5ConnectNotice(false);
        model->setRed5ConnectError(QString());
        EXPECT_TRUE(testsupport::savePicture(&error, QStringLiteral("UIConnectError-lost-") + language));
    }
}
