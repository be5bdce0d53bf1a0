#pragma once

#include "platform/events/Command.h"
#include "platform/value/Value.h"

#include <QString>

#include <functional>
#include <optional>

class QvliveModelLocator;

// Opens the chat connection, the room's connection for every classroom event and notification,
// to the chat address followed by "room_" and the room's identifier. Its first success shows
// the room view. After a failure or a closure it retries every 12,000 ms, each time only when
// the web application's queue counts allow it and the previous attempt has answered. A
// rejection ends the stay: no more attempts, the reason on the connection-error view. A drop of
// the connection while in the room is no silent matter: the model's `roomConnectionLost` holds
// from the drop until the return, and the chat says both.
//
// The first command's status handler stays with the one chat connection object for good (the
// connection holds it), as its reconnection tick stays with the model's timer.
class ConnectCommand : public platform::events::Command
{
public:
    ConnectCommand();

    void execute(const platform::events::EventPtr &event) override;

    void createRed5NetConnection();
    void onNCStatusHander(const platform::Value &info);
    void red5ConnectionSuccess();
    void red5ReConnection();

    // Asks the web application for its queue counts: calls `done` with the reply text, or with
    // nothing when the request failed. Tests replace it.
    using QueueCountFetcher = std::function<void(const QString &servletUrl, std::function<void(std::optional<QString>)> done)>;
    static QueueCountFetcher queueCountFetcher;

    // The queue counts allow a new attempt: at most 7 and below 800 ("a|b"; a missing or
    // non-numeric part counts as 0).
    static bool queueAllowsAttempt(const QString &reply);

    // The language key of a rejection reason.
    static QString rejectionKey(const platform::Value &application);

private:
    // A red "[System]" line in the chat with the text of `key`.
    void systemLine(const QString &key);
    void onQueueReply(const std::optional<QString> &reply);

    QvliveModelLocator *m_model;
    bool m_rejected = false;    // a rejection's trailing closure is not a failure
};
