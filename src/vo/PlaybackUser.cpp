/*
 * Builds a playback identity: one random text is drawn once and set as id, account and name, so
 * the three are equal.
 */
#include "vo/PlaybackUser.h"

#include <QRandomGenerator>

CLASSROOM_PROPERTY_TABLE(PlaybackUser, BASE_USER_IDENTITY_PROPERTIES)

std::shared_ptr<PlaybackUser> PlaybackUser::forConnectAttempt()
{
    auto user = std::make_shared<PlaybackUser>();
    const QString identity =
        QStringLiteral("osmf") + QString::number(QRandomGenerator::global()->generateDouble(), 'g', 16);
    user->setId(identity);
    user->setAccount(identity);
    user->setName(identity);
    return user;
}
