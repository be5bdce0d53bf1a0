/*
 * Checks how an event dispatcher orders, removes and runs its listeners, and how a front
 * controller makes commands from event types on top of it. Listeners run inside dispatchEvent(),
 * so a command that dispatches another event goes on only when that one has been handled. Most
 * cases use a dispatcher of their own; the nested case needs the shared instance, because
 * Recording dispatches there.
 */
#include "platform/events/FrontController.h"

#include <QObject>
#include <gtest/gtest.h>

using namespace platform::events;

TEST(EventDispatcher, PriorityThenArrivalOrderAndRemovalDuringDispatch)
{
    EventDispatcher d;
    QStringList order;
    // Declared ahead of the listeners because "first" captures it by reference; it gets its value
    // only after that lambda is made.
    EventDispatcher::ListenerId late = 0;
    d.addEventListener("e", [&](const EventPtr &) { order << "low"; }, -1);
    // "first" and "removed" share priority 0 and would run in arrival order, so the removal
    // happens after the dispatch has begun but before the other's turn, and must still take
    // effect.
    d.addEventListener("e", [&](const EventPtr &) { order << "first"; d.removeEventListener(late); });
    late = d.addEventListener("e", [&](const EventPtr &) { order << "removed"; });
    d.addEventListener("e", [&](const EventPtr &) { order << "high"; }, 5);
    EXPECT_TRUE(d.dispatchEvent(std::make_shared<Event>("e")));
    EXPECT_EQ(order, QStringList({"high", "first", "low"}));
    EXPECT_FALSE(d.dispatchEvent(std::make_shared<Event>("other")));
}

TEST(EventDispatcher, ContextDeathDropsListener)
{
    EventDispatcher d;
    int calls = 0;
    auto *context = new QObject;
    d.addEventListener("e", [&](const EventPtr &) { ++calls; }, 0, context);
    EXPECT_TRUE(d.hasEventListener("e"));
    delete context;
    EXPECT_FALSE(d.hasEventListener("e"));
    d.dispatchEvent(std::make_shared<Event>("e"));
    EXPECT_EQ(calls, 0);
}

namespace {
QStringList g_log;

// Logs its start and its end, so that whatever it sets off in between shows up nested in g_log.
class Recording : public Command
{
public:
    explicit Recording(QString name) : m_name(std::move(name)) {}
    void execute(const EventPtr &event) override
    {
        g_log << m_name + QLatin1Char(':') + event->type();
        if (event->type() == QLatin1String("outer"))
            EventDispatcher::instance().dispatchEvent(std::make_shared<Event>("inner"));
        g_log << m_name + QStringLiteral(":done");
    }

private:
    QString m_name;
};
} // namespace

TEST(FrontController, NewCommandPerEventNestedDispatchRunsFirstUnknownTypesPassBy)
{
    g_log.clear();
    FrontController controller;
    int made = 0;
    controller.addCommand("outer", [&] { ++made; return std::make_shared<Recording>("A"); });
    controller.addCommand("inner", [&] { ++made; return std::make_shared<Recording>("B"); });
    auto &d = EventDispatcher::instance();
    d.dispatchEvent(std::make_shared<Event>("outer"));
    EXPECT_EQ(g_log, QStringList({"A:outer", "B:inner", "B:done", "A:done"}));
    d.dispatchEvent(std::make_shared<Event>("inner"));
    // One command for the outer event, one for the inner it dispatched and one for the inner sent
    // directly. Commands reused per type would leave the count at 2.
    EXPECT_EQ(made, 3);
    EXPECT_FALSE(d.dispatchEvent(std::make_shared<Event>("unknown")));
    EXPECT_EQ(controller.createCommand("unknown"), nullptr);

    controller.removeCommand("inner");
    EXPECT_FALSE(controller.hasCommand("inner"));
}

TEST(FrontController, RemovesItsListenersWhenDestroyed)
{
    EventDispatcher d;
    {
        FrontController controller(d);
        controller.addCommand("x", [] { return std::make_shared<Recording>("R"); });
    }
    EXPECT_FALSE(d.hasEventListener("x"));
}
