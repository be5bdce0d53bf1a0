// The client's window and the desktop's tray, on a real X server (scripts/two-screens) whose tray
// the test plays: kept in the tray, a second start brings the window back to the front; a tray
// that stops gives the window back, active, and closing then asks for a confirmation although
// "keep in the tray" was kept.
#include "DummyXServer.h"

#include "support/Pictures.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

using TrayE2eTest = XServerHarness;

constexpr int kWaitMs = 15000;

} // namespace

TEST_F(TrayE2eTest, ASecondStartBringsTheWindowBackFromTheTrayAndWithoutATrayClosingConfirms)
{
    ASSERT_TRUE(x.startTray());
    ClientProcess &alice = startClientOnX(QStringLiteral("alice"));
    ASSERT_TRUE(alice.waitInRoom()) << alice.output().constData();
    ASSERT_TRUE(alice.state().value(QStringLiteral("tray")).toBool());
    const auto window = [&] { return alice.state().value(QStringLiteral("window")).toObject(); };
    const auto windowIs = [&](const char *flag, bool value) {
        return alice.waitFor([&](const QJsonObject &state) {
            return state.value(QStringLiteral("window")).toObject().value(QLatin1String(flag)).toBool() == value;
        }, kWaitMs);
    };
    // The close box; "Don't ask again" and No: the room stays, kept in the tray.
    ASSERT_TRUE(alice.closeWindow());
    ASSERT_TRUE(alice.clickOnceReachable(QStringLiteral("UIAlert"), 0, QStringLiteral("rememberBox"), kWaitMs));
    ASSERT_TRUE(alice.click(QStringLiteral("UIAlert"), 0, QStringLiteral("btnClose"))) << alice.output().constData();
    ASSERT_TRUE(windowIs("visible", false)) << qPrintable(QJsonDocument(window()).toJson());
    EXPECT_TRUE(alice.state().value(QStringLiteral("inRoom")).toBool());

    // Started again: the running window comes to the front, and this start ends.
    EXPECT_EQ(alice.startAgain(linkOf(QStringLiteral("alice")), x.clientEnvironment()), 0);
    EXPECT_TRUE(windowIs("visible", true)) << qPrintable(QJsonDocument(window()).toJson());
    EXPECT_TRUE(windowIs("active", true)) << qPrintable(QJsonDocument(window()).toJson());
    alice.grab().save(testsupport::picturesDir() + QStringLiteral("/Tray-back-from-a-second-start.png"));

    // Closed again: kept in the tray without a question. The tray stops (its panel ended): the
    // window comes back by itself, and the kept choice cannot hide it any more, so closing is
    // the confirmation, without a box to keep anything, and No keeps the window and the room.
    ASSERT_TRUE(alice.closeWindow());
    ASSERT_TRUE(windowIs("visible", false)) << qPrintable(QJsonDocument(window()).toJson());
    x.stopTray();
    EXPECT_TRUE(windowIs("visible", true)) << qPrintable(QJsonDocument(window()).toJson());
    // Back active: it takes keys and shows tips again.
    EXPECT_TRUE(windowIs("active", true)) << qPrintable(QJsonDocument(window()).toJson());
    ASSERT_TRUE(alice.waitFor([](const QJsonObject &state) { return !state.value(QStringLiteral("tray")).toBool(true); }, kWaitMs));
    ASSERT_TRUE(alice.closeWindow());
    ASSERT_TRUE(alice.waitFor([&](const QJsonObject &) { return alice.shows(QStringLiteral("UIAlert"), QStringLiteral("btnClose")); },
                              kWaitMs)) << qPrintable(QJsonDocument(window()).toJson());
    EXPECT_FALSE(alice.shows(QStringLiteral("UIAlert"), QStringLiteral("rememberBox")));
    alice.grab().save(testsupport::picturesDir() + QStringLiteral("/Tray-gone-confirmation.png"));
    ASSERT_TRUE(alice.click(QStringLiteral("UIAlert"), 0, QStringLiteral("btnClose")));
    EXPECT_TRUE(alice.waitFor([&](const QJsonObject &) { return !alice.shows(QStringLiteral("UIAlert"), QStringLiteral("btnClose")); },
                              kWaitMs));
    const QJsonObject after = alice.state();
    EXPECT_TRUE(after.value(QStringLiteral("window")).toObject().value(QStringLiteral("visible")).toBool());
    EXPECT_TRUE(after.value(QStringLiteral("inRoom")).toBool());
}
