/*
 * Prepares a room, a signed-in user and an event recorder on top of the base fixture's model, and
 * offers helpers that build user records and list entries. Tests change the room and self members,
 * which are the same objects the model holds, so the views react as they would to real changes.
 * Dispatched events of the chosen types collect in one list, from which the last can be read back
 * field by field.
 */
#pragma once

#include "event/ActionEvent.h"
#include "support/ModelFixture.h"
#include "video/UIVideoListItem.h"
#include "video/UIVideoWin.h"
#include "view/picker/PickerOpening.h"
#include "vo/FieldSource.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <gtest/gtest.h>

// ModelTest's fresh room model in discussion mode with a signed-in participant "7", and a record of
// the classroom events the views dispatch.
class VideoLayoutTest : public ModelTest
{
protected:
    void SetUp() override
    {
        // The base comes first: everything below writes to the model it provides.
        ModelTest::SetUp();
        // The cells open the real pickers, as in the program.
        PickerOpening::install();
        // Each text is its key, so a test sees which text a control shows.
        loadTexts(textEntries({"UIUserListItem_DoubleClickJoinDiscuss", "UIUserListItem_CloseVideo",
                               "UIUserListItem_OpenVideo", "UIRoom_OverVideoUser", "UIVideos_OverVideos",
                               "PollingHandlerCommand_Polling", "UIRoom_VideosLayout1", "UIRoom_VideosLayout2",
                               "UIRoom_VideosLayout4", "UIRoom_VideosLayout6", "UIRoom_VideosLayout8",
                               "UIRoom_VideosLayout9", "UIRoom_VideosLayout12", "UIRoom_VideosLayout15",
                               "UIRoom_VideosLayout16", "UIRoom_VideosLayout25"},
                              QStringLiteral("%1")),
                  QStringLiteral("test"));
        room = std::make_shared<Room>();
        room->setRoomMode(1);
        model->setCurrentRoom(room);
        self = makeUser("7", "Me");
        model->setCurrentUser(self);
        // Only these four types are recorded; an event of another type leaves the list unchanged.
        for (const char *type : {"remoteSettingEvent", "changeLayoutEvent", "changeVideosLayoutEvent", "changeModeEvent"})
            platform::events::EventDispatcher::instance().addEventListener(
                QString::fromLatin1(type), [this](const platform::events::EventPtr &event) { sent << event; }, 0,
                &listenerContext);
    }
    void TearDown() override
    {
        // The video window is deleted before the base takes the model down. Deleting null does
        // nothing, so tests that never opened it are fine.
        delete UIVideoWin::win();
        ModelTest::TearDown();
    }

    // With the defaults the user fits no cell, as cells start at 1, and "0" makes his video a
    // fixed one rather than a polling one.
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
    // Goes through a real User, so the entry has the fields the list expects. The name comes from
    // the identifier: "a" gives "User a".
    static platform::Value entry(const QString &id, double videoIndex, const QString &pollingTime = QStringLiteral("0"))
    {
        return makeUser(id, QStringLiteral("User ") + id, videoIndex, pollingTime)->toEventValue();
    }
    // A field of the last dispatched event's wire record.
    QString sentField(const QString &name) const
    {
        const auto event = sent.isEmpty() ? nullptr : std::dynamic_pointer_cast<ActionEvent>(sent.last());
        // Empty text is also the answer when nothing was dispatched or the last event is no
        // ActionEvent, so expecting an empty field does not prove an event was sent.
        return event ? FieldSource::toText(event->toWire().get(name)) : QString();
    }

    std::shared_ptr<Room> room;
    qvlive::UserPtr self;
    // In order of dispatch, the newest last.
    QList<platform::events::EventPtr> sent;
};
