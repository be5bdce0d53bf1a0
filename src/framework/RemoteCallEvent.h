#pragma once

#include "framework/AsyncToken.h"
#include "platform/events/Event.h"

#include <memory>

// The outcome of one remote call through a proxy: a "result" event with the server's result,
// or a "fault" event with the fault's code, text and detail.
class RemoteCallEvent : public platform::events::Event
{
public:
    static inline const QString RESULT = QStringLiteral("result");
    static inline const QString FAULT = QStringLiteral("fault");

    RemoteCallEvent(const QString &type, std::shared_ptr<AsyncToken> callToken)
        : Event(type), token(std::move(callToken))
    {
    }

    platform::Value result;
    std::shared_ptr<AsyncToken> token;
    QString faultCode;
    QString faultString;
    QString faultDetail;

    platform::events::EventPtr clone() const override { return std::make_shared<RemoteCallEvent>(*this); }
};
