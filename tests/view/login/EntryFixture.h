#pragma once

// A fresh room model with the web application of WebAppServer, language texts that name their
// keys, a configuration of the test's own, a store folder and a keyring of its own, a fake clock,
// and the initializing and login views created as start-up creates them.

#include "WebAppServer.h"

#include "support/ServicesFixture.h"

#include "app/Lang.h"
#include <QLabel>
#include "common/UIButton.h"
#include "framework/BaseModelLocator.h"
#include "model/QvliveModelLocator.h"
#include "platform/device/Clock.h"
#include "platform/device/CredentialStore.h"
#include "platform/device/FakeClock.h"
#include "platform/device/MemoryCredentialStore.h"
#include "platform/events/EventDispatcher.h"
#include "platform/store/LocalStore.h"
#include "support/WaitUntil.h"
#include "view/login/UIInitialize.h"
#include "view/login/UILogin.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

class EntryTest : public ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // The policy file of the tests' made-up file servers is not fetched ahead: a host lookup
        // still running when the process exits crashes Qt's lookup thread after a passed test.
        ModelNeighbours::prefetch = [](const QUrl &) {};
        model->setHttpUrl(server.url());
        model->setActionName(QStringLiteral("action"));
        model->setCurrentLang(QStringLiteral("en"));
        loadLanguage();
        config = {{QStringLiteral("domain"), QStringLiteral("school.example")},
                  {QStringLiteral("kickTime"), QStringLiteral("10")},
                  {QStringLiteral("http_servlet"), QStringLiteral("http://config/servlet")},
                  {QStringLiteral("http_room"), QStringLiteral("http://config/room")},
                  {QStringLiteral("http_reg"), QStringLiteral("http://config/register")}};
        platform::events::EventDispatcher::instance().addEventListener(
            QStringLiteral("connectP2PEvent"), [this](const platform::events::EventPtr &) { ++connects; }, 0,
            &listenerContext);
        platform::events::EventDispatcher::instance().addEventListener(
            QStringLiteral("connectPublishVideoEvent"), [this](const platform::events::EventPtr &) { ++connects; }, 0,
            &listenerContext);
    }

    void TearDown() override
    {
        login.reset();
        entry.reset();
        ServicesTest::TearDown();
    }

    // Every text is "<key>" or "<key:{0}>", so a test reads which key was shown with what.
    static void loadLanguage(const QString &code = QStringLiteral("en"))
    {
        const QStringList keys = {
            "UIInitialize_LoadError", "UIInitialize_LoadingResources", "UILogin_Title", "UILogin_RoomID",
            "UILogin_Account", "UILogin_Password", "UILogin_Lang", "UILogin_UserRegister", "UILogin_RememberLogin",
            "UILogin_AutomaticLogin", "UILogin_UserLogin", "UILogin_VisitorLogin", "UILogin_RoomIDNotEmpty",
            "UILogin_AccountNotEmpty", "UILogin_PasswordNotEmpty", "UILogin_PasswordNotRemembered", "Public_RequestFails",
            "Public_Confirm", "UIRoomPassword_Title", "UIRoomPassword_RoomPassword", "UIConnectError_ExitSystem",
            "UIConnectError_ClosePage", "UIConnectError_Disconnected", "UIConnectError_NotEntered",
            "UIConnectError_BackToLogin", "Public_Cancel", "Public_Version",
            "Public_ConnectingVideoServer"};
        const QStringList withArgument = {"UIInitialize_LimitMobileLogin", "UIInitialize_KickedOut",
                                          "UIInitialize_Minute", "UIInitialize_Second"};
        QString xml = QStringLiteral("<lang value=\"%1\">").arg(code);
        for (const QString &key : keys)
            xml += QStringLiteral("<node key=\"%1\" value=\"&lt;%2%1&gt;\"/>").arg(key, code == "en" ? "" : code + ":");
        for (const QString &key : withArgument)
            xml += QStringLiteral("<node key=\"%1\" value=\"&lt;%1:{0}&gt;\"/>").arg(key);
        xml += QStringLiteral("</lang>");
        if (code == QLatin1String("en"))
            Lang::getInstance()->clearForTesting();
        ASSERT_TRUE(Lang::getInstance()->addLang(xml.toUtf8()));
        Lang::getInstance()->init(QStringLiteral("en"));
    }

    // Start-up: the initializing view, then the login view, each with its creation complete.
    void startViews()
    {
        entry = std::make_unique<UIInitialize>();
        entry->init();
        login = std::make_unique<UILogin>();
        login->resize(900, 600);
        login->init();
    }

    QString alertText() const { return UIAlert::win() && UIAlert::isShowing() ? UIAlert::win()->message()->text() : QString(); }

    bool buttonsEnabled() const
    {
        return login->userLogin()->e() && login->visitorLogin()->e() && login->userLogin2()->e()
               && login->visitorLogin2()->e();
    }

    // Waits until `action` has been asked `count` times in all.
    bool waitForRequests(const QString &action, int count)
    {
        return testsupport::waitUntil([&] { return server.requests(action).size() >= count; });
    }

    static QByteArray roomReply(const QByteArray &id, const QByteArray &fields = {})
    {
        return WebAppServer::ok("<room><id>" + id + "</id><roomName>Room " + id + "</roomName>" + fields + "</room>");
    }
    static QByteArray userReply(const QByteArray &type = "isUser")
    {
        return WebAppServer::ok("<user><id>u7</id><account>ann</account><name>Ann</name><userType>" + type
                                + "</userType></user>");
    }

    platform::device::MemoryCredentialStore keyring;
    platform::device::CredentialStoreScope keyringScope{&keyring};
    WebAppServer server;
    std::unique_ptr<UIInitialize> entry;
    std::unique_ptr<UILogin> login;
    int connects = 0;
};
