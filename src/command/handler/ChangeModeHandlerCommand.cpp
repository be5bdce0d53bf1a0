/*
 * Takes the new mode into the room record, clears what any mode may have shown, and then builds
 * the new one. The teardown covers both grids, the side videos, the local device, the screen
 * share, the handwriting and the speaker. The server's video users are put into the model between
 * teardown and build, so the new grid starts from them. The three branches at the end differ in
 * the layout field they write, the pickers they close and the way the own video starts; the chat
 * notice and the list refresh are common to all.
 */
#include "command/handler/ChangeModeHandlerCommand.h"

#include "command/handler/HandlerViews.h"
#include "framework/LocalVideoPublisher.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "video/UIVideo.h"
#include "video/UIVideoWin.h"
#include "video/VideoView.h"
#include "video/layout/UIVideoLayoutArea.h"
#include "video/layout/UIVideosLayoutArea.h"
#include "view/message/UIMessage.h"
#include "view/picker/UIPollingWin.h"
#include "view/picker/UIUserListWin.h"
#include "view/picker/UIUsersListWin.h"
#include "view/right/UIRight.h"
#include "view/room/UIRoom.h"
#include "view/share/UIHandwrite.h"
#include "view/share/UIHandwriteVideo.h"
#include "view/share/UIShareScreen.h"
#include "vo/Room.h"
#include "vo/User.h"

void ChangeModeHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value data = record(event);
    const auto room = m_model->currentRoom();
    if (!room || !fromManager(event))
        return;
    // Kept for the wall branch, where it tells the client whose user made the switch from all the
    // others.
    const QString operatorID = text(data, QStringLiteral("operatorID"));
    // From here on the room answers with the new mode, also to whatever the teardown calls. The
    // old mode is not kept, which is why the steps below clear stage and wall alike instead of
    // choosing one.
    room->setRoomMode(number(data, QStringLiteral("roomMode")));
    const QString layout = text(data, QStringLiteral("layout"));

    // Everything that belonged to the old mode goes.
    UIVideoLayoutArea *stage = HandlerViews::stage();
    UIVideosLayoutArea *wall = HandlerViews::wall();
    UIRight *right = HandlerViews::right();
    UIRoom *roomView = HandlerViews::room();
    const auto self = m_model->currentUser();
    if (stage) {
        stage->clearLayoutBox();
        stage->removeAllVideoUser();
    }
    // The own record drops its video and microphone marks before the new set arrives, so no mark
    // of the old mode is carried into the new one.
    if (self) {
        self->setVideoFlag(0);
        self->setOnMic(0);
    }
    if (right) {
        right->serverVideoView()->minVideo()->stopVideo();
        right->micVideoView()->minVideo()->stopVideo();
    }
    UIVideoWin::close();
    if (wall) {
        wall->clearLayoutBox();
        wall->removeAllVideosUser();
    }
    if (roomView)
        roomView->closeLocalDevice();
    // The model forgets who shares before the view stops its streams; the handwriting below goes
    // in the same order, with its two writers first and then its two views.
    m_model->setCurrentShareScreenUser(nullptr);
    if (auto *screen = qobject_cast<UIShareScreen *>(m_model->uiShareScreen().data()))
        screen->stopSSAll();
    m_model->setCurrentServerHandwrite(nullptr);
    m_model->setCurrentMicHandwrite(nullptr);
    if (auto *handwrite = qobject_cast<UIHandwrite *>(m_model->uiHandwrite().data())) {
        handwrite->serverHandwriteView()->stopHWAll();
        handwrite->micHandwriteView()->stopHWAll();
    }
    // A cell's video shown enlarged belongs to the old grid too.
    VideoView::closeZoomVideoView(nullptr);
    if (m_model->currentMicUser())
        m_model->setCurrentMicUser(nullptr);

    // This has to stay after the removals above and before the layout calls below: earlier, the
    // new set would be in place while the old grids are still being cleared, and later, the grid
    // would be laid out with the old users.
    m_model->setVideoList(listOf(data.get(QStringLiteral("users"))));

    // The new mode.
    const double mode = room->roomMode();
    QString title;
    // This covers the wall. The shared file is dropped, and the polling window opens only for the
    // operator who switched the mode, and only while the room's polling flag is not 0; the other
    // participants get the wall alone.
    if (mode == QvliveModelLocator::ROOM_MODE_2()) {
        room->setVideosLayout(layout);
        m_model->closeWin();
        // The stage is gone: its picker would tick cells no longer shown and send picks for them.
        UIUserListWin::close();
        m_model->setCurrentShareFile(nullptr);
        if (self && self->id() == operatorID && room->pollingFlag() != 0)
            UIPollingWin::show();
        if (wall)
            wall->changeVideosLayout();
        title = QStringLiteral("Public_ModeTitle2");
    } else if (mode == QvliveModelLocator::ROOM_MODE_1()) {
        room->setRoomLayout(layout);
        if (auto *chat = qobject_cast<UIMessage *>(m_model->uiMessage().data()))
            chat->setDefaultLayout();
        UIUsersListWin::close();
        if (stage)
            stage->changeVideoLayout();
        title = QStringLiteral("Public_ModeTitle1");
    } else {
        // Every mode other than the stage and the wall ends up here, so both pickers close and the
        // layout text is not stored.
        UIUserListWin::close();
        UIUsersListWin::close();
        if (right)
            right->serverVideoView()->playVideo(false);
        // The presenter publishes the own camera, at once or after the cluster's wait; everyone
        // else is handed to the right-hand view, which decides about going on the microphone.
        if (self && self->userType() == QLatin1String("isServer")) {
            if (roomView && m_model->isCluster()) {
                // A cluster needs a moment between closing the old stream and the new one; a
                // later stop or the leaving of the room drops the wait.
                if (LocalVideoPublisher *publisher = UIRoom::localVideo())
                    publisher->republishAfter(3000);
            } else {
                publishOwnCamera();
            }
        } else if (right) {
            right->goOnMic();
        }
        title = QStringLiteral("Public_ModeTitle0");
    }

    // The title is itself a language key, so it is translated first and then filled into the
    // sentence after the operator's title. The wall, for instance, passes the text of
    // Public_ModeTitle2.
    notice(ModelNeighbours::langs(QStringLiteral("ChangeModeHandlerCommand_ChangeMode"),
                                  {operatorTitle(data), ModelNeighbours::lang(title)}));
    // The second argument of the refresh is true for the stage and the wall and false in teaching
    // mode, while the first is true in every mode.
    const bool gridMode = mode == QvliveModelLocator::ROOM_MODE_1() || mode == QvliveModelLocator::ROOM_MODE_2();
    m_model->refreshGridUserList(true, gridMode);
}
