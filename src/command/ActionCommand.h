#pragma once

#include "platform/events/Command.h"
#include "platform/net/Responder.h"
#include "platform/value/Value.h"

#include <memory>

class QvliveModelLocator;

// Carries one classroom action to the media server: the event record, unchanged, as the one
// argument of the classroom remote call on the chat connection. The command changes nothing
// in the room model; the server's notification for the action does that.
class ActionCommand : public platform::events::Command
{
public:
    ActionCommand();

    void execute(const platform::events::EventPtr &event) override;

    // The command is never the responder of its call, so these are never called.
    void onResult(const platform::Value &) {}
    void onFault(const platform::Value &) {}

    QvliveModelLocator *qvliveModelLocator() const { return m_qvliveModelLocator; }

protected:
    // The argument of the call: the event's wire record, or null when the event is not of the
    // command's class.
    virtual platform::Value argumentFor(const platform::events::EventPtr &event) const = 0;
    // The responder of the call; none by default, so any answer is dropped.
    virtual platform::net::Responder responder() { return {}; }
    // Whether the user is told when the chat connection is not up. Most actions are simply
    // lost then; an action the user answered in a window (a vote, a roll call) must not look
    // as if it went.
    virtual bool reportsLostConnection() const { return false; }

private:
    QvliveModelLocator *m_qvliveModelLocator;
};

// The action command of one event class.
template <typename EventClass>
class RemoteActionCommand : public ActionCommand
{
protected:
    platform::Value argumentFor(const platform::events::EventPtr &event) const override
    {
        const auto typed = std::dynamic_pointer_cast<EventClass>(event);
        return typed ? typed->toWire() : platform::Value::null();
    }
};

// The action command of one event class whose sender is told when the chat connection is down.
template <typename EventClass>
class ReportedActionCommand : public RemoteActionCommand<EventClass>
{
protected:
    bool reportsLostConnection() const override { return true; }
};
