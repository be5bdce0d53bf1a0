/*
 * Empties both grids and stops the own camera, takes over the server's video users, and then gives
 * the new layout to the one grid that the room mode uses. The layout is stored in a different
 * field for the stage and for the wall, and in any other mode it is dropped. Publishing again is
 * asked for here only outside the two grid modes.
 */
#include "command/handler/ChangeLayoutHandlerCommand.h"

#include "command/handler/HandlerViews.h"
#include "model/QvliveModelLocator.h"
#include "video/UIVideoWin.h"
#include "video/layout/UIVideoLayoutArea.h"
#include "video/layout/UIVideosLayoutArea.h"
#include "vo/Room.h"
#include "vo/User.h"

void ChangeLayoutHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value data = record(event);
    const auto room = m_model->currentRoom();
    if (!room || !fromManager(event))
        return;
    const QString layout = text(data, QStringLiteral("layout"));
    UIVideoWin::close();
    UIVideoLayoutArea *stage = HandlerViews::stage();
    UIVideosLayoutArea *wall = HandlerViews::wall();
    if (stage)
        stage->removeAllVideoUser();
    if (wall)
        wall->removeAllVideosUser();
    stopOwnCamera();
    if (const auto self = m_model->currentUser()) {
        self->setVideoFlag(0);
        self->setOnMic(0);
    }
    m_model->setVideoList(listOf(data.get(QStringLiteral("users"))));

    const double mode = room->roomMode();
    // The layout calls take no argument, so the room record is written first. With ROOM_MODE_2,
    // for example, the videos layout changes and the stage's room layout keeps its old value.
    if (mode == QvliveModelLocator::ROOM_MODE_1()) {
        room->setRoomLayout(layout);
        if (stage)
            stage->changeVideoLayout();
    } else if (mode == QvliveModelLocator::ROOM_MODE_2()) {
        room->setVideosLayout(layout);
        if (wall)
            wall->changeVideosLayout();
    }
    m_model->refreshGridUserList(true, true);

    // In teaching mode no grid brings the own camera back: the presenter or the speaker
    // publishes again.
    if (mode != QvliveModelLocator::ROOM_MODE_1() && mode != QvliveModelLocator::ROOM_MODE_2()
        && m_model->checkNeedPublishMySelf())
        publishOwnCamera();
}
