#include "view/setting/PublishEcho.h"

#include "event/BaseRed5Event.h"
#include "model/QvliveModelLocator.h"
#include "platform/device/Timer.h"
#include "platform/events/EventDispatcher.h"
#include "viewkit/ViewBinding.h"
#include "vo/User.h"

PublishEcho::PublishEcho(const QString &echoType, std::function<void(bool)> undo, QObject *parent)
    : QObject(parent), m_undo(std::move(undo)),
      m_wait(new platform::device::Timer(kWaitMs, true, this))
{
    connect(m_wait, &platform::device::Timer::timeout, this, [this] { m_undo(true); });
    platform::events::EventDispatcher::instance().addEventListener(
        echoType,
        [this](const platform::events::EventPtr &event) {
            const auto notification = std::dynamic_pointer_cast<BaseRed5Event>(event);
            if (!notification)
                return;
            heard(notification->serverRecord.get(QStringLiteral("user")).get(QStringLiteral("id")).toString());
        },
        0, this);
    // A room connection lost while the echo is awaited takes the echo with it, but not the
    // switch: the connection that comes back enters with the own record as it is now, and the
    // room takes the flags from it. Undoing then would turn back what the room has just taken.
    ViewBinding::onModel(this, {QStringLiteral("chatConnectOK")}, [this] {
        if (!QvliveModelLocator::getInstance()->chatConnectOK())
            m_wait->stop();
    });
}

PublishEcho::~PublishEcho() = default;

void PublishEcho::await()
{
    // Without a chat connection the announcement is dropped before it leaves: nothing will
    // answer. One that is down loses the call, but its return brings the own record to the room.
    const auto *model = QvliveModelLocator::getInstance();
    if (!model->red5NetConnection()) {
        m_wait->stop();
        m_undo(false);
        return;
    }
    if (model->chatConnectOK())
        m_wait->start();
}

bool PublishEcho::waiting() const
{
    return m_wait->isActive();
}

void PublishEcho::heard(const QString &userId)
{
    // Any notice of the room about the own flag ends the wait: the echo confirms the switch, and
    // a notice of the other value (a refused switch, or a room-wide ban or its lifting that
    // crossed it) has already set the flag as the room keeps it. Undoing after it would turn
    // the room's word round, and announcing that undo could pause again what the room resumed.
    const auto self = QvliveModelLocator::getInstance()->currentUser();
    if (m_wait->isActive() && self && userId == self->id())
        m_wait->stop();
}
