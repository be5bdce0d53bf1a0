#pragma once

#include "platform/events/Command.h"

#include <QString>

// Stands in the controller's table for a notification handler that is not written yet: it
// takes the notification and does nothing. It remembers which handler it stands for, so the
// table can be checked row by row and the row replaced when the handler arrives.
class PendingHandlerCommand : public platform::events::Command
{
public:
    explicit PendingHandlerCommand(QString handlerName) : m_handlerName(std::move(handlerName)) {}

    const QString &handlerName() const { return m_handlerName; }

    void execute(const platform::events::EventPtr &) override {}

private:
    QString m_handlerName;
};
