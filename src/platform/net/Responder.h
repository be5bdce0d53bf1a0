#pragma once

#include "platform/value/Value.h"

#include <functional>

namespace platform::net {

// The answer handlers of one remote call: `result` gets the server's result value, `status`
// the info object of an error (the server's "_error", or one made here with the code
// "NetConnection.Call.Failed" when the call could not be sent or the connection went away
// before the answer came). Exactly one of the two runs for each call that has a responder.
class Responder
{
public:
    using Handler = std::function<void(const Value &)>;

    Responder() = default;
    explicit Responder(Handler result, Handler status = {})
        : m_result(std::move(result)), m_status(std::move(status))
    {
    }

    // A call without a responder expects no answer (transaction id 0).
    bool isNull() const { return !m_result && !m_status; }
    void result(const Value &value) const
    {
        if (m_result)
            m_result(value);
    }
    void status(const Value &info) const
    {
        if (m_status)
            m_status(info);
    }

private:
    Handler m_result;
    Handler m_status;
};

} // namespace platform::net
