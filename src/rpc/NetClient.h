#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/net/ClientObject.h"

// The object on which the media server calls the client over the chat, play and publish
// connections. Every server notification comes in through "onRed5EventListener" and leaves as
// a notification event under its handler type; a chat message is answered with its receipt.
class NetClient : public platform::net::ClientObject
{
public:
    explicit NetClient(platform::events::EventDispatcher &dispatcher = platform::events::EventDispatcher::instance())
        : m_dispatcher(dispatcher)
    {
    }

    // The connection factory's number for this client object. Nothing reads it back.
    double id = 0;

    bool invoke(const QString &method, const QList<platform::Value> &arguments, platform::Value &result) override;

    // Dispatches one notification and returns what goes back to the server: {messageSID} for a
    // chat message, an empty record otherwise, undefined when handling the notification failed.
    platform::Value onRed5EventListener(const platform::Value &notification);
    // The media server's bandwidth check and its close call: accepted, nothing to do.
    void onBWDone() {}
    void close() {}

private:
    platform::events::EventDispatcher &m_dispatcher;
};
