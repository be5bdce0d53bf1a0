/*
 * Takes over the room's listening switch, announces it in the chat and, for a user whose `visitor`
 * is 1, opens or closes the listening window. The room's stored flag decides whether there is
 * anything to do.
 */
#include "command/handler/ListenHandlerCommand.h"

#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "view/listen/UIListeningWin.h"
#include "vo/Room.h"
#include "vo/User.h"

void ListenHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value data = record(event);
    const double listenFlag = number(data, QStringLiteral("listenFlag"));
    const double listenTime = number(data, QStringLiteral("listenTime"));
    const auto room = m_model->currentRoom();
    // A repeated flag ends here, whatever time it brings: with the flag at 1, another 1 with a new
    // `listenTime` gives no chat line and leaves the window alone.
    if (!room || room->listenFlag() == listenFlag)
        return;
    room->setListenFlag(listenFlag);
    notice(ModelNeighbours::langs(QStringLiteral("ListenHandlerCommand_OperationTip"), {operatorTitle(data)})
           + ModelNeighbours::lang(listenFlag == 1 ? QStringLiteral("ListenHandlerCommand_OpenListen")
                                                   : QStringLiteral("ListenHandlerCommand_CloseListen")));
    const auto self = m_model->currentUser();
    if (!self || self->visitor() != 1)
        return;
    if (room->listenFlag() == 1)
        UIListeningWin::show(platform::Value(listenTime).toInt());
    else
        UIListeningWin::close(true);
}
