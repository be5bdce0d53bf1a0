// Two classroom client processes in one room of the development server, as the demo's two
// windows: they list each other, chat typed into one shows in the other, and a client that ends
// leaves the other's list.
#include "ProcessHarness.h"

#include "support/Pictures.h"

using TwoClientsE2eTest = ProcessHarness;

TEST_F(TwoClientsE2eTest, TwoClientsListEachOtherChatBothWaysAndSeeTheOtherLeave)
{
    ASSERT_TRUE(startTeacherAndAlice());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));

    const auto bothListed = [](const QJsonObject &state) {
        return listsExactly(state, {QStringLiteral("teacher"), QStringLiteral("alice")});
    };
    EXPECT_TRUE(alice.waitFor(bothListed)) << qPrintable(alice.users().join(QLatin1Char(',')));
    EXPECT_TRUE(teacher.waitFor(bothListed)) << qPrintable(teacher.users().join(QLatin1Char(',')));

    // Markup stays literal on the way.
    const QString question = QStringLiteral("Open your books <b>now</b> 第三页");
    ASSERT_TRUE(teacher.typeChat(question));
    EXPECT_TRUE(alice.waitFor([&](const QJsonObject &state) { return hasLine(state, question); }))
        << qPrintable(alice.chatTexts().join(QLatin1Char('\n')));
    ASSERT_TRUE(alice.typeChat(QStringLiteral("Which page?")));
    EXPECT_TRUE(teacher.waitFor([](const QJsonObject &state) { return hasLine(state, QStringLiteral("Which page?")); }))
        << qPrintable(teacher.chatTexts().join(QLatin1Char('\n')));

    teacher.grab().save(testsupport::picturesDir() + QStringLiteral("/TwoClients-teacher.png"));
    alice.grab().save(testsupport::picturesDir() + QStringLiteral("/TwoClients-alice.png"));

    alice.close();
    EXPECT_TRUE(teacher.waitFor([](const QJsonObject &state) { return accounts(state) == QStringList{QStringLiteral("teacher")}; }))
        << qPrintable(teacher.users().join(QLatin1Char(',')));
}
