// The login view's refusals with a real client process and the development server, as one
// table: fields left empty, a wrong password, an unknown account, a missing room and a wrong
// room password, each in the language the user chose (at the start, or by a switch on the login
// view: the client names it in its requests and the server answers in it), each answered once
// by Enter and once by a click on OK. The Enter that answers a message goes no further: the
// keyboard goes back to the field it came from and nothing is sent again (the server's log
// counts every refusal). The room password's Cancel and close box lead back to the login view,
// and after all of it the user enters with Enter in the password field.
#include "FormFields.h"
#include "ProcessHarness.h"

namespace {

using e2e::emptyFocusedField;
using e2e::fill;

const QString kLogin = QStringLiteral("UILogin");
const QString kAlert = QStringLiteral("UIAlert");
const QString kRoomPassword = QStringLiteral("UIRoomPassword");

struct Refusal
{
    const char *room;
    const char *account;
    const char *password;
    const char *roomPassword;       // typed on the room password view; null: none asked
    const char *english;
    const char *chinese;
};

const Refusal kRefusals[] = {
    {"", "alice", "alice-pass", nullptr, "Please enter the room number.", "请输入房间号。"},
    {"1001", "", "alice-pass", nullptr, "Please enter your account.", "请输入帐号。"},
    {"1001", "alice", "", nullptr, "Please enter your password.", "请输入密码。"},
    {"1001", "alice", "wrong", nullptr, "Wrong account or password.", "帐号或密码错误。"},
    {"1001", "nobody", "nobody-pass", nullptr, "Wrong account or password.", "帐号或密码错误。"},
    {"9999", "alice", "alice-pass", nullptr, "Room 9999 does not exist.", "房间 9999 不存在。"},
    {"1002", "alice", "alice-pass", "wrong", "Wrong room password.", "房间密码错误。"},
};

// The server's log lines that the table's refusals leave, each answered twice.
const std::pair<const char *, int> kServerRefusals[] = {
    {"login of alice to room 1001 refused", 2},
    {"login of nobody to room 1001 refused", 2},
    {"of room 9999 refused: no such room", 2},
    {"room password for room 1002 refused", 2},
};

enum class Language { English, Chinese, SwitchedToChinese };

class LoginRefusalsE2eTest : public ProcessHarness, public ::testing::WithParamInterface<Language>
{
protected:
    static QString shownMessage(ClientProcess &client) { return client.text(kAlert, QStringLiteral("message")); }

