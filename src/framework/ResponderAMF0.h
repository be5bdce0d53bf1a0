#pragma once

#include "framework/AsyncToken.h"
#include "platform/net/Responder.h"

#include <functional>
#include <memory>

// Connects one remote call's answer to its proxy: a result goes to the result function with
// the method name, a fault to the status function. The call's token tells its own responders
// through the proxy, once per outcome.
class ResponderAMF0
{
public:
    using Function = std::function<void(const QString &operation, const platform::Value &answer)>;

    ResponderAMF0(const QString &operation, Function resultFunction, Function statusFunction);

    std::shared_ptr<AsyncToken> getAsyncToken() const { return m_token; }
    // The answer handlers to hand the connection with the call.
    platform::net::Responder netResponder();

    void onQueryResult(const platform::Value &result);
    void onQueryFault(const platform::Value &info);

private:
    Function m_resultFunction;
    Function m_statusFunction;
    std::shared_ptr<AsyncToken> m_token;
};
