/*
 * Declares the vote record from one property list. The list goes to CLASSROOM_PROPERTIES in the
 * class and to CLASSROOM_PROPERTY_TABLE in the .cpp, so a field is added, renamed or given another
 * default in its one row. Texts start empty and counts at 0.
 */
#pragma once

#include "vo/ObservableRecord.h"

// One vote of the room: question, choice mode ("1" one answer, else several) and counts.
#define VOTE_PROPERTIES(P)                                                                         \
    P(QString, id, setId, QStringLiteral(""))                                                      \
    P(QString, voteTitle, setVoteTitle, QStringLiteral(""))                                        \
    P(QString, voteMode, setVoteMode, QStringLiteral(""))                                          \
    P(int, voteCount, setVoteCount, 0)                                                             \
    P(int, count, setCount, 0)

class Vote : public ObservableRecord
{
    Q_OBJECT
    CLASSROOM_PROPERTIES(Vote, VOTE_PROPERTIES)

public:
    Vote() = default;

    static std::shared_ptr<Vote> parseObject(const FieldSource &source);
};
