/*
 * Checks where a window is put when the screens may have changed: targetArea picks the screen area
 * for the old frame, then landed fits the frame into that area.
 */
#include "app/WindowLanding.h"

#include <gtest/gtest.h>

namespace {

// The two-monitor desktop, 1600x1000 (primary) beside 800x600, and what is left of it.
const QRect kWide(0, 0, 1600, 1000);
const QRect kSmall(1600, 0, 800, 600);

TEST(WindowLandingTest, AWindowLandsWholeOnTheScreenHoldingMostOfIt)
{
    struct Case {
        const char *name;
        QRect frame;
        QList<QRect> areas;
        QRect area, landed;
    } const cases[] = {
        {"whole on its screen: stays", {100, 50, 900, 600}, {kWide, kSmall}, kWide, {100, 50, 900, 600}},
        {"mostly on the small one, wider than it", {1500, 0, 883, 581}, {kWide, kSmall}, kSmall, {1600, 0, 800, 581}},
        {"its screen gone: the primary", {1600, 0, 800, 581}, {kWide}, kWide, {800, 0, 800, 581}},
        {"spread over both, one gone", {1000, 100, 1300, 700}, {kWide}, kWide, {300, 100, 1300, 700}},
        {"larger than what is left", {-50, -20, 1700, 1100}, {kWide}, kWide, kWide},
        {"above and left of every screen", {-900, -700, 883, 575}, {kWide, kSmall}, kWide, {0, 0, 883, 575}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The frame at 1500, 883 wide, has 100 columns on the wide screen and 783 on the small
        // one, so the small one is chosen; there the width is cut to 800 and the left edge moves
        // to 1600.
        const QRect area = WindowLanding::targetArea(c.frame, c.areas);
        EXPECT_EQ(area, c.area);
        EXPECT_EQ(WindowLanding::landed(c.frame, area), c.landed);
    }
    // With no screens the result is an empty rectangle.
    EXPECT_TRUE(WindowLanding::targetArea({0, 0, 10, 10}, {}).isEmpty());
}

} // namespace
