#pragma once

// The room logic with the views its handlers drive: the room view with a publisher that counts
// its calls, the right-hand panel, the stage and the wall, device lists of the test's own, and
// language texts that name their key ("<Key>" followed by the first value).

#include "command/handler/HandlerTestSupport.h"

#include "model/QvliveListSorts.h"
#include "platform/media/MediaDevices.h"
#include "support/CountingPublisher.h"
#include "support/TestDevices.h"
#include "video/UIVideoListItem.h"
#include "video/layout/UIVideoLayoutArea.h"
#include "video/layout/UIVideosLayoutArea.h"
#include "video/layout/VideoLayoutGrid.h"
#include "view/right/UIRight.h"
#include "view/room/UIRoom.h"

// The identifiers an area's shown layout holds, by cell number.
inline QMap<int, QString> shownIds(const VideoLayoutArea &area)
{
    QMap<int, QString> ids;
    const VideoLayoutGrid *grid = area.selectedLayout();
    for (int n = 1; grid && n <= grid->NUM(); ++n)
        if (const UIVideoListItem *cell = grid->getUIVideoListItem(n); cell && !cell->isEmpty())
            ids.insert(n, cell->userId());
    return ids;
}

// The record a cell of an area's shown layout holds; null for an empty or missing cell.
inline qvlive::UserPtr cellRecord(const VideoLayoutArea &area, int n)
{
    const VideoLayoutGrid *grid = area.selectedLayout();
    const UIVideoListItem *cell = grid ? grid->getUIVideoListItem(n) : nullptr;
    return cell ? cell->user() : nullptr;
}

class RoomViewsTest : public RoomLogicTest
{
protected:
    void SetUp() override
    {
        RoomLogicTest::SetUp();
        loadKeys();
        model->userList()->setSort(QvliveListSorts::userList());
    }

    void TearDown() override
    {
        stage.reset();
        wall.reset();
        right.reset();
        roomView.reset();
        RoomLogicTest::TearDown();
    }

    static void loadKeys()
    {
        const QStringList keys = {
            "Public_System", "Public_ServerTitle", "Public_AdminTitle", "Public_ManagerTitle", "Public_UserTitle",
            "Public_SuffixVisitor", "QueueMicHandlerCommand_ApplySpeech", "OnMicHandlerCommand_Speaking",
            "UIUserListItem_OnlyTrainAllowPrecedence", "UIUserListItem_SureStopSpeech", "UIUserListItem_YouHoldOnDiscuss",
            "UIUserListItem_YouHoldDownDiscuss", "UIUserListItem_YouBanManage", "UIUserListItem_YouAllowManage",
            "UIUserListWin_OverMaxVideos", "UIUsersListWin_OverMaxVideos",
            "ControlVideoHandlerCommand_OpenHandwriteVideo", "ControlVideoHandlerCommand_CancelHandwriteVideo",
            "ControlVideoHandlerCommand_OpenShareScreenVideo", "ControlVideoHandlerCommand_CancelShareScreenVideo",
            "LimitMessageHandlerCommand_YouBanAllMessage", "LimitMessageHandlerCommand_YouAllowAllMessage",
            "LimitMessageHandlerCommand_BanAllMessage", "LimitMessageHandlerCommand_AllowAllMessage",
            "LimitMessageHandlerCommand_YouBanMessage", "LimitMessageHandlerCommand_YouAllowMessage",
            "LimitDeviceHandlerCommand_YouBanAllVideo", "LimitDeviceHandlerCommand_YouAllowAllVideo",
            "LimitDeviceHandlerCommand_BanAllVideo", "LimitDeviceHandlerCommand_AllowAllVideo",
            "LimitDeviceHandlerCommand_YouBanAllAudio", "LimitDeviceHandlerCommand_YouAllowAllAudio",
            "LimitDeviceHandlerCommand_BanAllAudio", "LimitDeviceHandlerCommand_AllowAllAudio",
            "LimitManageHandlerCommand_YouBanManage", "LimitManageHandlerCommand_YouAllowManage",
            "ForbidPrivateChatHandlerCommand_ForbidPrivateChat", "ForbidPrivateChatHandlerCommand_AllowPrivateChat",
            "UISettingWin_SystemDefaultMicrophone", "UISettingWin_ShareScreenCamera", "UISettingWin_HandwriteCamera",
            "RemoteSettingHandlerCommand_AskOpenCamera", "RemoteSettingHandlerCommand_AskOpenMicrophone"};
        loadTexts(textEntries(keys, QStringLiteral("&lt;%1&gt;{0}")));
    }

    // The room view and the right-hand panel hold a chat of their own; the tests read the
    // fixture's.
    void withRoomView()
    {
        roomView = std::make_unique<UIRoom>();
        model->setUiMessage(chat.get());
    }
    void withRight()
    {
        right = std::make_unique<UIRight>();
        model->setUiMessage(chat.get());
    }
    // A room that names no stage layout gets the six cells the model counts for it.
    void withStage()
    {
        if (room->roomLayout().isEmpty())
            room->setRoomLayout(QStringLiteral("6"));
        stage = std::make_unique<UIVideoLayoutArea>();
    }
    void withWall() { wall = std::make_unique<UIVideosLayoutArea>(); }

    void setUsers(const QList<platform::Value> &users) { model->userList()->setItems(users); }

    // The listed entry of that user (undefined when none).
    platform::Value listed(const QString &id) const
    {
        for (const platform::Value &entry : model->userList()->items())
            if (entry.get(QStringLiteral("id")).toString() == id)
                return entry;
        return {};
    }

    static qvlive::UserPtr userOf(const platform::Value &entry) { return User::parseObject(FieldSource(entry)); }

    // The last chat line's text.
    QString lastLine() const
    {
        const QStringList lines = chatLines();
        return lines.isEmpty() ? QString() : lines.last();
    }

    TestDevices devices;
    CountingPublisher publisher;
    std::unique_ptr<UIRoom> roomView;
    std::unique_ptr<UIRight> right;
    std::unique_ptr<UIVideoLayoutArea> stage;
    std::unique_ptr<UIVideosLayoutArea> wall;
};
