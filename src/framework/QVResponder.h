#pragma once

#include "platform/net/Responder.h"

// The classroom's call responder: a result function and an optional status function.
class QVResponder : public platform::net::Responder
{
public:
    explicit QVResponder(Handler result, Handler status = {}) : Responder(std::move(result), std::move(status)) {}
};
