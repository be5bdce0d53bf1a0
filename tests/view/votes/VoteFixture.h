/*
 * Fills the room model with a running vote and a signed-in user, from which the vote windows take
 * their contents. Tests rely on the ids, numbers and colours given out here, so changing them
 * changes expected values elsewhere.
 */
#pragma once

#include "ToolWindowFixture.h"

#include "vo/User.h"
#include "vo/Vote.h"

#include <QStringList>

// A running vote in the room model, as the room's vote handler stores it: the vote and its
// options in the server's form, ids "11", "12" ... numbered from 1.
class VoteTest : public ToolWindowTest
{
protected:
    void putVote(const QString &mode, const QStringList &options, const QList<int> &counts = {}, int total = 0,
                 const QString &title = QStringLiteral("Lunch?"))
    {
        auto vote = std::make_shared<Vote>();
        vote->setVoteTitle(title);
        vote->setVoteMode(mode);
        vote->setCount(total);
        // The option list outlives a single vote, so a second putVote() would otherwise add to the
        // old options.
        model->voteOptionList()->clear();
        for (int i = 0; i < options.size(); ++i) {
            platform::Value option = platform::Value::object();
            option.set(QStringLiteral("id"), QString::number(11 + i));
            option.set(QStringLiteral("rand"), QString::number(11 + i));
            option.set(QStringLiteral("NO"), QString::number(i + 1));
            option.set(QStringLiteral("option"), options[i]);
            // Each step shifts the colour: the first option gets 0x3C7F32, the second 0x6C8F52.
            option.set(QStringLiteral("optionColor"), 0x3C7F32 + 0x301020 * i);
            // value() gives 0 past the end of the list, so a test may leave counts out.
            option.set(QStringLiteral("count"), counts.value(i));
            model->voteOptionList()->append(option);
        }
        // Set last, so that whatever reacts to the new vote already finds its options.
        model->setCurrentVote(vote);
    }
    void signIn(const QString &type)
    {
        auto user = std::make_shared<User>();
        user->setId(QStringLiteral("u7"));
        user->setAccount(QStringLiteral("ann"));
        user->setName(QStringLiteral("Ann"));
        // Present so that a test can prove it never leaves with an answer.
        user->setPassword(QStringLiteral("secret"));
        user->setUserType(type);
        model->setCurrentUser(user);
    }
};
