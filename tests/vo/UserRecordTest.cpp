/*
 * Checks User and BaseUser records: parsing, the Value form, what reaches events and logs, and
 * change notices. The object helper builds sources and ConsoleCapture collects log output for as
 * long as it lives. Three outcomes are kept apart throughout: no source gives the initial values,
 * a source without a field gives null text or NaN, and a field that is present is converted. Two
 * fields have rules of their own: User's parse skips validateKey, and password appears in toValue
 * but not in toEventValue or debug output.
 */
#include "vo/User.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <cmath>

using platform::Value;

namespace {

Value object(std::initializer_list<std::pair<const char *, Value>> fields)
{
    Value v = Value::object();
    for (const auto &[name, value] : fields)
        v.set(QString::fromLatin1(name), value);
    return v;
}

// Collects everything written to the console while it lives.
class ConsoleCapture
{
public:
    // Qt takes a plain function pointer as handler, so the lambda can capture nothing and the text
    // has to be static. Instances share that text and the constructor clears it, so a nested
    // capture would wipe what the outer one had collected.
    ConsoleCapture()
    {
        s_text.clear();
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &msg) {
            s_text += msg + QLatin1Char('\n');
        });
    }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT.
    ~ConsoleCapture() { qInstallMessageHandler(m_previous); }
    const QString &text() const { return s_text; }

private:
    static inline QString s_text;
    QtMessageHandler m_previous;
};

} // namespace

TEST(UserRecord, MissingSourceGivesInitialValues)
{
    for (const Value &source : {Value(), Value::null()}) {
        const auto user = User::parseObject(source);
        // This has to be an ASSERT, since the lines after it dereference the pointer.
        ASSERT_TRUE(user);
        EXPECT_TRUE(user->id().isNull());
        EXPECT_TRUE(user->account().isNull());
        EXPECT_TRUE(user->password().isNull());
        EXPECT_TRUE(user->validateKey().isNull());
        EXPECT_FALSE(user->clientID().isNull());
        EXPECT_TRUE(user->clientID().isEmpty());
        EXPECT_FALSE(user->uniqueCode().isNull());
        EXPECT_EQ(user->platform(), "0");
        EXPECT_EQ(user->status(), 10);
        EXPECT_EQ(user->visitor(), 0);
        EXPECT_EQ(user->micNO(), 0);
    }
}

TEST(UserRecord, FieldRulesFromAnObject)
{
    // Each entry exercises one conversion. For numbers, "1" and true give 1, "abc" gives NaN, and
    // both empty text and null give 0. For text, 1 becomes "1" and 2.5 becomes "2.5", while null
    // stays null.
    const auto user = User::parseObject(object({{"id", 12345},
                                                {"name", Value::null()},
                                                {"visitor", "1"},
                                                {"onMic", true},
                                                {"micNO", "abc"},
                                                {"roomAdmin", ""},
                                                {"virtual", 1.0},
                                                {"sex", 1},
                                                {"platform", 2.5},
                                                {"userType", "isServer"},
                                                {"validateKey", "k"},
                                                {"hasMic", Value::null()}}));
    EXPECT_EQ(user->id(), "12345");
    EXPECT_TRUE(user->name().isNull());
    EXPECT_EQ(user->visitor(), 1);
    EXPECT_EQ(user->onMic(), 1);
    EXPECT_TRUE(std::isnan(user->micNO()));
    EXPECT_EQ(user->roomAdmin(), 0);
    EXPECT_EQ(user->virtual_(), 1);
    EXPECT_EQ(user->sex(), "1");
    EXPECT_EQ(user->platform(), "2.5");
    EXPECT_EQ(user->userType(), BaseUser::USER_TYPE_ISSERVER());
    EXPECT_TRUE(user->validateKey().isNull());   // never copied from the server
    EXPECT_EQ(user->hasMic(), 0);
    // Absent fields: text null, numbers NaN, whatever the initial value was.
    EXPECT_TRUE(user->uniqueCode().isNull());
    EXPECT_TRUE(user->clientID().isNull());
    EXPECT_TRUE(std::isnan(user->status()));
    EXPECT_TRUE(std::isnan(user->videoIndex()));
}

