// The presenter sets up video polling in his polling window, from the application menu's
// polling row to the start button, and the other client's room follows the start and the end.
#include "ProcessHarness.h"

#include "support/Pictures.h"

using PollingE2eTest = ProcessHarness;

namespace {

// Whether the client's room runs a polling of that period (0: none runs).
std::function<bool(const QJsonObject &)> polling(double seconds)
{
    return [seconds](const QJsonObject &state) {
        const QJsonObject room = state.value(QStringLiteral("room")).toObject();
        return seconds == 0 ? room.value(QStringLiteral("pollingFlag")).toDouble() == 0
                            : room.value(QStringLiteral("pollingFlag")).toDouble() == 1
                                  && room.value(QStringLiteral("pollingLength")).toDouble() == seconds;
    };
}

} // namespace

TEST_F(PollingE2eTest, ThePresentersStartAndEndReachTheOtherClient)
{
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    ASSERT_TRUE(teacher.waitFor([](const QJsonObject &state) { return accounts(state).size() == 2; }))
        << qPrintable(teacher.users().join(QLatin1Char(',')));

    const QString win = QStringLiteral("UIPollingWin");
    // The application menu's polling row, which only the presenter has.
    ASSERT_TRUE(teacher.click(QStringLiteral("UIRoom"), 0, QStringLiteral("naviEntry4")));
    ASSERT_TRUE(teacher.click(QStringLiteral("UIAppMenu"), 0, QStringLiteral("poArea")));
    ASSERT_TRUE(teacher.typeInto(win, QStringLiteral("tiLen"), QStringLiteral("15")));
    ASSERT_TRUE(teacher.click(win, 0, QStringLiteral("selectAllButton")));
    teacher.grab(win).save(testsupport::picturesDir() + QStringLiteral("/Polling-teacher-window.png"));
    ASSERT_TRUE(teacher.click(win, 0, QStringLiteral("startButton")));
    EXPECT_TRUE(alice.waitFor(polling(15))) << server().log().constData();

    // The same button ends the run once the server's answer has come.
    ASSERT_TRUE(teacher.waitFor(polling(15)));
    ASSERT_TRUE(teacher.click(win, 0, QStringLiteral("startButton")));
    EXPECT_TRUE(alice.waitFor(polling(0)));
}
