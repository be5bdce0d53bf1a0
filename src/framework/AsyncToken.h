#pragma once

#include "platform/value/Value.h"

#include <QList>
#include <QString>

#include <functional>

// The token of one remote call made through a remote-object proxy: the call's message and the
// responders that callers added to hear its outcome.
class AsyncToken
{
public:
    struct Message {
        QString operation;                    // the method name
        QString body = QStringLiteral("success"); // "success", or "fault" after a fault
    };
    struct TokenResponder {
        std::function<void(const platform::Value &)> result;
        std::function<void(const platform::Value &)> fault;
    };

    explicit AsyncToken(QString operation) { message.operation = std::move(operation); }

    Message message;
    QList<TokenResponder> responders;

    void addResponder(TokenResponder responder) { responders.append(std::move(responder)); }
    bool hasResponder() const { return !responders.isEmpty(); }
};
