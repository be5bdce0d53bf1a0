#include "vo/PlaybackUser.h"

#include <QRandomGenerator>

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
