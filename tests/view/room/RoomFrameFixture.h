#pragma once

// ServicesTest's fresh room model with a signed-in user and a room, language texts that name their
// keys, a configuration of the test's own, the chat panel, the web application of WebAppServer,
// and the events the room frame dispatches recorded by type.

#include "WebAppServer.h"

#include "support/ServicesFixture.h"

#include "app/Lang.h"
#include "common/PopUpManager.h"
#include "platform/events/EventDispatcher.h"
#include "support/WaitUntil.h"
#include "view/message/UIMessage.h"
#include "view/room/UIRoom.h"
#include "vo/FieldSource.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <gtest/gtest.h>

#include <memory>

class RoomFrameTest : public ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        model->setHttpUrl(server.url());
        model->setActionName(QStringLiteral("action"));
        model->setRoomWidth(1000);
        model->setRoomHeight(700);
        model->setRoomMainHeight(700 - 66);
        room = std::make_shared<Room>();
        room->setId(QStringLiteral("5"));
        room->setRoomName(QStringLiteral("Physics"));
        room->setNote(QStringLiteral("Lesson starts at nine"));
        model->setCurrentRoom(room);
        self = std::make_shared<User>();
        self->setId(QStringLiteral("u1"));
        self->setName(QStringLiteral("Ann"));
        self->setUserType(QStringLiteral("isUser"));
        model->setCurrentUser(self);
        loadTexts(textEntries({"UIRoom_ConnectedVideoServer", "UIMessage_BanWordChat", "UIRoom_Whiteboard",
                               "UIRoom_Desktop", "UIRoom_Handwrite", "UIRoom_Multimedia", "UIRoom_App",
                               "UIRoom_WhiteboardTip", "UIRoom_DesktopTip", "UIRoom_HandwriteTip", "UIRoom_MultimediaTip",
                               "Public_AdaptiveWidth", "Public_AdaptiveSize", "Public_OriginalSize", "UIRoom_Vote",
                               "UIRoom_Rollcall", "UIRoom_Polling", "UIVoteWin_NotVote", "UIRoom_Welcome",
                               "UIRoom_Come", "UIRoom_ClickEdit", "Public_Save", "Public_UserTitle",
                               "Public_ServerTitle", "Public_ManagerTitle", "Public_AdminTitle", "Public_System"})
                  + QStringLiteral("<node key=\"UIShareScreen_WhoSharing\" value=\"{0} shares\"/>"));
        Lang::getInstance()->init(QStringLiteral("en"));
        chat = std::make_unique<UIMessage>();
        for (const char *type : {"synchOperateEvent", "synchEvent", "pollingEvent", "queueMicEvent", "onMicDownEvent"})
            platform::events::EventDispatcher::instance().addEventListener(
                QString::fromLatin1(type),
                [this, type](const platform::events::EventPtr &event) { sent[QString::fromLatin1(type)] << event; }, 0,
                &listenerContext);
    }

    void TearDown() override
    {
        view.reset();
        chat.reset();
        if (QWidget *menu = model->uiAppMenu())
            delete menu;
        if (QWidget *menu = model->uiHSoundMenu())
            delete menu;
        ServicesTest::TearDown();
    }

    // The room view with its creation complete, laid out at the room's size.
    void makeView()
    {
        view = std::make_unique<UIRoom>();
        // The room's right-hand panel holds a chat of its own; the tests read the fixture's.
        model->setUiMessage(chat.get());
        view->resize(int(model->roomWidth()), int(model->roomHeight()));
        view->show();
        QCoreApplication::processEvents();      // the views' creation complete
        view->init();
    }

    // What the room-data handler does once the room's data is applied.
    void roomDataArrives()
    {
        model->setLoadRoomDataFlag(true);
        if (model->initRoomFlag())
            if (auto *roomView = qobject_cast<UIRoom *>(model->uiRoom().data()))
                roomView->reInit();
    }

    int sentCount(const char *type) const { return int(sent.value(QString::fromLatin1(type)).size()); }

    // A polling candidate, who is in the room (the user list) unless she has left.
    void addCandidate(const platform::Value &user)
    {
        model->tmpPollingList()->append(user);
        const QString id = FieldSource::toText(user.get(QStringLiteral("id")));
        if (QvliveModelLocator::listIndexOf(model->userList(), id) < 0)
            model->userList()->append(user);
    }

    WebAppServer server;
    std::shared_ptr<Room> room;
    std::shared_ptr<User> self;
    std::unique_ptr<UIMessage> chat;
    std::unique_ptr<UIRoom> view;
    QHash<QString, QList<platform::events::EventPtr>> sent;
};
