/*
 * Keeps two places in the model, one for the presenter's handwriting and one for another
 * participant's, and lets the centre panel and the cameras follow them. A start fills one place
 * and shows the pads; an end clears one, and only when both are empty do the whiteboard and the
 * room's videos return.
 */
#include "command/handler/HandwriteHandlerCommand.h"

#include "command/handler/HandlerViews.h"
#include "event/HandwriteHandlerEvent.h"
#include "model/QvliveModelLocator.h"
#include "view/room/UIRoom.h"
#include "vo/Room.h"
#include "vo/User.h"

void HandwriteHandlerCommand::execute(const platform::events::EventPtr &event)
{
    if (event->type() != HandwriteHandlerEvent::HANDWRITE_HANDLEREVENT)
        return;
    const platform::Value data = record(event);
    const auto room = m_model->currentRoom();
    const platform::Value user = data.get(QStringLiteral("user"));
    // A notification whose user has no id is dropped, since the writer could not be compared with
    // the own user below.
    if (!room || idOf(user).isEmpty())
        return;
    const auto writer = User::parseObject(FieldSource(user));
    const bool presenter = writer->userType() == QLatin1String("isServer");
    UIRoom *view = HandlerViews::room();

    if (number(data, QStringLiteral("openHandwrite")) == 1) {
        m_model->setCurrentShareFile(nullptr);
        if (view)
            view->selectPanel(UIRoom::Panel::Handwrite);
        if (presenter)
            m_model->setCurrentServerHandwrite(writer);
        else
            m_model->setCurrentMicHandwrite(writer);
        return;
    }

    if (presenter)
        m_model->setCurrentServerHandwrite(nullptr);
    else
        m_model->setCurrentMicHandwrite(nullptr);
    // If the presenter stops while the speaker still writes, the speaker's place is still filled
    // and the pads stay in front.
    if (!m_model->currentServerHandwrite() && !m_model->currentMicHandwrite()) {
        if (view)
            view->selectPanel(UIRoom::Panel::WhiteBoard);
        // The videos are replayed only when the handwriting switch is 0, the setting under which
        // they did not stay on beside the pads.
        if (room->hwVideoFlag() == 0)
            replayRoomVideos();
    }
    // This is independent of the other writer: the client whose own handwriting ended publishes
    // its camera again as soon as the model asks for it.
    if (writer->id() == selfId() && m_model->checkNeedPublishMySelf())
        publishOwnCamera();
}
