#pragma once

#include "framework/LocalVideoPublisher.h"
#include "model/QvliveModelLocator.h"
#include "video/layout/UIVideoLayoutArea.h"
#include "video/layout/UIVideosLayoutArea.h"
#include "view/right/UIRight.h"
#include "view/room/UIRoom.h"
#include "vo/Room.h"

// The views a handler drives, through the room model's references: each is null while its
// view does not exist, and every use tests it first.
namespace HandlerViews {

inline UIRoom *room()
{
    return qobject_cast<UIRoom *>(QvliveModelLocator::getInstance()->uiRoom().data());
}

inline UIRight *right()
{
    return qobject_cast<UIRight *>(QvliveModelLocator::getInstance()->uiRight().data());
}

inline UIVideoLayoutArea *stage()
{
    return qobject_cast<UIVideoLayoutArea *>(QvliveModelLocator::getInstance()->uiVideoLayoutArea().data());
}

inline UIVideosLayoutArea *wall()
{
    return qobject_cast<UIVideosLayoutArea *>(QvliveModelLocator::getInstance()->uiVideosLayoutArea().data());
}

// The area of the room's mode: the stage in discussion mode, the wall in wall mode, else null.
inline VideoLayoutArea *areaOfMode()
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

// The room view's local publisher; null without the room view or without a publisher.
inline LocalVideoPublisher *localVideo()
{
    UIRoom *view = room();
    return view ? view->localVideo() : nullptr;
}

} // namespace HandlerViews
