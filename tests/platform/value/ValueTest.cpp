/*
 * Pins down how Value converts, compares and copies. Loose conversions follow script rules and
 * give a result for every kind tried, while the exact accessors return the caller's fallback when
 * the kind does not fit. Copies behave as independent values.
 */
#include "platform/value/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::Value;

TEST(Value, UndefinedAndNullStayApart)
{
    Value u, n = Value::null();
    EXPECT_TRUE(u.isUndefined());
    EXPECT_TRUE(n.isNull());
    EXPECT_NE(u, n);
    EXPECT_TRUE(u.isNullish() && n.isNullish());
    EXPECT_TRUE(std::isnan(u.toNumber()));
    EXPECT_EQ(n.toNumber(), 0);
}

TEST(Value, LooseConversions)
{
    struct Case { Value v; double number; int integer; bool flag; const char *text; };
    const double nan = std::nan("");
    // toInt() drops the fraction towards zero, so -2.5 gives -2, and wraps at 32 bits: 4294967297
    // is 2 to the power 32 plus 1 and gives 1. NaN and infinity give 0. "abc" is true although its
    // number is NaN, since only empty text is false.
    const Case cases[] = {
        {Value(), nan, 0, false, "undefined"},
        {Value::null(), 0, 0, false, "null"},
        {Value(true), 1, 1, true, "true"},
        {Value(42), 42, 42, true, "42"},
        {Value(2.5), 2.5, 2, true, "2.5"},
        {Value(-2.5), -2.5, -2, true, "-2.5"},
        {Value(nan), nan, 0, false, "NaN"},
        {Value(std::numeric_limits<double>::infinity()), INFINITY, 0, true, "Infinity"},
        {Value(4294967297.0), 4294967297.0, 1, true, "4294967297"},
        {Value("12"), 12, 12, true, "12"},
        {Value(""), 0, 0, false, ""},
        {Value(" 3 "), 3, 3, true, " 3 "},
        {Value("abc"), nan, 0, true, "abc"},
        {Value("0x10"), 16, 16, true, "0x10"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.v.debugString().toStdString());
        // NaN is unequal to itself, so EXPECT_EQ could not pass.
        if (std::isnan(c.number)) {
            EXPECT_TRUE(std::isnan(c.v.toNumber()));
        }
        else
            EXPECT_EQ(c.v.toNumber(), c.number);
        EXPECT_EQ(c.v.toInt(), c.integer);
        EXPECT_EQ(c.v.toBool(), c.flag);
        EXPECT_EQ(c.v.toString(), QString::fromUtf8(c.text));
    }
}

TEST(Value, ExactAccessorsFallBackOnWrongKind)
{
    EXPECT_EQ(Value("7").intOr(-1), -1);
    // An integer is accepted as a number, but text is not parsed and 1 is no flag.
    EXPECT_EQ(Value(7).numberOr(-1), 7);
    EXPECT_EQ(Value(7).stringOr(QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_TRUE(Value().stringOr().isNull());
    EXPECT_FALSE(Value(1).boolOr(false));
}

TEST(Value, ObjectsKeepFieldOrderAndCopyOnWrite)
{
    Value a = Value::object(QStringLiteral("vo.User"));
    // Setting "b" again changes its value and keeps its place, leaving two fields with "b" first.
    a.set(QStringLiteral("b"), 1).set(QStringLiteral("a"), 2).set(QStringLiteral("b"), 3);
    ASSERT_EQ(a.fields().size(), 2);
    EXPECT_EQ(a.fields()[0].first, QStringLiteral("b"));
    EXPECT_EQ(a.get(QStringLiteral("b")), Value(3));
    EXPECT_TRUE(a.get(QStringLiteral("missing")).isUndefined());
    EXPECT_EQ(a.className(), QStringLiteral("vo.User"));

    Value b = a;
    b.set(QStringLiteral("a"), QStringLiteral("changed"));
    EXPECT_EQ(a.get(QStringLiteral("a")), Value(2));
    EXPECT_TRUE(b.remove(QStringLiteral("b")));
    EXPECT_TRUE(a.has(QStringLiteral("b")));
}

TEST(Value, ArraysAndEquality)
{
    Value arr = Value::array({1, QStringLiteral("x"), Value()});
    EXPECT_EQ(arr.size(), 3);
    EXPECT_TRUE(arr.at(5).isUndefined());
    // Undefined joins as empty text here, though alone it converts to "undefined".
    EXPECT_EQ(arr.toString(), QStringLiteral("1,x,"));
    Value copy = arr;
    copy.append(std::nan(""));
    EXPECT_EQ(arr.size(), 3);
    // Value equality takes NaN as equal to NaN, yet keeps integer 1 apart from double 1.0.
    EXPECT_EQ(copy, Value::array({1, QStringLiteral("x"), Value(), std::nan("")}));
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_EQ(Value::bytes("ab"), Value::bytes("ab"));
}