TEST(UserRecord, WrongShapedSourceGivesNullsNotACrash)
{
    // These sources are neither null nor undefined, so the initial values do not apply. They act
    // like an object that has none of the fields: id is null text and visitor is NaN, not its
    // initial 0.
    for (const Value &source : {Value(5), Value("text"), Value::array({Value(1)}), Value::bytes("xy")}) {
        const auto user = User::parseObject(source);
        EXPECT_TRUE(user->id().isNull());
        EXPECT_TRUE(std::isnan(user->visitor()));
    }
}

TEST(UserRecord, BaseParseReadsOnlyTheBaseIdentity)
{
    // BaseUser's parse does copy validateKey, unlike User's. It ignores hasCamera, which stays at
    // 0 although the source holds 1.
    const auto base = BaseUser::parseObject(object({{"id", "7"}, {"validateKey", "vk"}, {"hasCamera", 1}}));
    EXPECT_EQ(base->id(), "7");
    EXPECT_EQ(base->validateKey(), "vk");
    EXPECT_EQ(base->hasCamera(), 0);
    EXPECT_TRUE(base->password().isNull());
}

TEST(UserRecord, ValueFormKeepsOrderAndRoundTrips)
{
    const Value source = object({{"id", "u1"}, {"account", "acc"}, {"password", "s3cret"}, {"onMic", 1},
                                 {"pollingTime", "0"}, {"virtual", 0}});
    const auto user = User::parseObject(source);
    const Value v = user->toValue();
    ASSERT_EQ(v.fields().size(), user->propertyNames().size());
    EXPECT_EQ(v.fields().first().first, "id");
    EXPECT_EQ(v.fields().at(10).first, "uniqueCode");   // User's own fields after the ten base ones
    // The field travels as "virtual"; only the C++ getter has the trailing underscore, because
    // virtual is a keyword.
    EXPECT_TRUE(v.has("virtual"));
    EXPECT_TRUE(v.get("name").isNull());                 // null text travels as null
    EXPECT_EQ(v.get("password"), Value("s3cret"));

    // validateKey is the one field a parse leaves alone; the rest come back unchanged.
    const auto again = User::parseObject(v);
    // The first parse already left validateKey null, and setting it here keeps the comparison
    // independent of that.
    Value expected = v;
    expected.set("validateKey", Value::null());
    EXPECT_EQ(again->toValue(), expected);
}

TEST(UserRecord, PasswordNeverInEventsOrDiagnostics)
{
    auto user = User::parseObject(object({{"id", "u1"}, {"password", "s3cret"}}));
    EXPECT_FALSE(user->toEventValue().has("password"));
    EXPECT_TRUE(user->toEventValue().has("id"));
    EXPECT_FALSE(user->debugString().contains("s3cret"));
    EXPECT_TRUE(user->debugString().contains("u1"));

    ConsoleCapture console;
    // The user is streamed as smart pointer, object and raw pointer, because each form may pick a
    // different stream operator and none of them may print the password.
    qDebug() << user;
    qDebug() << *user;
    qDebug() << user.get();
    qWarning() << user->toEventValue().debugString();
    EXPECT_TRUE(console.text().contains("u1"));
    EXPECT_FALSE(console.text().contains("s3cret"));
}

TEST(UserRecord, ClassLevelRolesAndChangeRule)
{
    EXPECT_EQ(BaseUser::USER_TYPE_ISADMIN(), "isAdmin");
    EXPECT_EQ(BaseUser::USER_TYPE_ISUSER(), "isUser");
    EXPECT_EQ(BaseUser::CHAT_STATUS_DEFAULT(), 10);
    EXPECT_EQ(BaseUser::CHAT_STATUS_PILFER(), -3);
    EXPECT_EQ(BaseUser::staticEventDispatcher().className(), "BaseUser");

    User user;
    int notices = 0;
    QObject::connect(&user, &platform::binding::ObservableObject::propertyChange, [&notices] { ++notices; });
    // Setting a value equal to the current one sends no notice: visitor starts at 0 and name
    // starts as null text.
    user.setVisitor(0);
    user.setName(QString());
    EXPECT_EQ(notices, 0);
    // NaN differs from everything, itself included, so the second identical call counts as a
    // change again and the total is 2.
    user.setVisitor(std::nan(""));
    user.setVisitor(std::nan(""));
    EXPECT_EQ(notices, 2);
}
