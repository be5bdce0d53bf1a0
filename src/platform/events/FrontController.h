#pragma once

#include "platform/events/Command.h"
#include "platform/events/EventDispatcher.h"

#include <QHash>
#include <QStringList>

#include <functional>

namespace platform::events {

// Maps event types to command factories. For every dispatched event of a registered type it
// makes a new command and runs it; events of other types pass by untouched.
class FrontController
{
public:
    using Factory = std::function<CommandPtr()>;

    explicit FrontController(EventDispatcher &dispatcher = EventDispatcher::instance());
    virtual ~FrontController();
    FrontController(const FrontController &) = delete;
    FrontController &operator=(const FrontController &) = delete;

    // Registering a type twice replaces its factory.
    void addCommand(const QString &type, Factory factory);
    template <typename C>
    void addCommand(const QString &type)
    {
        addCommand(type, [] { return std::make_shared<C>(); });
    }
    void removeCommand(const QString &type);
    bool hasCommand(const QString &type) const;
    QStringList registeredTypes() const;

    // Makes the command registered for `type` without running it (nullptr when unknown).
    CommandPtr createCommand(const QString &type) const;

protected:
    virtual void executeCommand(const EventPtr &event);

private:
    struct Registration {
        Factory factory;
        EventDispatcher::ListenerId listener;
    };
    EventDispatcher &m_dispatcher;
    QHash<QString, Registration> m_commands;
};

} // namespace platform::events
