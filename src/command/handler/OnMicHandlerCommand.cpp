/*
 * Passes the floor to a speaker or takes a participant out of the queue or off the floor,
 * depending on the event type. The model's current mic user is the state both paths turn on: it is
 * compared with the incoming id before it is replaced, and the own publishing, the chat line and
 * the closing of videos and shares follow from that comparison. Both paths end by updating the
 * participant's entry in the user list.
 */
#include "command/handler/OnMicHandlerCommand.h"

#include "command/handler/HandlerViews.h"
#include "event/OnMicHandlerEvent.h"
#include "event/PublishEvent.h"
#include "framework/LocalVideoPublisher.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "platform/events/EventDispatcher.h"
#include "video/UIVideo.h"
#include "video/UIVideoWin.h"
#include "video/VideoView.h"
#include "view/right/UIRight.h"
#include "view/room/UIRoom.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QStackedWidget>

namespace {

// A null user matches no id, so an unoccupied floor or share can be passed in directly.
bool isUser(const qvlive::UserPtr &user, const QString &id)
{
    return user && user->id() == id;
}

// The right panel, the speaker's view or its video may be absent; then there is nothing to stop.
void stopSpeakerVideo()
{
    if (UIRight *right = HandlerViews::right())
        if (UIVideo *panel = right->micVideoView())
            if (VideoView *video = panel->minVideo())
                video->stopVideo();
}

bool teaching(const QvliveModelLocator &model)
{
    const auto room = model.currentRoom();
    return room && room->roomMode() == QvliveModelLocator::ROOM_MODE_0();
}

// The presenter panel plays again once the speaker's stream no longer covers it.
void replayPresenter(const QvliveModelLocator &model)
{
    // Only teaching mode with a presenter present has something to play again; otherwise the call
    // does nothing.
    if (!teaching(model) || !model.currentServerUser())
        return;
    if (UIRight *right = HandlerViews::right())
        right->serverVideoView()->playVideo(false);
}

void showWhiteBoard()
{
    if (UIRoom *room = HandlerViews::room())
        room->tabStack()->setCurrentWidget(room->whiteBoardArea());
}

} // namespace

void OnMicHandlerCommand::execute(const platform::events::EventPtr &event)
{
    if (event->type() == OnMicHandlerEvent::ON_MIC_UP_HANDLEREVENT)
        up(record(event));
    else
        down(record(event));
}

void OnMicHandlerCommand::up(const platform::Value &data)
{
    const platform::Value entry = data.get(QStringLiteral("onMicUser"));
    if (!isPresent(entry))
        return;
    const auto speaker = User::parseObject(FieldSource(entry));
    const double speakerValue = entry.get(QStringLiteral("onMic")).toInt();
    const auto self = m_model->currentUser();
    const bool selfSpeaks = self && speaker->id() == self->id();
    if (selfSpeaks)
        self->setOnMic(speakerValue);
    stopSpeakerVideo();
    // These comparisons need the previous speaker, so they stand before `setCurrentMicUser`. If
    // this client's user A holds the floor and the record names B, `selfLostFloor` and
    // `floorPasses` are both true; if it names A again, both are false and the chat stays quiet.
    const bool selfLostFloor = self && isUser(m_model->currentMicUser(), self->id()) && !selfSpeaks;
    // The floor this client already shows her holding (her room data named her: she came back
    // after a restart, or her own client claimed it again) is not news for the chat.
    const bool floorPasses = !isUser(m_model->currentMicUser(), speaker->id());
    if (selfLostFloor)
        self->setOnMic(0);
    if (selfSpeaks && self->publishAudioFlag() == 1) {
        // The own audio, switched off before, is on again for the speech.
        self->setPublishAudioFlag(0);
        // Built after the flag was set to 0, so that the user value sent along carries the new
        // state.
        auto announce = std::make_shared<PublishEvent>(PublishEvent::PUBLISH_AUDIO_EVENT);
        announce->user = self->toEventValue();
        platform::events::EventDispatcher::instance().dispatchEvent(announce);
    }
    // The new speaker is in the model before `checkNeedPublishMySelf` is asked below.
    m_model->setCurrentMicUser(speaker);
    if (LocalVideoPublisher *publisher = HandlerViews::localVideo()) {
        if (selfSpeaks)
            publisher->publishStream();
        // A speaker who lost the floor stops sending camera and microphone, unless this client
        // still has to publish (the presenter).
        else if (selfLostFloor && !m_model->checkNeedPublishMySelf())
            publisher->stopPublishStream();
    }
    if (floorPasses)
        notice(ModelNeighbours::langs(QStringLiteral("OnMicHandlerCommand_Speaking"), {speaker->name()}));
    m_model->updateUserListEntry(speaker->id(), [speakerValue](User &user) {
        user.setOnMic(speakerValue);
        user.setMicNO(QvliveModelLocator::MAX_INT());
    });
}

void OnMicHandlerCommand::down(const platform::Value &data)
{
    const QString leaverID = text(data, QStringLiteral("userID"));
    const auto self = m_model->currentUser();
    const bool selfLeaves = self && self->id() == leaverID;
    // In the other modes the own `onMic` value is left as it is.
    if (selfLeaves && teaching(*m_model))
        self->setOnMic(0);
    // Someone who merely leaves the queue skips this block: if B speaks and A leaves, B keeps the
    // floor, the video and the shares.
    if (isUser(m_model->currentMicUser(), leaverID)) {
        stopSpeakerVideo();
        // Only the leaver's zoomed video closes; another user's stays open.
        if (VideoView *zoomed = VideoView::winVideoView(); zoomed && isUser(zoomed->user(), leaverID))
            VideoView::closeZoomVideoView(zoomed);
        if (UIVideoWin *zoom = UIVideoWin::win(); zoom && isUser(zoom->user(), leaverID))
            UIVideoWin::close();
        m_model->setCurrentMicUser(nullptr);
        if (selfLeaves)
            if (LocalVideoPublisher *publisher = HandlerViews::localVideo())
                publisher->stopPublishStream();
        closeSharesOf(leaverID);
    }
    if (UIRight *right = HandlerViews::right())
        right->goOnMic();
    // Runs for a queue leaver as well as for a speaker, and resets both the floor state and the
    // queue number.
    m_model->updateUserListEntry(leaverID, [](User &user) {
        user.setOnMic(0);
        user.setMicNO(QvliveModelLocator::MAX_INT());
    });
}

// The first match wins, so one call ends at most one kind of sharing, with the screen share tested
// before the handwriting.
void OnMicHandlerCommand::closeSharesOf(const QString &leaverID)
{
    if (isUser(m_model->currentShareScreenUser(), leaverID)) {
        m_model->setShareScreenFlag(false);
        m_model->setCurrentShareScreenUser(nullptr);
        showWhiteBoard();
        replayPresenter(*m_model);
    } else if (isUser(m_model->currentServerHandwrite(), leaverID)) {
        m_model->setCurrentServerHandwrite(nullptr);
        // The white board returns only when the other handwriting is gone too; with both writers
        // set, the remaining one stays in view.
        if (!m_model->currentMicHandwrite())
            showWhiteBoard();
        replayPresenter(*m_model);
    } else if (isUser(m_model->currentMicHandwrite(), leaverID)) {
        m_model->setCurrentMicHandwrite(nullptr);
        if (!m_model->currentServerHandwrite())
            showWhiteBoard();
        replayPresenter(*m_model);
    }
}
