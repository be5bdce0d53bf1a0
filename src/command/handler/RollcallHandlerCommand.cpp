#include "command/handler/RollcallHandlerCommand.h"

#include "event/RollcallHandlerEvent.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "view/rollcall/UIRollcallInfoWin.h"
#include "view/rollcall/UIRollcallWin.h"
#include "vo/Room.h"
#include "vo/User.h"

void RollcallHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value data = record(event);
    const auto room = m_model->currentRoom();
    if (!room)
        return;
    const QString type = event->type();
    const QString starter = text(data, QStringLiteral("sendUserID"));
    // The sheet (its totals and its file name) is the caller's: another manager's client keeps
    // what it shows of its own last roll call.
    const auto self = m_model->currentUser();
    const bool ownRollcall = self && !starter.isEmpty() && self->id() == starter;
    if (type == RollcallHandlerEvent::SEND_ROLLCALL_HANDLEREVENT) {
        const QString starterName = text(data, QStringLiteral("sendUserName"));
        if (ownRollcall)
            m_model->setRollcallFileName(QStringLiteral(""));
        room->setRollcallID(starter);
        room->setRollcallName(starterName);
        if (self && self->userType() == QLatin1String("isUser"))
            UIRollcallWin::show(starter, data.get(QStringLiteral("countdown")).toInt());
        notice(ModelNeighbours::langs(QStringLiteral("RollcallHandlerCommand_SendSignTime"),
                                      {starterName, text(data, QStringLiteral("sendSignTime"))}));
    } else if (type == RollcallHandlerEvent::SAVE_ROLLCALL_HANDLEREVENT) {
        // A record that names no caller is taken as the own sheet's, as it always was.
        if (ownRollcall || starter.isEmpty())
            m_model->setRollcallFileName(text(data, QStringLiteral("fileName")));
        room->setRollcallID(QStringLiteral(""));
        room->setRollcallName(QStringLiteral(""));
    } else if (type == RollcallHandlerEvent::END_ROLLCALL_HANDLEREVENT) {
        UIRollcallWin::close();
        if (!room->rollcallID().isEmpty() && room->rollcallID() == starter) {
            // Only the caller's window asks for the sheet, and even while hidden: it shows the
            // totals and the sheet on its next opening.
            if (ownRollcall) {
                m_model->setRollcallTotal(data.get(QStringLiteral("rollcallTotal")).toInt());
                m_model->setRollcallSignTotal(data.get(QStringLiteral("rollcallSignTotal")).toInt());
                if (UIRollcallInfoWin::win())
                    UIRollcallInfoWin::win()->createRollcall();
            }
        } else {
            UIRollcallInfoWin::close(false);
        }
        room->setRollcallID(QStringLiteral(""));
        room->setRollcallName(QStringLiteral(""));
    }
}
