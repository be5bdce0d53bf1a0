#pragma once

#include "platform/value/Value.h"

#include <QString>

#include <functional>
#include <memory>

namespace platform::net {
class NetConnection;
}

// Makes the media-server connections and keeps one object per kind for the life of the
// process: a later request for a kind closes that object and connects it again, so each kind
// has exactly one connection object with one status handler and one client object (those of
// the first request). The peer-to-peer kind is made anew each time.
class NetConnectionFactory
{
public:
    using ConnectionPtr = std::shared_ptr<platform::net::NetConnection>;
    using StatusHandler = std::function<void(const platform::Value &info)>;
    using AsyncErrorHandler = std::function<void(const QString &text)>;

    NetConnectionFactory() = delete;

    // Connect arguments after the address: chat (user, room, parameters) when the last two are
    // given, else (user); play and publish (user, second, third), (user, second) or (user),
    // by which of the optional ones are given (not null).
    static ConnectionPtr createChatNetConnection(const QString &url, StatusHandler status, AsyncErrorHandler asyncError,
                                                 const platform::Value &first, const platform::Value &second,
                                                 const platform::Value &third);
    static ConnectionPtr createVideoNetConnection(const QString &url, StatusHandler status, AsyncErrorHandler asyncError,
                                                  const platform::Value &first, const platform::Value &second,
                                                  const platform::Value &third);
    static ConnectionPtr createPublishVideoNetConnection(const QString &url, StatusHandler status,
                                                         AsyncErrorHandler asyncError, const platform::Value &first,
                                                         const platform::Value &second, const platform::Value &third);
    static ConnectionPtr createP2PNetConnection(const QString &url, StatusHandler status, AsyncErrorHandler asyncError);

    static ConnectionPtr chatNetConnection() { return s_chat; }
    static ConnectionPtr videoNetConnection() { return s_video; }
    static ConnectionPtr publishVideoNetConnection() { return s_publishVideo; }

    // Forgets the three connection objects so that a test starts afresh.
    static void resetForTesting();

private:
    enum class Kind { Chat, Video, PublishVideo };
    static ConnectionPtr fillOrReuse(ConnectionPtr &slot, Kind kind, const QString &url, StatusHandler status,
                                     AsyncErrorHandler asyncError, const platform::Value &first,
                                     const platform::Value &second, const platform::Value &third);
    static void attachHandlers(const ConnectionPtr &connection, StatusHandler status, AsyncErrorHandler asyncError);
    // How the console names each connection (what --verbose prints of it).
    static const char *nameOf(Kind kind);

    static inline ConnectionPtr s_chat;
    static inline ConnectionPtr s_video;
    static inline ConnectionPtr s_publishVideo;
};
