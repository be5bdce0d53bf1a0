/*
 * Builds the pair of handlers that carry one call's answer back. Each writes the outcome into the
 * token's message body and then calls the function given at construction, with the operation name
 * read from the token. onQueryResult and onQueryFault run these same handlers directly, so an
 * answer delivered by hand has the same effects.
 */
#include "framework/ResponderAMF0.h"

ResponderAMF0::ResponderAMF0(const QString &operation, Function resultFunction, Function statusFunction)
    : m_resultFunction(std::move(resultFunction)), m_statusFunction(std::move(statusFunction)),
      m_token(std::make_shared<AsyncToken>(operation))
{
}

platform::net::Responder ResponderAMF0::netResponder()
{
    // The connection keeps the handlers until the answer; they keep the token, not this object.
    auto token = m_token;
    // Copied for the same reason as the token; an empty function is skipped, and the token is
    // still marked.
    auto result = m_resultFunction;
    auto status = m_statusFunction;
    return platform::net::Responder(
        [token, result](const platform::Value &value) {
            token->message.body = QStringLiteral("success");
            if (result)
                result(token->message.operation, value);
        },
        [token, status](const platform::Value &info) {
            token->message.body = QStringLiteral("fault");
            if (status)
                status(token->message.operation, info);
        });
}

void ResponderAMF0::onQueryResult(const platform::Value &result) { netResponder().result(result); }

void ResponderAMF0::onQueryFault(const platform::Value &info) { netResponder().status(info); }
