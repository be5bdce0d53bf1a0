/*
 * Answers the shared widgets by forwarding each question to the room model, keeping no copy of its
 * own.
 */
#include "model/ModelRoomFacts.h"

#include "model/QvliveModelLocator.h"

namespace {

QvliveModelLocator *model()
{
    // Fetched on every call: a stored pointer would go on naming the former model once a new one
    // is made.
    return QvliveModelLocator::getInstance();
}

} // namespace

QString ModelRoomFacts::currentPlatform() const
{
    return model()->currentPlatform();
}

double ModelRoomFacts::roomWidth() const
{
    return model()->roomWidth();
}

double ModelRoomFacts::roomHeight() const
{
    return model()->roomHeight();
}

int ModelRoomFacts::loginWidth() const
{
    // Comes from the class, not from the current model instance.
    return QvliveModelLocator::DEFAULT_LOGIN_WIDTH();
}

bool ModelRoomFacts::checkPortFlag() const
{
    return model()->checkPortFlag();
}

QStringList ModelRoomFacts::tipsList() const
{
    return model()->tipsList();
}

QString ModelRoomFacts::textBlank() const
{
    return model()->textBlank();
}

int ModelRoomFacts::textLeading() const
{
    return model()->textLeading();
}
