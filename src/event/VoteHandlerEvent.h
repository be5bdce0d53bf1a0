/*
 * Gives each of the four vote request types a separate notification string, so that code listening
 * for endVoteHandlerEvent is not triggered by the request endVoteEvent.
 */
#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class VoteHandlerEvent
{
public:
    static inline const QString VOTE_HANDLEREVENT = QStringLiteral("voteHandlerEvent");
    static inline const QString SEND_VOTE_HANDLEREVENT = QStringLiteral("sendVoteHandlerEvent");
    static inline const QString RESULT_VOTE_HANDLEREVENT = QStringLiteral("resultVoteHandlerEvent");
    static inline const QString END_VOTE_HANDLEREVENT = QStringLiteral("endVoteHandlerEvent");
    VoteHandlerEvent() = delete;
};
