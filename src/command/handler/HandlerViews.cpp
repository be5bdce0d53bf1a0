/*
 * Looks each view up in the room model at the moment of the call and casts it to its concrete
 * type. A reference that is empty or holds another type comes out of qobject_cast as null, so one
 * null test covers both cases. No pointer is kept here between calls, so a view that was closed or
 * created anew is seen by the next call.
 */
#include "command/handler/HandlerViews.h"

#include "framework/LocalVideoPublisher.h"
#include "model/QvliveModelLocator.h"
#include "player/PlayerWindowLayout.h"
#include "video/layout/UIVideoLayoutArea.h"
#include "video/layout/UIVideosLayoutArea.h"
#include "view/right/UIRight.h"
#include "view/room/UIRoom.h"
#include "view/whiteboard/UITabNavigator.h"
#include "vo/Room.h"

namespace HandlerViews {

UIRoom *room()
{
    return qobject_cast<UIRoom *>(QvliveModelLocator::getInstance()->uiRoom().data());
}

PlayerWindowLayout *player()
{
    return qobject_cast<PlayerWindowLayout *>(QvliveModelLocator::getInstance()->playerWindowLayout().data());
}

UIRight *right()
{
    return qobject_cast<UIRight *>(QvliveModelLocator::getInstance()->uiRight().data());
}

UIVideoLayoutArea *stage()
{
    return qobject_cast<UIVideoLayoutArea *>(QvliveModelLocator::getInstance()->uiVideoLayoutArea().data());
}

UIVideosLayoutArea *wall()
{
    return qobject_cast<UIVideosLayoutArea *>(QvliveModelLocator::getInstance()->uiVideosLayoutArea().data());
}

// The result has the common base type, so a caller can add or remove users without knowing which
// grid is shown. Null can mean no room, a mode without a grid, or a grid view that does not exist
// yet.
VideoLayoutArea *areaOfMode()
{
    const auto room = QvliveModelLocator::getInstance()->currentRoom();
    if (!room)
        return nullptr;
    if (room->roomMode() == QvliveModelLocator::ROOM_MODE_1())
        return stage();
    if (room->roomMode() == QvliveModelLocator::ROOM_MODE_2())
        return wall();
    return nullptr;
}

// Goes through the room view, so it can be null although that view exists; callers test the
// publisher itself.
LocalVideoPublisher *localVideo()
{
    UIRoom *view = room();
    return view ? view->localVideo() : nullptr;
}

UITabNavigator *workspace()
{
    return qobject_cast<UITabNavigator *>(QvliveModelLocator::getInstance()->uiTabNavigator().data());
}

// The tab number is passed on unchanged, and without the tab view the answer is null.
UIWhiteBoard *tabWhiteBoard(double tab)
{
    const UITabNavigator *tabs = workspace();
    return tabs ? tabs->tabWhiteBoard(tab) : nullptr;
}

} // namespace HandlerViews
