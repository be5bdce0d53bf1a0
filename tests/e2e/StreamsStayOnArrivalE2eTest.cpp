// Somebody's entry starts nobody's picture again. The presenter and Alice are put on the
// discussion stage within their first seconds in the room and play on each other's client; then
// Carol enters. Neither stream is published again, not when its own client's entry work ends and
// not for Carol's entry, and no player of either starts its stream again: not on the presenter's
// and Alice's clients, and not on Carol's once hers play.
#include "ProcessHarness.h"

#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QRegularExpression>

#include <cstdio>
#include <optional>

namespace streams_stay {

constexpr int kWaitMs = 30000;
// A view plays once it has shown this many pictures since it was first followed (the camera
// sends 15 a second).
constexpr int kPlaying = 10;

const QString kPublishers[] = {QStringLiteral("teacher"), QStringLiteral("alice")};

// The client's followed views of `account`'s stream (none before a watchPlayback found one).
QList<QJsonObject> viewsOf(ClientProcess &client, const QString &account)
{
    QList<QJsonObject> views;
    const QJsonObject answer = client.request(QJsonObject{{QStringLiteral("op"), QStringLiteral("playback")}});
    for (const QJsonValue &view : answer.value(QStringLiteral("views")).toArray())
        if (view.toObject().value(QStringLiteral("account")).toString() == account)
            views << view.toObject();
    return views;
}

void watchFromNow(ClientProcess &client)
{
    client.request(QJsonObject{{QStringLiteral("op"), QStringLiteral("watchPlayback")}});
}

// Whether every other publisher's stream comes to play on `client`, each view having shown
// `kPlaying` pictures more than when this was first asked; the client follows its views from the
// first look that finds one of each publisher's, unless it follows them already.
bool playsTheOthers(ClientProcess &client, const QString &self)
{
    const auto followsAll = [&] {
        for (const QString &account : kPublishers)
            if (account != self && viewsOf(client, account).isEmpty())
                return false;
        return true;
    };
    if (!followsAll())
        if (!testsupport::waitUntil([&] { watchFromNow(client); return followsAll(); }, kWaitMs))
            return false;
    QMap<QString, int> before;
    for (const QString &account : kPublishers)
        for (const QJsonObject &view : viewsOf(client, account))
            before[account + view.value(QStringLiteral("host")).toString()] = view.value(QStringLiteral("pictures")).toInt();
    return testsupport::waitUntil([&] {
        for (const QString &account : kPublishers)
            for (const QJsonObject &view : viewsOf(client, account))
                if (view.value(QStringLiteral("pictures")).toInt() < before.value(account + view.value(QStringLiteral("host")).toString()) + kPlaying)
                    return false;
        return true;
    }, kWaitMs);
}

// The followed views of the publishers' streams on `client` that started their stream again.
QStringList restartedOn(ClientProcess &client)
{
    QStringList restarted;
    for (const QString &account : kPublishers)
        for (const QJsonObject &view : viewsOf(client, account))
            if (view.value(QStringLiteral("restarted")).toBool())
                restarted << account + QLatin1Char(' ') + view.value(QStringLiteral("host")).toString();
    return restarted;
}

class StreamsStayOnArrivalE2eTest : public InBothRelays<ProcessHarness>
{
protected:
    // How often the server let `account` publish her stream.
    int publishesOf(const QString &account)
    {
        const QRegularExpression line(QStringLiteral("^devserver: publish of \\S+ by %1$").arg(account),
                                      QRegularExpression::MultilineOption);
        int count = 0;
        for (auto match = line.globalMatch(QString::fromUtf8(server().log())); match.hasNext(); match.next())
            ++count;
        return count;
    }

    // Whether no client's own publishing has a wait before it any more.
    bool nobodyWaitsToPublish(const QList<ClientProcess *> &clients)
    {
        return testsupport::waitUntil([&] {
            for (ClientProcess *each : clients)
                if (each->state().value(QStringLiteral("publishWaits")).toBool(true))
                    return false;
            return true;
        }, kWaitMs);
    }
};

INSTANTIATE_IN_BOTH_RELAYS(StreamsStayOnArrivalE2eTest);

TEST_P(StreamsStayOnArrivalE2eTest, ALateArrivalRestartsNoPlayerAndNobodyPublishesAgain)
{
    QElapsedTimer took;
    took.start();
    ASSERT_TRUE(startServer(discussionRoomsFile()));
    ClientProcess &teacher = startClient(QStringLiteral("teacher"));
    ClientProcess &alice = startClient(QStringLiteral("alice"));
    for (ClientProcess *each : {&teacher, &alice})
        ASSERT_TRUE(each->waitInRoom()) << each->output().constData();
    ASSERT_TRUE(teacher.waitFor([](const QJsonObject &state) { return accounts(state).size() == 2; }))
        << server().log().constData();
    // On the stage before their clients' entry work is over (it would publish them again).
    ASSERT_TRUE(putOnStage(teacher, QStringLiteral("1")));
    ASSERT_TRUE(putOnStage(teacher, QStringLiteral("11")));
    // Put there only after their clients' entry work, they would not be published again by it
    // anyway: the test says which it was.
    const bool inTime = teacher.state().value(QStringLiteral("publishWaits")).toBool()
        && alice.state().value(QStringLiteral("publishWaits")).toBool();
    ASSERT_TRUE(playsTheOthers(teacher, QStringLiteral("teacher"))) << server().log().constData();
    ASSERT_TRUE(playsTheOthers(alice, QStringLiteral("alice"))) << server().log().constData();

    // Carol enters while their clients may still wait to publish.
    for (ClientProcess *each : {&teacher, &alice})
        watchFromNow(*each);
    ClientProcess &carol = startClient(QStringLiteral("carol"));
    ASSERT_TRUE(carol.waitInRoom()) << carol.output().constData();
    ASSERT_TRUE(playsTheOthers(carol, QStringLiteral("carol"))) << server().log().constData();
    ASSERT_TRUE(nobodyWaitsToPublish({&teacher, &alice, &carol}));
    for (ClientProcess *each : {&teacher, &alice})
        ASSERT_TRUE(playsTheOthers(*each, each->state().value(QStringLiteral("account")).toString()));

    for (ClientProcess *each : {&teacher, &alice, &carol})
        EXPECT_EQ(restartedOn(*each), QStringList()) << qPrintable(each->state().value(QStringLiteral("account")).toString());
    for (const QString &account : kPublishers)
        EXPECT_EQ(publishesOf(account), 1) << qPrintable(account) << "\n" << server().log().constData();
    std::printf("the stage and the late arrival: %lld ms; on the stage %s their entry work was over\n",
                static_cast<long long>(took.elapsed()), inTime ? "before" : "only after");
}

} // namespace streams_stay
