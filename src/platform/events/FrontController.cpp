/*
 * Ties each registered event type to one dispatcher listener, which has a fresh command built from
 * the stored factory and runs it. The listeners capture this, so the destructor withdraws them;
 * the dispatcher is held by reference and must outlive the controller.
 */
#include "platform/events/FrontController.h"

namespace platform::events {

FrontController::FrontController(EventDispatcher &dispatcher) : m_dispatcher(dispatcher) {}

FrontController::~FrontController()
{
    for (const Registration &r : std::as_const(m_commands))
        m_dispatcher.removeEventListener(r.listener);
}

void FrontController::addCommand(const QString &type, Factory factory)
{
    // Without this the old listener would stay in the dispatcher, and one event would run the new
    // command twice.
    removeCommand(type);
    const auto id = m_dispatcher.addEventListener(type, [this](const EventPtr &e) { executeCommand(e); });
    m_commands.insert(type, Registration{std::move(factory), id});
}

void FrontController::removeCommand(const QString &type)
{
    auto it = m_commands.find(type);
    if (it == m_commands.end())
        return;
    m_dispatcher.removeEventListener(it->listener);
    m_commands.erase(it);
}

bool FrontController::hasCommand(const QString &type) const { return m_commands.contains(type); }

QStringList FrontController::registeredTypes() const { return m_commands.keys(); }

CommandPtr FrontController::createCommand(const QString &type) const
{
    auto it = m_commands.constFind(type);
    // An empty factory counts as unknown, since calling it would throw.
    if (it == m_commands.constEnd() || !it->factory)
        return nullptr;
    return it->factory();
}

void FrontController::executeCommand(const EventPtr &event)
{
    if (CommandPtr command = createCommand(event->type()))
        command->execute(event);
}

} // namespace platform::events
