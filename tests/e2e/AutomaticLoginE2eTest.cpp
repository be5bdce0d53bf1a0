// Automatic login on the desktop with real client processes against the development server:
// the user ticks "Log in automatically" on the login view and enters; at the next start of the
// program, opened without a link, the client enters the same room by itself with the
// remembered room and account and the keyring's password, and its room settings show the
// choice. The keyring is the test's (TestKeyringHost): no password is ever in a file.
#include "ProcessHarness.h"
#include "TestKeyringHost.h"

#include <QDirIterator>
#include <QFile>

namespace {

// The files under `folder` that hold `text`.
QStringList filesHolding(const QString &folder, const QByteArray &text)
{
    QStringList found;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            found << file.fileName();
    }
    return found;
}

} // namespace

using AutomaticLoginE2eTest = ProcessHarness;

TEST_F(AutomaticLoginE2eTest, ARememberedLoginEntersByItselfAtTheNextStart)
{
    TestKeyringHost keyring(QDir(folder()).filePath(QStringLiteral("keyring")));
    ASSERT_TRUE(keyring.listening());
    ASSERT_TRUE(startServer());
    const QString login = QStringLiteral("UILogin");
    const QString account = QStringLiteral("teacher");

    ClientProcess &first = startClientWithLink(account, QString(), {}, keyring.environment());
    const QString profile = first.profileDir();
    ASSERT_TRUE(first.waitFor([&](const QJsonObject &) { return !first.text(login, QStringLiteral("tiRoomID")).isNull(); }))
        << first.output().constData();
    ASSERT_TRUE(first.typeInto(login, QStringLiteral("tiRoomID"), QStringLiteral("1001")));
    ASSERT_TRUE(first.typeInto(login, QStringLiteral("tiAccount"), account));
    ASSERT_TRUE(first.typeInto(login, QStringLiteral("tiPassword"), QStringLiteral("teacher-pass")));
    ASSERT_TRUE(first.click(login, 0, QStringLiteral("cbAutomaticLogin")));
    ASSERT_EQ(first.checked(login, QStringLiteral("cbAutomaticLogin")), std::optional<bool>(true));
    ASSERT_TRUE(first.click(login, 0, QStringLiteral("userLogin")));
    ASSERT_TRUE(first.waitInRoom()) << first.output().constData();
    EXPECT_EQ(keyring.store().size(), 1);
    first.close();
    EXPECT_EQ(filesHolding(profile, "teacher-pass"), QStringList());

    ClientProcess &second = startClientWithLink(account, QString(), {}, keyring.environment());
    ASSERT_TRUE(second.waitInRoom()) << second.output().constData();
    EXPECT_EQ(second.state().value(QStringLiteral("account")).toString(), account);
    // The choice stays on offer: the room settings show it ticked.
    ASSERT_TRUE(second.waitFor([&](const QJsonObject &) {
        return second.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxRoomSettings"));
    }));
    EXPECT_TRUE(second.waitFor([&](const QJsonObject &) {
        return second.checked(QStringLiteral("UIManageRoomWin"), QStringLiteral("cbAutomaticLogin")) == std::optional<bool>(true);
    }));
    EXPECT_EQ(filesHolding(profile, "teacher-pass"), QStringList());
}
