/*
 * Turns a screen-sharing record into the room's screen size, the panel shown and the remembered
 * sharer. The path splits on who shares: for this client's own share the views switch and its end
 * brings the cameras back, while another's share first stops the stream being played. A start by
 * another participant ends in startScreenPlayer(), which runs after the delay and reads the model
 * again, so the sharer has to be stored before then.
 */
#include "command/handler/ScreenCapHandlerCommand.h"

#include "command/handler/HandlerViews.h"
#include "event/ScreenCapHandlerEvent.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "platform/device/Timer.h"
#include "view/room/UIRoom.h"
#include "view/share/UIShareScreen.h"
#include "vo/Room.h"
#include "vo/User.h"

namespace {

// Plays the sharer's stream, if there still is one when the delay ends.
void startScreenPlayer(QvliveModelLocator *model)
{
    // An end record clears the sharer at once, so a share that lasted one second finds null here
    // and nothing plays.
    auto *viewer = qobject_cast<UIShareScreen *>(model->uiShareScreen().data());
    const auto sharer = model->currentShareScreenUser();
    const auto self = model->currentUser();
    if (!viewer || !sharer)
        return;
    if (self && sharer->id() == self->id())
        viewer->publishShareScreen();
    else
        viewer->playShareScreen();
}

} // namespace

void ScreenCapHandlerCommand::execute(const platform::events::EventPtr &event)
{
    if (event->type() != ScreenCapHandlerEvent::SCREENCAP_HANDLEREVENT)
        return;
    const platform::Value data = record(event);
    const auto room = m_model->currentRoom();
    if (!room)
        return;
    const platform::Value screen = data.get(QStringLiteral("room"));
    room->setScreenWidth(number(screen, QStringLiteral("screenWidth")));
    room->setScreenHeight(number(screen, QStringLiteral("screenHeight")));
    // Any value other than 1 counts as the end of the share.
    const bool start = number(data, QStringLiteral("openScreenCap")) == 1;
    const platform::Value user = data.get(QStringLiteral("user"));
    // The screen size above is kept even when the record names no user; the rest needs a sharer.
    if (idOf(user).isEmpty())
        return;
    const auto sharer = User::parseObject(FieldSource(user));
    UIRoom *view = HandlerViews::room();
    const auto show = [view](UIRoom::Panel panel) {
        if (view)
            view->selectPanel(panel);
    };

    // On a start of its own, this client does not store itself as the sharer and sets no delayed
    // player.
    if (sharer->id() == selfId()) {
        if (start) {
            m_model->setCurrentShareFile(nullptr);
            show(UIRoom::Panel::ShareScreen);
            return;
        }
        show(UIRoom::Panel::WhiteBoard);
        m_model->setCurrentShareScreenUser(nullptr);
        if (sharer->userType() == QLatin1String("isUser"))
            notice(ModelNeighbours::lang(QStringLiteral("ScreenCapHandlerCommand_YouCancelSharing")));
        if (m_model->checkNeedPublishMySelf())
            publishOwnCamera();
        // The room's videos are played again only when the flag is 0; any other value leaves them
        // alone.
        if (room->ssVideoFlag() == 0)
            replayRoomVideos();
        return;
    }

    // Runs for a start as well as an end, so a new sharer's stream never begins over the previous
    // one.
    if (auto *viewer = qobject_cast<UIShareScreen *>(m_model->uiShareScreen().data()))
        viewer->stopSSInStream();
    if (!start) {
        show(UIRoom::Panel::WhiteBoard);
        m_model->setCurrentShareScreenUser(nullptr);
        return;
    }
    m_model->setCurrentShareFile(nullptr);
    show(UIRoom::Panel::ShareScreen);
    m_model->setCurrentShareScreenUser(sharer);
    // The sharer's stream needs a moment on the server before it can be played.
    QvliveModelLocator *model = m_model;
    // The lambda holds the model and not this command, so the delayed call does not need the
    // command to be alive still.
    platform::device::Timer::singleShot(kPlayDelayMs, model, [model] { startScreenPlayer(model); });
    notice(ModelNeighbours::langs(QStringLiteral("ScreenCapHandlerCommand_SharingDesktop"), {sharer->name()}));
}
