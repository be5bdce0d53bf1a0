/*
 * Checks the smaller records: ShareFile, Vote, VoteOption, LineOption and PlaybackUser. Most tests
 * build a Value object, parse it and compare the getters, with a null source as the contrast that
 * gives initial values. They also pin down which numbers are doubles, where an absent field reads
 * as NaN, and which are integers, where it reads as 0. PlaybackUser is made by its own factory
 * instead of being parsed.
 */
#include "vo/LineOption.h"
#include "vo/PlaybackUser.h"
#include "vo/ShareFile.h"
#include "vo/Vote.h"
#include "vo/VoteOption.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::Value;

TEST(SmallRecords, ShareFile)
{
    Value source = Value::object();
    source.set("id", 3);
    source.set("count", "12");
    const auto file = ShareFile::parseObject(source);
    EXPECT_EQ(file->id(), "3");
    EXPECT_EQ(file->count(), 12);
    EXPECT_TRUE(std::isnan(file->publicFile()));
    EXPECT_TRUE(std::isnan(file->currentCount()));
    EXPECT_TRUE(file->url().isNull());

    // A null source keeps the initial values, so currentCount is 1 here, although the object above
    // that lacked the field gave NaN.
    const auto none = ShareFile::parseObject(Value::null());
    EXPECT_EQ(none->currentCount(), 1);
    EXPECT_EQ(none->count(), 0);
}

TEST(SmallRecords, VoteIntegersAreCutAndWrapped)
{
    struct Case {
        Value count;
        int expected;
    };
    // The fraction is cut towards zero, then the number wraps modulo 2^32: -7.9 gives -7, and
    // 4294967297 is 2^32 + 1 and gives 1. Text that is no number, NaN and 1e300 give 0.
    const Case cases[] = {{Value("7"), 7}, {Value(7.9), 7}, {Value(-7.9), -7}, {Value(), 0},
                          {Value::null(), 0}, {Value("x"), 0}, {Value(4294967297.0), 1},
                          {Value(std::nan("")), 0}, {Value(1e300), 0}};
    for (const Case &c : cases) {
        Value source = Value::object();
        // The undefined case leaves the key out altogether, so it tests an absent field and not
        // one holding a value.
        if (!c.count.isUndefined())
            source.set("count", c.count);
        SCOPED_TRACE(c.count.debugString().toStdString());
        EXPECT_EQ(Vote::parseObject(source)->count(), c.expected);
    }
    EXPECT_TRUE(Vote::parseObject(Value::object())->voteMode().isNull());
}

TEST(SmallRecords, VoteOptionAndLineOption)
{
    const auto option = VoteOption::parseObject(Value::null());
    EXPECT_TRUE(option->NO().isEmpty());
    EXPECT_FALSE(option->NO().isNull());
    EXPECT_EQ(option->optionColor(), 0);

    Value source = Value::object();
    source.set("NO", 2);
    source.set("optionColor", 16777214);
    const auto parsed = VoteOption::parseObject(source);
    EXPECT_EQ(parsed->NO(), "2");
    EXPECT_EQ(parsed->optionColor(), 16777214);
    EXPECT_EQ(VoteOption::parseObject(parsed->toValue())->toValue(), parsed->toValue());

    const auto line = LineOption::parseObject(Value::object());
    EXPECT_TRUE(std::isnan(line->bytesLoaded()));
    EXPECT_TRUE(line->title().isNull());
}

// The media player's user record: a fresh "osmf" identity for each connection attempt, the
// same text as id, account and name, and nothing else set.
TEST(PlaybackUserRecord, EachAttemptNamesANewOsmfUser)
{
    const auto first = PlaybackUser::forConnectAttempt();
    const auto second = PlaybackUser::forConnectAttempt();
    EXPECT_TRUE(first->id().startsWith(QLatin1String("osmf")));
    // More than four characters means that something follows the "osmf" prefix.
    EXPECT_GT(first->id().size(), 4);
    EXPECT_NE(first->id(), second->id());
    EXPECT_EQ(first->account(), first->id());
    EXPECT_EQ(first->name(), first->id());
    EXPECT_TRUE(first->password().isNull());
    EXPECT_TRUE(first->userType().isNull());
    EXPECT_EQ(first->status(), 10);
    // QString compares null and empty text as equal, so this line accepts either.
    EXPECT_EQ(first->clientID(), QString(QLatin1String("")));
    const platform::Value argument = first->connectArgument();
    EXPECT_EQ(argument.get(QStringLiteral("id")).toString(), first->id());
    EXPECT_EQ(argument.get(QStringLiteral("status")).toNumber(), 10);
    const PlaybackUser fresh;
    EXPECT_TRUE(fresh.id().isNull());
}