    // Answers the message on screen by Enter or by a click on OK; the message is gone at once
    // (an Enter that also reached the form would have sent it again) and the keyboard is back
    // in `field`.
    static ::testing::AssertionResult answer(ClientProcess &client, bool byEnter, const QString &field)
    {
        const HookAnswer answered = byEnter ? client.press(QStringLiteral("Return"))
                                            : client.click(kAlert, 0, QStringLiteral("btnOk"));
        if (!answered)
            return ::testing::AssertionFailure() << "answering: " << answered.why().toStdString();
        if (!shownMessage(client).isNull())
            return ::testing::AssertionFailure() << "the message is still shown: " << shownMessage(client).toStdString();
        const QString focus = client.state().value(QStringLiteral("focus")).toString();
        if (focus != field)
            return ::testing::AssertionFailure() << "the keyboard is on " << focus.toStdString();
        return ::testing::AssertionSuccess();
    }
};

TEST_P(LoginRefusalsE2eTest, EachRefusalInTheChosenLanguageAnsweredByEnterAndByAClick)
{
    ASSERT_TRUE(startServer());
    const Language language = GetParam();
    const QStringList arguments{QStringLiteral("--lang"),
                                language == Language::Chinese ? QStringLiteral("zh_CN") : QStringLiteral("en_US")};
    ClientProcess &client = startClientWithLink(QStringLiteral("alice"), QString(), arguments);
    ASSERT_TRUE(client.waitFor([&](const QJsonObject &) { return !client.text(kLogin, QStringLiteral("tiRoomID")).isNull(); }))
        << client.output().constData();
    if (language == Language::SwitchedToChinese) {
        // The login view's first language button is 简体中文.
        ASSERT_TRUE(client.click(QStringLiteral("SkinnedRadioButton"), 0));
        ASSERT_TRUE(client.waitFor([&](const QJsonObject &) {
            return client.text(kLogin, QStringLiteral("userLogin")) == QStringLiteral("登录");
        }));
    }
    const bool chinese = language != Language::English;

    int shown = 0;
    for (const Refusal &refusal : kRefusals) {
        for (const bool byEnter : {true, false}) {
            const QString expected = QString::fromUtf8(chinese ? refusal.chinese : refusal.english);
            SCOPED_TRACE(expected.toStdString() + (byEnter ? " answered by Enter" : " answered by a click"));
            // The room last: leaving a field with a room number looks the room up.
            ASSERT_TRUE(fill(client, kLogin, QStringLiteral("tiAccount"), QString::fromUtf8(refusal.account)));
            ASSERT_TRUE(fill(client, kLogin, QStringLiteral("tiPassword"), QString::fromUtf8(refusal.password)));
            ASSERT_TRUE(fill(client, kLogin, QStringLiteral("tiRoomID"), QString::fromUtf8(refusal.room)));
            ASSERT_TRUE(client.click(kLogin, 0, QStringLiteral("userLogin")));
            QString field = QStringLiteral("tiRoomID");
            if (refusal.roomPassword) {
                ASSERT_TRUE(client.waitFor([&](const QJsonObject &) { return !client.text(kRoomPassword, QStringLiteral("tiRoomPassword")).isNull(); }))
                    << client.output().constData();
                ASSERT_TRUE(fill(client, kRoomPassword, QStringLiteral("tiRoomPassword"), QString::fromUtf8(refusal.roomPassword)));
                ASSERT_TRUE(client.press(QStringLiteral("Return")));
                field = QStringLiteral("tiRoomPassword");
            }
            ASSERT_TRUE(client.waitFor([&](const QJsonObject &) { return shownMessage(client) == expected; }, 15000))
                << "shown: " << shownMessage(client).toStdString();
            if (shown++ == 0 || refusal.roomPassword)
                client.grab().save(testsupport::picturesDir()
                                   + QStringLiteral("/LoginRefusal-%1-%2.png").arg(int(language)).arg(shown));
            ASSERT_TRUE(answer(client, byEnter, field));
            if (refusal.roomPassword) {
                // The way back to the login view: Cancel once, the close box once.
                ASSERT_TRUE(client.click(kRoomPassword, 0, byEnter ? QStringLiteral("btnCancel") : QStringLiteral("closeBox")));
                ASSERT_TRUE(client.waitFor([&](const QJsonObject &) { return !client.text(kLogin, QStringLiteral("tiRoomID")).isNull(); }));
                ASSERT_TRUE(client.typeInto(kLogin, QStringLiteral("tiRoomID"), QString()));
            }
            // Empty again before the keyboard leaves it, so that leaving looks nothing up.
            ASSERT_TRUE(emptyFocusedField(client));
        }
    }

    // After all of it, Enter in the password field enters the room.
    ASSERT_TRUE(fill(client, kLogin, QStringLiteral("tiRoomID"), QStringLiteral("1001")));
    ASSERT_TRUE(fill(client, kLogin, QStringLiteral("tiAccount"), QStringLiteral("alice")));
    ASSERT_TRUE(fill(client, kLogin, QStringLiteral("tiPassword"), QStringLiteral("alice-pass")));
    ASSERT_TRUE(client.press(QStringLiteral("Return")));
    ASSERT_TRUE(client.waitInRoom()) << client.output().constData();

    // Nothing was sent twice.
    const QString log = QString::fromUtf8(server().log());
    for (const auto &[line, count] : kServerRefusals)
        EXPECT_EQ(log.count(QString::fromUtf8(line)), count) << line << "\n" << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, LoginRefusalsE2eTest,
                         ::testing::Values(Language::English, Language::Chinese, Language::SwitchedToChinese),
                         [](const ::testing::TestParamInfo<Language> &info) {
                             switch (info.param) {
                             case Language::English: return std::string("English");
                             case Language::Chinese: return std::string("Chinese");
                             case Language::SwitchedToChinese: return std::string("SwitchedToChinese");
                             }
                             return std::string();
                         });

} // namespace
