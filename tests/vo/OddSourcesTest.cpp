/*
 * Feeds a list of unusual values to the record parsers, first as the whole source and then as the
 * value of every known field. oddValues supplies the list and parseAll runs one source through the
 * eight record types. The loop has no expectations of its own: it passes by reaching its end
 * without an exception or a crash. A last block checks two out-of-range integers by value.
 */
#include "vo/LineOption.h"
#include "vo/Message.h"
#include "vo/Room.h"
#include "vo/ShareFile.h"
#include "vo/User.h"
#include "vo/Vote.h"
#include "vo/VoteOption.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::Value;

namespace {

QList<Value> oddValues()
{
    Value nested = Value::object("some.Class");
    nested.set("inner", Value::array({Value(1), Value::null()}));
    platform::value::Externalizable ext;
    ext.className = "flex.messaging.io.ArrayCollection";
    ext.raw = QByteArray("\x09\x01", 2);
    return {Value(), Value::null(), Value(true), Value(std::numeric_limits<int>::min()),
            Value(std::nan("")), Value(std::numeric_limits<double>::infinity()), Value(-1e308),
            Value(""), Value("  12  "), Value("0x1F"), Value("\xE7\xB3\xBB\xE7\xBB\x9F"),
            Value::date(1.7e12), Value::array(), nested, Value::bytes("\0\xff"), Value(ext)};
}

void parseAll(const Value &source)
{
    User::parseObject(source);
    BaseUser::parseObject(source);
    Room::parseObject(source);
    ShareFile::parseObject(source);
    Vote::parseObject(source);
    VoteOption::parseObject(source);
    LineOption::parseObject(source);
    Message::parseObject(source).print();
}

} // namespace

// Whatever the server sends, in place of a record or of any of its fields, a parse gives a
// record and never throws or crashes.
TEST(OddSources, EveryRecordTakesAnyValue)
{
    // Message::print writes to the console, so a silent handler keeps the loop from flooding the
    // test output.
    QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const QList<Value> odd = oddValues();
    // The names of all the records are joined into one list, so each parser also meets fields that
    // belong to other records.
    QStringList names = User().propertyNames() + Room().propertyNames() + Message::fieldNames() +
                        ShareFile().propertyNames() + Vote().propertyNames() + VoteOption().propertyNames() +
                        LineOption().propertyNames();
    for (const Value &v : odd) {
        parseAll(v);
        Value everyField = Value::object();
        for (const QString &name : names)
            everyField.set(name, v);
        parseAll(everyField);
    }
    qInstallMessageHandler(previous);

    Value big = Value::object();
    big.set("optionColor", 1e300);
    // Integers wrap modulo 2^32: -2147483649 + 4294967296 = 2147483647. The double 1e300 is a
    // multiple of 2^32, so it leaves 0.
    big.set("count", -2147483649.0);
    const auto option = VoteOption::parseObject(big);
    EXPECT_EQ(option->optionColor(), 0);
    EXPECT_EQ(option->count(), 2147483647);
}
