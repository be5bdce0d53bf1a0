#pragma once

#include "platform/events/FrontController.h"
#include "platform/net/ClientObject.h"

#include <functional>
#include <memory>

// The product's front-controller base. It registers the reusable layer's two connection
// commands and refuses a second registration of a type, so that a table can never silently
// lose a row to a later one.
class BaseController : public platform::events::FrontController
{
public:
    // Makes the client object that answers the server's notifications on each connection the
    // generic connection command opens.
    using NotificationClient = std::function<std::unique_ptr<platform::net::ClientObject>()>;

    explicit BaseController(platform::events::EventDispatcher &dispatcher =
                                platform::events::EventDispatcher::instance(),
                            NotificationClient notifications = {});

protected:
    // Registers `type`; false (with a console line) when the type is registered already.
    bool addRow(const QString &type, Factory factory);

private:
    void init(NotificationClient notifications);
};
