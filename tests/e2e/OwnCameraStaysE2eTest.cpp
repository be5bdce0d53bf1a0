// The presenter turns his camera off and on again from his media settings, alone in the room or
// with a participant, and the switch stays: neither his own box nor the server's record of him
// goes back once the client's wait for the room's word on it has passed, also when the server is
// killed and started again on the same ports right after the switch.
#include "ProcessHarness.h"

#include "support/WaitUntil.h"

#include "view/setting/PublishEcho.h"

#include <QElapsedTimer>
#include <QJsonArray>

#include <optional>

namespace {

constexpr int kSwitchShowsMs = 30000;
// The clients notice the dead server at once and retry the chat connection on a 12 s tick.
constexpr int kStaysBackMs = 30000;

struct StaysCase
{
    const char *name;
    bool withParticipant;
    bool restart;
    bool rapid;             // off and on again at once, and the server killed right after
};

constexpr StaysCase kStaysCases[] = {
    {"alone", false, false, false},
    {"alone-restart", false, true, false},
    {"with-participant", true, false, false},
    {"with-participant-restart", true, true, false},
    {"rapid-restart", false, true, true},
};

} // namespace

class OwnCameraStaysE2eTest : public InBothRelays<ProcessHarness>
{
protected:
    // The server's record of the presenter: his camera's flag (-1 while he is not in the room).
    double serverCamera()
    {
        for (const QJsonValue &member : server().roomState(QStringLiteral("1001")).value(QStringLiteral("members")).toArray())
            if (member.toObject().value(QStringLiteral("account")).toString() == QLatin1String("teacher"))
                return member.toObject().value(QStringLiteral("publishVideoFlag")).toDouble();
        return -1;
    }

    void run(const StaysCase &c)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(startServer());
        QList<ClientProcess *> everyone{&startClient(QStringLiteral("teacher"))};
        if (c.withParticipant)
            everyone << &startClient(QStringLiteral("alice"));
        for (ClientProcess *each : everyone)
            ASSERT_TRUE(each->waitFor([&](const QJsonObject &state) {
                return state.value(QStringLiteral("inRoom")).toBool() && accounts(state).size() == everyone.size();
            })) << each->output().constData();
        ClientProcess &teacher = *everyone.front();
        ASSERT_TRUE(teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxSettings")));
        const QString window = QStringLiteral("UISettingWin");
        const QString box = QStringLiteral("pVideo");
        ASSERT_TRUE(testsupport::waitUntil([&] { return teacher.checked(window, box) == true; }, kSwitchShowsMs));

        // Off, then on: the room agrees each time (but for the rapid switch, whose answers are
        // still on their way when the server dies, or even its announcement).
        for (const bool on : {false, true}) {
            ASSERT_TRUE(teacher.click(window, 0, box));
            if (c.rapid) {
                ASSERT_TRUE(testsupport::waitUntil([&] { return teacher.checked(window, box) == on; }, kSwitchShowsMs));
                continue;
            }
            // Quiet: the switch's call is answered, which the server does after its echo.
            ASSERT_TRUE(testsupport::waitUntil([&] {
                return serverCamera() == (on ? 0 : 1) && teacher.state().value(QStringLiteral("pending")).toInt() == 0
                       && teacher.checked(window, box) == on;
            }, kSwitchShowsMs)) << server().log().constData();
        }
        QElapsedTimer sinceSwitch;
        sinceSwitch.start();

        if (c.restart) {
            const quint16 mediaPort = server().mediaPort();
            server().kill();
            for (ClientProcess *each : everyone)
                ASSERT_TRUE(each->waitFor([](const QJsonObject &state) { return !state.value(QStringLiteral("inRoom")).toBool(); }));
            ASSERT_TRUE(startServer()) << server().log().constData();
            ASSERT_EQ(server().mediaPort(), mediaPort);
            for (ClientProcess *each : everyone)
                ASSERT_TRUE(each->waitFor([&](const QJsonObject &state) {
                    return state.value(QStringLiteral("inRoom")).toBool() && accounts(state).size() == everyone.size();
                }, kStaysBackMs)) << server().log().constData();
            // Back in the room he switches his microphone: the room hears his whole record again.
            ASSERT_TRUE(teacher.click(window, 0, QStringLiteral("pAudio")));
            ASSERT_TRUE(testsupport::waitUntil([&] {
                return teacher.checked(window, QStringLiteral("pAudio")) == false
                       && teacher.state().value(QStringLiteral("pending")).toInt() == 0;
            }, kSwitchShowsMs));
        }

        // Past the client's wait for the room's word (and a margin), nothing has gone back.
        const int left = int(std::max<qint64>(PublishEcho::kWaitMs + 2000 - sinceSwitch.elapsed(), 1));
        double kept = 0;
        std::optional<bool> shown = true;
        const bool wentBack = testsupport::waitUntil([&] {
            kept = serverCamera();
            shown = teacher.checked(window, box);
            return kept != 0 || shown != true;
        }, left);
        EXPECT_FALSE(wentBack) << "server " << kept << ", box " << (shown ? (*shown ? "on" : "off") : "gone")
                               << " after " << sinceSwitch.elapsed() << " ms\n"
                               << server().log().constData() << "\n" << teacher.output().constData();
    }
};

INSTANTIATE_IN_BOTH_RELAYS(OwnCameraStaysE2eTest);

TEST_P(OwnCameraStaysE2eTest, Alone) { run(kStaysCases[0]); }
TEST_P(OwnCameraStaysE2eTest, AloneThroughARestart) { run(kStaysCases[1]); }
TEST_P(OwnCameraStaysE2eTest, WithAParticipant) { run(kStaysCases[2]); }
TEST_P(OwnCameraStaysE2eTest, WithAParticipantThroughARestart) { run(kStaysCases[3]); }
TEST_P(OwnCameraStaysE2eTest, OffAndOnAtOnceRightBeforeARestart) { run(kStaysCases[4]); }
