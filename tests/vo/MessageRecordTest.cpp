/*
 * Checks how a Message record takes values in and gives them back. The tests cover the defaults of
 * a new record, the conversions made by parseObject, the round trip through toValue, and access by
 * field name. Tests that produce log output install capture as Qt's message handler; it appends to
 * the shared s_console, so each of them clears that buffer first and puts the previous handler
 * back afterwards.
 */
#include "vo/Message.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::Value;

namespace {

QString s_console;

void capture(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    s_console += msg + QLatin1Char('\n');
}

} // namespace

TEST(MessageRecord, NewMessageDefaultsAndPrint)
{
    const Message m;
    EXPECT_EQ(m.messageType, Message::MESSAGE_TYPE_PUBLIC);
    EXPECT_EQ(m.messageAction, Message::MESSAGE_ACTION_SAY);
    EXPECT_EQ(m.approvalFlag, 1);
    EXPECT_TRUE(m.fontObj.isObject());
    EXPECT_TRUE(m.time.isNull());

    s_console.clear();
    // The previous handler goes back before the first ASSERT, because a failing ASSERT leaves the
    // test at once and would keep capture installed for later tests.
    QtMessageHandler previous = qInstallMessageHandler(capture);
    const QStringList lines = m.print().split('\n');
    qInstallMessageHandler(previous);
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], "messageSID:0");
    EXPECT_EQ(lines[1], "sendUserID:");
    EXPECT_EQ(lines[8], "messageType:public");
    EXPECT_EQ(lines[10], "faceWord:");
    EXPECT_TRUE(s_console.contains("sendUserID:"));
}

TEST(MessageRecord, FieldRules)
{
    Value source = Value::object();
    // Mismatched types are converted: 7.9 is cut to 7, the number 12 becomes the text "12", and
    // the text "false" switches the flag on because it is a non-empty string.
    source.set("messageSID", 7.9);
    source.set("sendUserID", 12);
    source.set("content", "hello");
    source.set("autoRevertFlag", "false");
    source.set("sendUserSex", Value::null());
    source.set("acceptPurview", "x");
    const Message m = Message::parseObject(source);
    EXPECT_EQ(m.messageSID, 7);
    EXPECT_EQ(m.sendUserID, "12");
    EXPECT_EQ(m.content, "hello");
    EXPECT_TRUE(m.autoRevertFlag);
    EXPECT_EQ(m.sendUserSex, 0);
    EXPECT_TRUE(std::isnan(m.acceptPurview));
    EXPECT_TRUE(std::isnan(m.approvalFlag));   // absent number: NaN, not the initial 1
    EXPECT_TRUE(m.fontObj.isNull());
    EXPECT_TRUE(m.messageType.isNull());

    Value noSid = Value::object();
    EXPECT_EQ(Message::parseObject(noSid).messageSID, 0);
}

TEST(MessageRecord, NullSourceGivesANewMessageAndAConsoleLine)
{
    s_console.clear();
    QtMessageHandler previous = qInstallMessageHandler(capture);
    const Message m = Message::parseObject(Value::null());
    qInstallMessageHandler(previous);
    EXPECT_EQ(m.toValue(), Message().toValue());
    EXPECT_FALSE(s_console.isEmpty());
}

TEST(MessageRecord, ValueFormAndByNameAccess)
{
    Message m;
    m.content = "hi";
    m.time = "10:11:12";
    Value font = Value::object();
    font.set("size", 12);
    m.fontObj = font;
    const Value v = m.toValue();
    EXPECT_EQ(v.fields().size(), Message::fieldNames().size());
    EXPECT_EQ(v.fields().first().first, "messageSID");
    EXPECT_TRUE(v.get("messageRnd").isNull());
    EXPECT_EQ(Message::parseObject(v).toValue(), v);

    // Setting by name converts too, so the text "2" is stored as the number 2. An unknown name is
    // refused with false, and reading one gives undefined.
    EXPECT_TRUE(m.setField("approvalFlag", "2"));
    EXPECT_EQ(m.approvalFlag, 2);
    EXPECT_FALSE(m.setField("nope", 1));
    EXPECT_EQ(m.field("content"), Value("hi"));
    EXPECT_TRUE(m.field("nope").isUndefined());
}
