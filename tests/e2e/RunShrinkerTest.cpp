// The runs' shrinker: whole kinds of steps go first, then pieces, and the failing step stays last.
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
