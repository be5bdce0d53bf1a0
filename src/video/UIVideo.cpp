#include "video/UIVideo.h"

#include "model/QvliveModelLocator.h"
#include "video/VideoView.h"
#include "vo/Room.h"
#include "vo/User.h"

namespace {

bool sameUser(const qvlive::UserPtr &a, const qvlive::UserPtr &b)
{
    return a && b && a->id() == b->id();
}

} // namespace

UIVideo::UIVideo(QWidget *parent) : QWidget(parent), m_minVideo(new VideoView(this)) {}

void UIVideo::setUser(const qvlive::UserPtr &user)
{
    m_user = user;
    m_minVideo->setUser(user);
}

void UIVideo::playVideo(bool first)
{
    const auto *model = QvliveModelLocator::getInstance();
    const auto room = model->currentRoom();
    if (!room || !m_user)
        return;
    if (sameUser(m_user, model->currentShareScreenUser()) && room->ssVideoFlag() == 0)
        return;
    if ((sameUser(m_user, model->currentServerHandwrite()) || sameUser(m_user, model->currentMicHandwrite()))
        && room->hwVideoFlag() == 0)
        return;
    if (room->roomMode() != QvliveModelLocator::ROOM_MODE_0())
        return;
    m_minVideo->playVideo(first);
}

void UIVideo::rePlayVideo(const QString &userID)
{
    if (m_user && m_user->id() == userID)
        playVideo(false);
}
