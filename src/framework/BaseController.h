#pragma once

#include "platform/events/FrontController.h"

// The product's front-controller base. It registers the reusable layer's two connection
// commands and refuses a second registration of a type, so that a table can never silently
// lose a row to a later one.
class BaseController : public platform::events::FrontController
{
public:
    explicit BaseController(platform::events::EventDispatcher &dispatcher =
                                platform::events::EventDispatcher::instance());

protected:
    // Registers `type`; false (with a console line) when the type is registered already.
    bool addRow(const QString &type, Factory factory);

private:
    void init();
};
