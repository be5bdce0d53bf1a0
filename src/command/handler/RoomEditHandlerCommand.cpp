#include "command/handler/RoomEditHandlerCommand.h"

#include "event/BaseRed5Event.h"
#include "event/EditRoomEvent.h"
#include "model/QvliveModelLocator.h"
#include "vo/Room.h"

namespace {

// The room field each notification sets, and where its value is: the field of that name in
// the record, or for a room edit the field named by `editType` with the text of `editData`.
struct RoomEdit {
    const char *type;
    const char *valueField;
};

const RoomEdit kRoomEdits[] = {
    {"sysLockEvent", "sysLock"},
    {"monitorEvent", "monitoringFlag"},
};

const QStringList &editableRoomFields()
{
    static const QStringList fields{QStringLiteral("approvalChatFlag"), QStringLiteral("onlyToAdminChatFlag"),
                                    QStringLiteral("roomName")};
    return fields;
}

} // namespace

void RoomEditHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value data = record(event);
    const auto room = m_model->currentRoom();
    if (!room || !fromManager(event))
        return;
    const QString type = event->type();
    if (type == BaseRed5Event::handlerType(EditRoomEvent::EDIT_ROOM_EVENT)) {
        const QString field = text(data, QStringLiteral("editType"));
        if (!editableRoomFields().contains(field))
            return;
        const QString value = text(data, QStringLiteral("editData"));
        if (field == QLatin1String("roomName"))
            room->setRoomName(value);
        else
            room->setPropertyValue(field, platform::Value(value).toNumber());
        return;
    }
    for (const RoomEdit &edit : kRoomEdits)
        if (type == BaseRed5Event::handlerType(QString::fromLatin1(edit.type)))
            room->setPropertyValue(QString::fromLatin1(edit.valueField), number(data, QString::fromLatin1(edit.valueField)));
}
