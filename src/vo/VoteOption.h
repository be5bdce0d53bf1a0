/*
 * Declares the record of a vote's answer from one property list. Class and .cpp both expand that
 * list, so its rows are the single place to change a field. Texts start empty; colour and count
 * start at 0, which for the colour is black.
 */
#pragma once

#include "vo/ObservableRecord.h"

// One answer of a vote: number label, text, bar colour (24-bit RGB) and votes.
#define VOTE_OPTION_PROPERTIES(P)                                                                  \
    P(QString, id, setId, QStringLiteral(""))                                                      \
    P(QString, rand, setRand, QStringLiteral(""))                                                  \
    P(QString, NO, setNO, QStringLiteral(""))                                                      \
    P(QString, option, setOption, QStringLiteral(""))                                              \
    P(int, optionColor, setOptionColor, 0)                                                         \
    P(int, count, setCount, 0)

class VoteOption : public ObservableRecord
{
    Q_OBJECT
    CLASSROOM_PROPERTIES(VoteOption, VOTE_OPTION_PROPERTIES)

public:
    VoteOption() = default;

    static std::shared_ptr<VoteOption> parseObject(const FieldSource &source);
};
