#include "command/handler/RoomHandlerCommand.h"

#include "event/BaseRed5Event.h"
#include "framework/RootViewStack.h"
#include "model/QvliveModelLocator.h"
#include "vo/FieldSource.h"
#include "vo/User.h"

RoomHandlerCommand::RoomHandlerCommand() : m_model(QvliveModelLocator::getInstance()) {}

platform::Value RoomHandlerCommand::record(const platform::events::EventPtr &event)
{
    const auto notification = std::dynamic_pointer_cast<BaseRed5Event>(event);
    return notification ? notification->serverRecord : platform::Value();
}

QString RoomHandlerCommand::text(const platform::Value &record, const QString &name)
{
    return FieldSource::toText(record.get(name));
}

double RoomHandlerCommand::number(const platform::Value &record, const QString &name)
{
    return record.get(name).toNumber();
}

bool RoomHandlerCommand::isPresent(const platform::Value &entry)
{
    return entry.isObject() && !idOf(entry).isEmpty();
}

QString RoomHandlerCommand::idOf(const platform::Value &entry)
{
    return FieldSource::toText(entry.get(QStringLiteral("id")));
}

QString RoomHandlerCommand::operatorTitle(const platform::Value &record) const
{
    return m_model->getOperatorTitle(text(record, QStringLiteral("operatorType")), 1, 0);
}

void RoomHandlerCommand::notice(const QString &text) const
{
    m_model->setSystemItemRenderer(text, 0xFF0000, QStringLiteral("[System]"));
}

QString RoomHandlerCommand::selfId() const
{
    const auto self = m_model->currentUser();
    return self ? self->id() : QString();
}

void RoomHandlerCommand::showConnectError(const QString &reason) const
{
    m_model->setRed5ConnectError(reason);
    RootViewStack::show(m_model->uiMain(), int(QvliveModelLocator::STATE_VIEW_CONNECTERROR()));
}
