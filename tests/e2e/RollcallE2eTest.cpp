// A roll call between two client processes: the presenter starts it from the roll-call window
// of the application menu, the participant's sign-in window opens and the participant signs in,
// and the presenter's window counts the sign-in when the roll call ends.
#include "ProcessHarness.h"

#include "support/Pictures.h"
#include "support/ShippedLanguage.h"
#include "support/WaitUntil.h"

using RollcallE2eTest = ProcessHarness;

TEST_F(RollcallE2eTest, ThePresenterCallsTheRollAndItsWindowCountsTheParticipantsSignIn)
{
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    const auto bothListed = [](const QJsonObject &state) {
        return listsExactly(state, {QStringLiteral("teacher"), QStringLiteral("alice")});
    };
    ASSERT_TRUE(teacher.waitFor(bothListed));
    const auto shows = [](ClientProcess &process, const char *window, const char *child, const QString &part) {
        return testsupport::waitUntil([&] {
            const QString text = process.text(QString::fromLatin1(window), QString::fromLatin1(child));
            return !text.isNull() && text.contains(part);
        }, 30000);
    };

    ASSERT_TRUE(teacher.click(QStringLiteral("UIRoom"), 0, QStringLiteral("naviEntry4")));
    ASSERT_TRUE(shows(teacher, "UIAppMenu", "roLabel", QString()));
    ASSERT_TRUE(teacher.click(QStringLiteral("UIAppMenu"), 0, QStringLiteral("roBox")));
    ASSERT_TRUE(shows(teacher, "UIRollcallInfoWin", "tiCountdown", QString())) << teacher.output().constData();
    ASSERT_TRUE(teacher.typeInto(QStringLiteral("UIRollcallInfoWin"), QStringLiteral("tiCountdown"), QStringLiteral("120")));
    ASSERT_TRUE(teacher.click(QStringLiteral("UIRollcallInfoWin"), 0, QStringLiteral("btnRollcall")));

    ASSERT_TRUE(shows(alice, "UIRollcallWin", "ssLabel", QString())) << alice.output().constData();
    alice.grab(QStringLiteral("UIRollcallWin")).save(testsupport::picturesDir() + QStringLiteral("/Rollcall-alice-sign-in.png"));
    ASSERT_TRUE(alice.click(QStringLiteral("UIRollcallWin"), 0, QStringLiteral("signBox")));
    EXPECT_TRUE(testsupport::waitUntil([&] { return alice.text(QStringLiteral("UIRollcallWin"), QStringLiteral("ssLabel")).isNull(); }, 30000));
    // The sign-in and the presenter's stop take different ways to the server: the stop waits
    // until the sign-in has arrived.
    ASSERT_TRUE(testsupport::waitUntil([&] { return server().log().contains("alice signed in to the roll call"); }, 30000))
        << server().log().constData();

    // The presenter stops the roll call: one participant called, none absent, and the sheet.
    ASSERT_TRUE(teacher.click(QStringLiteral("UIRollcallInfoWin"), 0, QStringLiteral("btnRollcall")));
    EXPECT_TRUE(shows(teacher, "UIRollcallInfoWin", "lblResult", QStringLiteral("<b>1</b>")))
        << qPrintable(teacher.text(QStringLiteral("UIRollcallInfoWin"), QStringLiteral("lblResult"))) << server().log().constData();
    EXPECT_TRUE(teacher.text(QStringLiteral("UIRollcallInfoWin"), QStringLiteral("lblResult")).contains(QStringLiteral("<b>0</b>")));
    // The download button's text, in whichever shipped language the client speaks.
    QStringList download;
    for (const QString &code : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(code));
        download << Lang::getInstance()->getStrings(QStringLiteral("UIRollcallInfoWin_DownloadRollcall"), {});
    }
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return download.contains(teacher.text(QStringLiteral("UIRollcallInfoWin"), QStringLiteral("btnSaveing")));
    }, 30000)) << qPrintable(teacher.text(QStringLiteral("UIRollcallInfoWin"), QStringLiteral("btnSaveing")));
    teacher.grab(QStringLiteral("UIRollcallInfoWin")).save(testsupport::picturesDir() + QStringLiteral("/Rollcall-teacher-result.png"));
}
