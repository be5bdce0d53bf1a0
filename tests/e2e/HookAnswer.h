#pragma once

#include <QString>

#include <gtest/gtest.h>

// A client's answer to a user's action through its test socket: done, or why not (the rule the
// client's hook refused it by, such as "covered by blocker", or no answer at all). Tests use it
// as a bool; in ASSERT_TRUE/EXPECT_TRUE a failure shows the reason.
class HookAnswer
{
public:
    static HookAnswer done() { return HookAnswer(QString()); }
    // `reason`: the name of the rule that refused it, where the hook gave one ("disabled", ...).
    static HookAnswer refused(const QString &why, const QString &reason = {})
    {
        HookAnswer answer(why.isEmpty() ? QStringLiteral("refused") : why);
        answer.m_reason = reason;
        return answer;
    }

    operator bool() const { return m_why.isEmpty(); }
    operator ::testing::AssertionResult() const
    {
        if (m_why.isEmpty())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the client refused: " << m_why.toStdString();
    }
    QString why() const { return m_why; }
    QString reason() const { return m_reason; }

private:
    explicit HookAnswer(const QString &why) : m_why(why) {}
    QString m_why;
    QString m_reason;
};
