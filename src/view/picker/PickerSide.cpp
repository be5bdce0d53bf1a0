/*
 * Holds the two constant descriptions that make one picker serve either the stage or the video
 * wall. Each bundles text keys, row settings and functions that take the model as an argument, so
 * the tables keep no room state and each call reads the current layout.
 */
#include "view/picker/PickerSide.h"

#include "model/VideoAreaView.h"
#include "model/ViewRoles.h"
#include "vo/Room.h"

namespace {

QString roomLayout(const QvliveModelLocator &model)
{
    const auto room = model.currentRoom();
    // Without a room the layout is an empty text.
    return room ? room->roomLayout() : QString();
}

QString videosLayout(const QvliveModelLocator &model)
{
    const auto room = model.currentRoom();
    return room ? room->videosLayout() : QString();
}

// A participant put into a cell by a picker has his audio limited unless he presents.
const QString kLimitAudio = QStringLiteral("1");

} // namespace

const PickerSide &PickerSide::stage()
{
    // The values are matched to PickerSide's fields by position, so a field added or moved there
    // needs the same change in both tables. The lambdas must capture nothing, or they would not
    // convert to function pointers.
    static const PickerSide side{
        QStringLiteral("UIRoom_Invite"),
        QStringLiteral("UIUserListWin_RoadVideo"),
        QStringLiteral("UIUserListWin_OverMaxVideos"),
        QStringLiteral("UIUserListWin_NotDiscussMode"),
        QStringLiteral("UIUserListItem_HoldOnDiscuss"),
        QStringLiteral("userWinItem_"),
        0,
        Qt::AlignLeft,
        true,
        roomLayout,
        [](const QvliveModelLocator &model) { return model.getLayoutNum(); },
        [](const QvliveModelLocator &model) { return QString::number(model.getLayoutNum()); },
        [](const QvliveModelLocator &model) -> const VideoAreaView * {
            return viewRole<VideoAreaView>(model.uiVideoLayoutArea());
        },
        [](QvliveModelLocator &model, const QString &id) { return model.hugUpVideoHandle(id, kLimitAudio); },
        [](QvliveModelLocator &model, const QString &id, const QString &name) { model.hugDownVideoHandle(id, name); },
    };
    return side;
}

const PickerSide &PickerSide::wall()
{
    // Here the layout text itself gives the capacity: "9" means nine cells, and the same text is
    // shown in the refusal. The stage asks the model for its number instead.
    static const PickerSide side{
        QStringLiteral("UIVideos_Invite"),
        QStringLiteral("UIUsersListWin_RoadVideo"),
        QStringLiteral("UIUsersListWin_OverMaxVideos"),
        QStringLiteral("UIUsersListWin_NotWallMode"),
        QStringLiteral("UIUserListItem_HoldUpVideos"),
        QStringLiteral("usersWinItem_"),
        6,
        Qt::AlignHCenter,
        false,
        videosLayout,
        // A layout that is no number holds nobody.
        [](const QvliveModelLocator &model) { return platform::Value(videosLayout(model)).toInt(); },
        videosLayout,
        [](const QvliveModelLocator &model) -> const VideoAreaView * {
            return viewRole<VideoAreaView>(model.uiVideosLayoutArea());
        },
        [](QvliveModelLocator &model, const QString &id) { return model.holdUpVideosHandle(id, kLimitAudio); },
        [](QvliveModelLocator &model, const QString &id, const QString &name) { model.holdDownVideosHandle(id, name); },
    };
    return side;
}
