/*
 * Checks that a floating-point number becomes a 24-bit colour by dropping its fraction and keeping
 * the low 24 bits, while -1, NaN and infinity give black.
 */
#include "common/ColourNumber.h"

#include <gtest/gtest.h>

#include <limits>

TEST(ColourNumber, ReadsTheLowColourBitsAndMakesTheRestBlack)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct { double value; QRgb rgb; } cases[] = {
        {0xFF0000, 0xFF0000}, {0x12345678, 0x345678}, {4294967296.0 + 0xABCDEF, 0xABCDEF},
        {255.9, 0xFF}, {-1, 0}, {nan, 0}, {inf, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ColourNumber::rgbOf(c.value) & 0xFFFFFFu, c.rgb) << c.value;
}
