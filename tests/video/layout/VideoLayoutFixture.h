#pragma once

#include "app/Lang.h"
#include "event/ActionEvent.h"
#include "model/QvliveModelLocator.h"
#include "platform/device/FakeClock.h"
#include "platform/events/EventDispatcher.h"
#include "platform/store/LocalStore.h"
#include "video/UIVideoListItem.h"
#include "video/UIVideoWin.h"
#include "vo/FieldSource.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A fresh room model in discussion mode with a signed-in participant "7", on a fake clock, and a
// record of the classroom events the views dispatch.
class VideoLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::store::LocalStore::setDefaultFolder(m_dir.path());
        BaseModelLocator::destroyInstanceForTesting();
        QvliveModelLocator::destroyInstanceForTesting();
        model = QvliveModelLocator::getInstance();
        // Each text is its key, so a test sees which text a control shows.
        QByteArray texts = "<lang value='test'>";
        for (const char *key : {"UIUserListItem_DoubleClickJoinDiscuss", "UIUserListItem_CloseVideo",
                                "UIUserListItem_OpenVideo", "UIRoom_OverVideoUser", "UIVideos_OverVideos",
                                "PollingHandlerCommand_Polling", "UIRoom_VideosLayout1", "UIRoom_VideosLayout2",
                                "UIRoom_VideosLayout4", "UIRoom_VideosLayout6", "UIRoom_VideosLayout8",
                                "UIRoom_VideosLayout9", "UIRoom_VideosLayout12", "UIRoom_VideosLayout15",
                                "UIRoom_VideosLayout16", "UIRoom_VideosLayout25"})
            texts += QByteArray("<node key='") + key + "' value='" + key + "'/>";
        Lang::getInstance()->clearForTesting();
        Lang::getInstance()->addLang(texts + "</lang>");
        room = std::make_shared<Room>();
        room->setRoomMode(1);
        model->setCurrentRoom(room);
        self = makeUser("7", "Me");
        model->setCurrentUser(self);
        for (const QString &type : {QStringLiteral("remoteSettingEvent"), QStringLiteral("changeLayoutEvent"),
                                    QStringLiteral("changeVideosLayoutEvent"), QStringLiteral("changeModeEvent")})
            m_listeners << platform::events::EventDispatcher::instance().addEventListener(
                type, [this](const platform::events::EventPtr &event) { sent << event; });
    }
    void TearDown() override
    {
        for (auto id : m_listeners)
            platform::events::EventDispatcher::instance().removeEventListener(id);
        delete UIVideoWin::win();
        Lang::getInstance()->clearForTesting();
        QvliveModelLocator::destroyInstanceForTesting();
        BaseModelLocator::destroyInstanceForTesting();
        platform::store::LocalStore::setDefaultFolder(QString());
    }

    static qvlive::UserPtr makeUser(const QString &id, const QString &name, double videoIndex = 0,
                                    const QString &pollingTime = QStringLiteral("0"))
    {
        auto user = std::make_shared<User>();
        user->setId(id);
        user->setName(name);
        user->setUserType(QStringLiteral("isUser"));
        user->setVideoIndex(videoIndex);
        user->setPollingTime(pollingTime);
        return user;
    }
    static platform::Value entry(const QString &id, double videoIndex, const QString &pollingTime = QStringLiteral("0"))
    {
        return makeUser(id, QStringLiteral("User ") + id, videoIndex, pollingTime)->toEventValue();
    }
    // A field of the last dispatched event's wire record.
    QString sentField(const QString &name) const
    {
        const auto event = sent.isEmpty() ? nullptr : std::dynamic_pointer_cast<ActionEvent>(sent.last());
        return event ? FieldSource::toText(event->toWire().get(name)) : QString();
    }

    platform::device::FakeClock clock;
    platform::device::ClockScope clockScope{&clock};
    QTemporaryDir m_dir;
    QvliveModelLocator *model = nullptr;
    std::shared_ptr<Room> room;
    qvlive::UserPtr self;
    QList<platform::events::EventPtr> sent;
    QList<platform::events::EventDispatcher::ListenerId> m_listeners;
};
