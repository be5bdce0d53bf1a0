/*
 * Takes a vote through its stages with one class and four type strings. The user, vote object,
 * option list and ids share one field table, whichever stage is sent.
 */
#pragma once

#include "event/ActionEvent.h"

// A vote: start, answer, results and end.
#define VOTE_EVENT_FIELDS(F) \
    F(Object, user) \
    F(Object, vote) \
    F(List, voteOptions) \
    F(EmptyString, ids)

class VoteEvent : public ActionEvent
{
public:
    static inline const QString VOTE_EVENT = QStringLiteral("voteEvent");
    static inline const QString SEND_VOTE_EVENT = QStringLiteral("sendVoteEvent");
    static inline const QString RESULT_VOTE_EVENT = QStringLiteral("resultVoteEvent");
    static inline const QString END_VOTE_EVENT = QStringLiteral("endVoteEvent");

    CLASSROOM_ACTION_EVENT(VoteEvent, VOTE_EVENT_FIELDS)
};
