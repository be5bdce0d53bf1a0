#include "whiteboard/WhiteBoardRights.h"

#include "model/ManagementRight.h"
#include "model/QvliveModelLocator.h"
#include "vo/User.h"

namespace {

// The participant holds the microphone and still has the management rights: a speaker whose
// rights were withdrawn keeps the floor but no longer draws.
bool speakerDraws(const QvliveModelLocator *model, const User &user)
{
    const auto speaker = model->currentMicUser();
    return speaker && speaker->id() == user.id() && user.limitManageFlag() != 1;
}

} // namespace

bool WhiteBoardRights::hasDrawingRights(const QvliveModelLocator *model)
{
    const auto self = model->currentUser();
    if (!self)
        return false;
    if (self->userType() == WhiteBoardRights::PRESENTER_TYPE)
        return true;
    return speakerDraws(model, *self);
}

bool WhiteBoardRights::isDrawer(const QvliveModelLocator *model, const QString &userId)
{
    if (userId.isEmpty())
        return false;
    const auto user = model->getUser(userId);
    if (!user)
        return false;
    if (user->userType() == WhiteBoardRights::PRESENTER_TYPE)
        return true;
    return speakerDraws(model, *user);
}

bool WhiteBoardRights::mayPublishPages(const QvliveModelLocator *model)
{
    return hasDrawingRights(model) || ManagementRight::holds(model->currentUser());
}
