#include "whiteboard/WhiteBoardRights.h"

#include "model/QvliveModelLocator.h"
#include "vo/User.h"

bool WhiteBoardRights::hasDrawingRights(const QvliveModelLocator *model)
{
    const auto self = model->currentUser();
    if (!self)
        return false;
    if (self->userType() == WhiteBoardRights::PRESENTER_TYPE)
        return true;
    const auto speaker = model->currentMicUser();
    return speaker && speaker->id() == self->id();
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
    const auto speaker = model->currentMicUser();
    return speaker && speaker->id() == userId;
}

bool WhiteBoardRights::mayPublishPages(const QvliveModelLocator *model)
{
    const auto self = model->currentUser();
    return hasDrawingRights(model) || (self && self->roomAdmin() == 1);
}
