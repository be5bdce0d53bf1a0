// The runs' shrinker: whole kinds of steps go first, then pieces, and the failing step stays
// last; with families and replays side by side, against a replay that fails exactly while the
// sequence holds a few chosen steps, it must come down to those and cut the families first.
#include "RunShrinker.h"

#include <gtest/gtest.h>

TEST(RunShrinkerTest, KeepsOnlyTheStepsTheFailureNeedsWithTheFailingStepLast)
{
    // Fails where a "size" step comes before the last step and a "room 2" step anywhere before it.
    const auto replay = [](const RunSteps &steps) {
        bool sized = false, room = false;
        for (qsizetype i = 0; i + 1 < steps.size(); ++i) {
            sized = sized || steps.at(i).action == QLatin1String("size");
            room = room || (steps.at(i).action == QLatin1String("room") && steps.at(i).arg == 2);
        }
        return sized && room && steps.last().action == QLatin1String("enter") ? QStringLiteral("window kept") : QString();
    };
    const RunSteps failing{{"language", "a", 1}, {"room", "a", 1}, {"size", "a", 3}, {"language", "a", 0},
                           {"room", "a", 2}, {"tray", "a", 0}, {"size", "a", 1}, {"tray", "a", 1}, {"enter", "a", 0}};
    RunShrinker shrinker(replay, 60000);
    const RunSteps shortest = shrinker.shrink(failing, QStringLiteral("window kept"));
    ASSERT_EQ(shortest.size(), 3) << qPrintable(runsteps::listed(shortest));
    EXPECT_EQ(shortest.last().action, QStringLiteral("enter"));
    EXPECT_EQ(replay(shortest), QStringLiteral("window kept"));
    // The kinds the failure does not need went in one replay each, before any piece.
    EXPECT_LE(shrinker.replays(), 12);
}

namespace {

// Forty steps of three families (the family is the action's first letter); each step is told
// apart by its number.
RunSteps fortySteps()
{
    RunSteps out;
    for (int i = 1; i <= 40; ++i)
        out << RunStep{QStringLiteral("%1action").arg(QLatin1Char("abc"[i % 3])), QStringLiteral("alice"), i};
    return out;
}

QList<int> numbers(const RunSteps &steps)
{
    QList<int> out;
    for (const RunStep &step : steps)
        out << step.arg;
    return out;
}

QString firstLetter(const QString &action)
{
    return action.left(1);
}

} // namespace

TEST(RunShrinkerTest, SideBySideComesDownToTheStepsTheFailureNeeds)
{
    struct Case
    {
        const char *name;
        QList<int> needed;
        int jobs;
    };
    const Case cases[] = {
        {"two steps of two families, one replay at a time", {5, 22}, 1},
        {"two steps of two families, four side by side", {5, 22}, 4},
        {"three steps of one family", {3, 6, 30}, 3},
        {"the failing step alone", {}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<qsizetype> batches;
        const auto replay = [&](const QList<RunSteps> &candidates) {
            batches << candidates.size();
            QStringList out;
            for (const RunSteps &candidate : candidates) {
                bool fails = numbers(candidate).last() == 40;
                for (const int needed : c.needed)
                    fails = fails && numbers(candidate).contains(needed);
                out << (fails ? QStringLiteral("the failure") : QString());
            }
            return out;
        };
        RunShrinker shrinker(replay, firstLetter, c.jobs, 600000);
        QList<int> expected = c.needed;
        expected << 40;
        EXPECT_EQ(numbers(shrinker.shrink(fortySteps(), QStringLiteral("the failure"))), expected);
        ASSERT_FALSE(batches.isEmpty());
        EXPECT_EQ(batches.first(), qMin(3, c.jobs)) << "the first batch cuts the families";
        for (const qsizetype size : batches)
            EXPECT_LE(size, c.jobs);
    }
}

TEST(RunShrinkerTest, ADifferentFailureOrAPassKeepsTheSteps)
{
    const auto replay = [](const QList<RunSteps> &candidates) {
        QStringList out;
        for (qsizetype i = 0; i < candidates.size(); ++i)
            out << (i % 2 ? QStringLiteral("another failure") : QString());
        return out;
    };
    RunShrinker shrinker(replay, firstLetter, 2, 600000);
    EXPECT_EQ(numbers(shrinker.shrink(fortySteps(), QStringLiteral("the failure"))), numbers(fortySteps()));
}
