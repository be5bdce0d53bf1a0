/*
 * Checks three helpers: local shared-object storage, copying fields from a dynamic value into a
 * typed target, and wrapping an event handler with extra arguments. The storage tests share a
 * fixture that points the process-wide default folder into a temporary directory, so each one
 * starts with no stored data. The copy tests set some target fields to telling values first, run
 * the copy, then compare both the changed and the untouched fields. The wrapper test records each
 * call in a list and compares the whole list at the end.
 */
#include "common/EventUtil.h"
#include "common/PropertyUtil.h"
#include "common/ShareObjUtil.h"

#include "platform/binding/ObservableProperties.h"
#include "platform/store/LocalStore.h"
#include "vo/Message.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using platform::Value;

namespace {

#define MESSAGE_LIKE_PROPERTIES(P)                                                               \
    P(QString, id, setId, QString("default-id"))                                                  \
    P(QString, text, setText, QString("default text"))                                           \
    P(int, count, setCount, 7)                                                                    \
    P(double, time, setTime, std::nan(""))                                                        \
    P(bool, privateFlag, setPrivateFlag, true)                                                    \
    P(Value, font, setFont, Value())

// Being a Q_OBJECT class defined in a source file, it needs the .moc include at the end of the
// file; without that the meta-object code would be missing at link time.
class MessageLike : public platform::binding::ObservableObject
{
    Q_OBJECT
    CLASSROOM_PROPERTIES(MessageLike, MESSAGE_LIKE_PROPERTIES)
};
CLASSROOM_PROPERTY_TABLE(MessageLike, MESSAGE_LIKE_PROPERTIES)

class ShareObjUtilTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test writes to a folder outside
    // the temporary directory.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::store::LocalStore::setDefaultFolder(m_dir.filePath("stores"));
    }
    // Runs before m_dir is destroyed, so the process-wide setting does not go on naming a deleted
    // folder in later tests.
    void TearDown() override { platform::store::LocalStore::setDefaultFolder(QString()); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ShareObjUtilTest, WrittenValuesComeBackAndClearedOnesDoNot)
{
    // A name that was never written reads as null.
    EXPECT_TRUE(ShareObjUtil::getLocalShareObj("rememberLocalSO-example.org").isNull());

    Value remember = Value::object();
    remember.set("roomID", "1001");
    remember.set("automaticLogin", "true");
    ShareObjUtil::setLocalShareObj("rememberLocalSO-example.org", remember);
    // This number is too large for 32 bits, so the round trip also shows that it is not narrowed
    // to an int. The second name is there to show below that clearing one entry leaves the other
    // alone.
    ShareObjUtil::setLocalShareObj("kickLocalSO-example.org-1001", Value(1700000000000.0));
    EXPECT_EQ(ShareObjUtil::getLocalShareObj("rememberLocalSO-example.org"), remember);
    EXPECT_EQ(ShareObjUtil::getLocalShareObj("kickLocalSO-example.org-1001"), Value(1700000000000.0));

    ShareObjUtil::clearLocalShareObj("rememberLocalSO-example.org");
    EXPECT_TRUE(ShareObjUtil::getLocalShareObj("rememberLocalSO-example.org").isNull());
    EXPECT_FALSE(ShareObjUtil::getLocalShareObj("kickLocalSO-example.org-1001").isNull());
    ShareObjUtil::clear();
    EXPECT_TRUE(ShareObjUtil::getLocalShareObj("kickLocalSO-example.org-1001").isNull());
}

TEST_F(ShareObjUtilTest, TheNameUndefinedWritesNothing)
{
    ShareObjUtil::setLocalShareObj("undefined", Value(1));
    EXPECT_TRUE(ShareObjUtil::getLocalShareObj("undefined").isNull());
    // Looks at the disk as well, because a null result alone could also come from a read that
    // ignores the name. A folder that was never created counts as empty too.
    EXPECT_TRUE(QDir(m_dir.filePath("stores")).isEmpty());
}

TEST_F(ShareObjUtilTest, FailedWriteIsIgnored)
{
    // A plain file stands where the path needs a directory, so "file/stores" cannot be created.
    // This fails whatever rights the user running the tests has.
    QFile blocker(m_dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    platform::store::LocalStore::setDefaultFolder(m_dir.filePath("file/stores"));
    ShareObjUtil::setLocalShareObj("fontLocalSOexample.org", Value("x"));    // must not throw or crash
    ShareObjUtil::setLocalShareObj("", Value("x"));
    EXPECT_TRUE(ShareObjUtil::getLocalShareObj("fontLocalSOexample.org").isNull());
}

TEST(PropertyUtilTest, CopiesNonEmptyFieldsConvertedToTheDeclaredTypes)
{
    MessageLike target;
    Value source = Value::object();
    source.set("id", 42);                       // number into text
    source.set("text", "");                     // empty text: the default stays
    source.set("count", "12");                  // numeric text into an integer
    source.set("time", 0);                      // 0 is copied: its text form is "0"
    source.set("privateFlag", false);           // false is copied: its text form is "false"
    source.set("font", Value::null());          // null: the default stays
    source.set("unknown", "ignored");
    PropertyUtil::copy(target, source);
    EXPECT_EQ(target.id(), "42");
    EXPECT_EQ(target.text(), "default text");
    EXPECT_EQ(target.count(), 12);
    EXPECT_EQ(target.time(), 0.0);
    EXPECT_FALSE(target.privateFlag());
    // The default is an undefined value, so this tells a skipped null from a copied one: a copied
    // null would not be undefined.
    EXPECT_TRUE(target.font().isUndefined());

    Value font = Value::object();
    font.set("size", 14);
    Value second = Value::object();
    second.set("font", font);
    second.set("count", "not a number");        // converts as an assignment does: 0
    // Count goes from 12 to 0, so text that is no number is converted and written, not skipped
    // like an empty text.
    PropertyUtil::copy(target, second);
    EXPECT_EQ(target.font(), font);
    EXPECT_EQ(target.count(), 0);

    PropertyUtil::copy(target, Value::null());  // nothing to copy, nothing thrown
    EXPECT_EQ(target.id(), "42");
}

TEST(PropertyUtilTest, FillsAChatMessageFromAServerObject)
{
    Value source = Value::object();
    source.set("sendUserID", 17);
    source.set("content", "hello");
    source.set("messageType", "");              // empty: the record's "public" stays
    source.set("reply", Value::null());
    source.set("approvalFlag", 0);
    source.set("notAField", "x");
    Message message;
    // Set to 1 beforehand so that the copied 0 can be seen.
    message.approvalFlag = 1;
    PropertyUtil::copy(message, source);
    EXPECT_EQ(message.sendUserID, "17");
    EXPECT_EQ(message.content, "hello");
    EXPECT_EQ(message.messageType, "public");
    EXPECT_EQ(message.reply, "");
    EXPECT_EQ(message.approvalFlag, 0.0);
}

TEST(EventUtilTest, WrapperPassesTheFirstEventAndTheExtraArguments)
{
    QList<std::pair<QString, int>> calls;
    auto wrapper = EventUtil::create<QString>(
        [&](const QString &event, int page) { calls.append({event, page}); }, 5);
    // The wrapper keeps the event of its first call: the second call passes "E2", yet the handler
    // gets "E" and 5 again.
    wrapper("E");
    wrapper("E2");
    EXPECT_EQ(calls, (QList<std::pair<QString, int>>{{"E", 5}, {"E", 5}}));
    EXPECT_EQ(EventUtil::toString(), "Class EventUtil");
}

#include "StoreAndObjectUtilTest.moc"
