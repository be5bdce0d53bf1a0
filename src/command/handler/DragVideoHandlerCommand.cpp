#include "command/handler/DragVideoHandlerCommand.h"

#include "command/handler/HandlerViews.h"
#include "video/layout/VideoLayoutArea.h"
#include "vo/Room.h"
#include "vo/User.h"

void DragVideoHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value data = record(event);
    const QList<platform::Value> moved{data.get(QStringLiteral("dragUser")), data.get(QStringLiteral("targetUser"))};
    VideoLayoutArea *area = HandlerViews::areaOfMode();
    if (!area)
        return;
    // Both leave their cells before either is placed again, so two videos that swap cells do
    // not overwrite each other.
    for (const platform::Value &user : moved)
        if (isPresent(user))
            area->removeUser(idOf(user));
    for (const platform::Value &user : moved)
        if (isPresent(user))
            area->addUser(User::parseObject(FieldSource(user))->toEventValue());
}
