/*
 * Copies the queue state of the user a record names onto the own user, when the identifiers match,
 * and onto that user's entry in the user list. The right-hand panel is called next, and a client
 * whose user manages the room gets a chat notice, with a ring for the presenter.
 */
#include "command/handler/QueueMicHandlerCommand.h"

#include "command/handler/HandlerViews.h"
#include "model/ManagementRight.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "view/right/UIRight.h"
#include "vo/User.h"

void QueueMicHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value entry = record(event).get(QStringLiteral("user"));
    if (!isPresent(entry))
        return;
    const auto requester = User::parseObject(FieldSource(entry));
    const auto self = m_model->currentUser();
    if (self && requester->id() == self->id()) {
        self->setOnMic(requester->onMic());
        self->setMicNO(requester->micNO());
    }
    m_model->updateUserListEntry(requester->id(), [&requester](User &user) {
        user.setOnMic(requester->onMic());
        user.setMicNO(requester->micNO());
    });
    // Comes after both copies, so whatever the panel reads from them is already the new place.
    if (UIRight *right = HandlerViews::right())
        right->goOnMic();
    if (ManagementRight::holds(self)) {
        notice(ModelNeighbours::langs(QStringLiteral("QueueMicHandlerCommand_ApplySpeech"), {requester->name()}));
        ModelNeighbours::drawAttention();
        if (self->userType() == QLatin1String("isServer"))
            m_model->loadSound(m_model->micRingUrl(), 1);
    }
}
