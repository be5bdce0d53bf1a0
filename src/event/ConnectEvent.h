#pragma once

#include "platform/events/Event.h"

#include <QString>

#include <memory>

// Starts one of the media-server connections. Local: it never leaves the client.
class ConnectEvent : public platform::events::Event
{
public:
    static inline const QString CONNECT_EVENT = QStringLiteral("connectEvent");
    static inline const QString CONNECT_P2P_EVENT = QStringLiteral("connectP2PEvent");
    static inline const QString CONNECT_PUBLISH_VIDEO_EVENT = QStringLiteral("connectPublishVideoEvent");
    static inline const QString CONNECT_VIDEO_EVENT = QStringLiteral("connectVideoEvent");

    explicit ConnectEvent(const QString &type) : Event(type) {}

    // The play-video address to use instead of the configured one (null: the configured one).
    QString rtmp;

    platform::events::EventPtr clone() const override { return std::make_shared<ConnectEvent>(type()); }
};
