// The floor between client processes, through the participants' own controls: a participant
// raises her hand in the right-hand panel, the presenter's user list marks it and he gives her
// the floor with the mark; her camera shows in the speaker panel of every client until the
// presenter stops the speech (after confirming). In automatic mode the first in the queue
// takes the floor by herself, and the next one as soon as it is free again.
#include "ProcessHarness.h"
#include "UserListRows.h"

#include "framework/BaseModelLocator.h"

#include "support/Pictures.h"
#include "support/ShippedLanguage.h"
#include "support/WaitUntil.h"

namespace {

constexpr int kWaitMs = 30000;

using e2e::clickRowIcon;

} // namespace

class MicQueueFixture : public ProcessHarness
{
protected:
    void TearDown() override
    {
        ProcessHarness::TearDown();
        // The language tables of this process (for the expected texts) made the settings instance.
        BaseModelLocator::destroyInstanceForTesting();
    }

    // The presenter, then Alice and Carol, each in the test's language, in room 1001.
    void enterAll()
    {
        ASSERT_TRUE(startServer());
        for (const char *account : {"teacher", "alice", "carol"}) {
            ClientProcess &started = startClient(QString::fromLatin1(account), QStringLiteral("1001"),
                                                 {QStringLiteral("--lang"), language()});
            ASSERT_TRUE(started.waitInRoom()) << account << ": " << started.output().constData();
        }
        for (ClientProcess *each : all())
            ASSERT_TRUE(each->waitFor(listed({"teacher", "alice", "carol"}))) << qPrintable(each->users().join(QLatin1Char(',')));
        ASSERT_TRUE(testsupport::useShippedLanguage(language()));
        // The presenter opens his user list with its arrow.
        ASSERT_TRUE(client(QStringLiteral("teacher")).click(QStringLiteral("UIUserList"), 0, QStringLiteral("listDown")));
    }

    // The user list's order, as the client sorts it: the speaker first, then the raised hands in
    // the order the room numbered them, then everybody else.
    static std::function<bool(const QJsonObject &)> listed(const QStringList &order)
    {
        return [order](const QJsonObject &state) { return accounts(state) == order; };
    }

    QString language() const { return m_language; }
    QList<ClientProcess *> all() { return {&client(QStringLiteral("teacher")), &client(QStringLiteral("alice")), &client(QStringLiteral("carol"))}; }
    static QString lang(const char *key) { return Lang::getInstance()->getStrings(QString::fromLatin1(key), {}); }

    // The participant's hand button shows `key`'s text.
    bool handSays(ClientProcess &participant, const char *key)
    {
        return testsupport::waitUntil([&] {
            return participant.text(QStringLiteral("UIRight"), QStringLiteral("boxHand1/label")) == lang(key);
        }, kWaitMs);
    }

    // Every client's speaker panel shows the speaker's camera, or none is shown.
    ::testing::AssertionResult speakerPanels(bool shown)
    {
        for (ClientProcess *each : all()) {
            QImage panel;
            const bool held = testsupport::waitUntil([&] {
                panel = each->grab(QStringLiteral("UIVideo"), 1);
                return shown ? showsTestPattern(panel) : panel.isNull();
            }, kWaitMs);
            if (!held)
                return ::testing::AssertionFailure()
                       << qPrintable(each->state().value(QStringLiteral("account")).toString()) << "'s speaker panel "
                       << (shown ? "never showed the speaker's camera" : "stayed") << "\n" << server().log().constData();
        }
        return ::testing::AssertionSuccess();
    }

    // Whether every pixel of a widget's grab is painted: a grab leaves transparent what the
    // widget lets show from beneath it.
    static bool paintedWhole(const QImage &grab)
    {
        const QImage argb = grab.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height(); ++y)
            for (int x = 0; x < argb.width(); ++x)
                if (qAlpha(argb.pixel(x, y)) < 255)
                    return false;
        return true;
    }

    // Every client's speaker panel is shown without the speaker's camera, its camera-off
    // picture covering the whole place (it lies over the presenter's picture).
    ::testing::AssertionResult speakerCamerasOff()
    {
        for (ClientProcess *each : all()) {
            const bool off = testsupport::waitUntil([&] {
                const QImage panel = each->grab(QStringLiteral("UIVideo"), 1);
                return !panel.isNull() && !showsTestPattern(panel) && paintedWhole(panel);
            }, kWaitMs);
            if (!off)
                return ::testing::AssertionFailure()
                       << qPrintable(each->state().value(QStringLiteral("account")).toString())
                       << "'s speaker panel still shows the speaker's camera, or its camera-off picture leaves part of the place unpainted";
        }
        return ::testing::AssertionSuccess();
    }

    void savePicture(ClientProcess &process, const QString &widget, const QString &state)
    {
        process.grab(widget).save(testsupport::picturesDir()
                                  + QStringLiteral("/MicQueueE2e-%1-%2_%3.png").arg(widget, state, language()));
    }

    // The presenter stops the speech of `name` with the speaker mark of her row, and confirms.
    void stopSpeech(const QString &name)
    {
        ClientProcess &teacher = client(QStringLiteral("teacher"));
        ASSERT_TRUE(clickRowIcon(teacher, name, "speakerIcon"));
        ASSERT_TRUE(testsupport::waitUntil([&] { return teacher.text(QStringLiteral("UIAlert"), QStringLiteral("message")) == lang("UIUserListItem_SureStopSpeech"); }, kWaitMs))
            << qPrintable(teacher.text(QStringLiteral("UIAlert"), QStringLiteral("message")));
        ASSERT_TRUE(teacher.click(QStringLiteral("UIAlert"), 0, QStringLiteral("btnOk")));
    }

    QString m_language = QStringLiteral("en_US");
};

using MicQueueE2eTest = InBothRelays<MicQueueFixture>;
INSTANTIATE_IN_BOTH_RELAYS(MicQueueE2eTest);

// The same in each shipped language, for the pictures.
class MicQueueLanguagesE2eTest : public MicQueueFixture,
                                 public ::testing::WithParamInterface<std::tuple<const char *, ManagementRelay>>
{
protected:
    void SetUp() override
    {
        relay = std::get<1>(GetParam());
        MicQueueFixture::SetUp();
        m_language = QString::fromLatin1(std::get<0>(GetParam()));
    }
};

INSTANTIATE_TEST_SUITE_P(Languages, MicQueueLanguagesE2eTest, ::testing::Combine(::testing::Values("en_US", "zh_CN"), bothRelays()),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param)) + "_" + relayName(std::get<1>(info.param));
                         });

TEST_P(MicQueueLanguagesE2eTest, ThePresenterGivesARaisedHandTheFloorAndTakesItBack)
{
    ASSERT_NO_FATAL_FAILURE(enterAll());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &carol = client(QStringLiteral("carol"));
    ASSERT_TRUE(speakerPanels(false));
    ASSERT_TRUE(handSays(carol, "UIRoom_Hands"));

    // Carol raises her hand: every list puts her raised hand before Alice, and her button
    // offers to lower it, also after the room's answer.
    ASSERT_TRUE(carol.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxHand1")));
    for (ClientProcess *each : all())
        EXPECT_TRUE(each->waitFor(listed({"teacher", "carol", "alice"}))) << qPrintable(each->users().join(QLatin1Char(',')));
    EXPECT_TRUE(handSays(carol, "UIRoom_Mute"));
    savePicture(teacher, QStringLiteral("UIUserList"), QStringLiteral("raised-hand"));

    // The presenter gives her the floor with the mark: her camera shows in every speaker panel.
    ASSERT_TRUE(clickRowIcon(teacher, QStringLiteral("Carol"), "handIcon"));
    EXPECT_TRUE(speakerPanels(true));
    EXPECT_TRUE(handSays(carol, "UIRoom_Mute"));
    savePicture(teacher, QStringLiteral("UIRight"), QStringLiteral("speaking"));
    savePicture(carol, QStringLiteral("UIRight"), QStringLiteral("speaking-speaker"));

    // Her pointer over her small speaker picture shows its buttons; a click in the middle of her
    // own camera switch turns her camera off: the speaker panels show her without it.
    ASSERT_TRUE(carol.hover(QStringLiteral("UIVideo"), 1));
    savePicture(carol, QStringLiteral("UIRight"), QStringLiteral("speaking-speaker-buttons"));
    ASSERT_TRUE(carol.click(QStringLiteral("UIVideo"), 1, QStringLiteral("imgPublishVideo")));
    EXPECT_TRUE(speakerCamerasOff());
    savePicture(teacher, QStringLiteral("UIRight"), QStringLiteral("speaker-camera-off"));

    // He stops the speech: every client is idle again.
    stopSpeech(QStringLiteral("Carol"));
    EXPECT_TRUE(speakerPanels(false));
    for (ClientProcess *each : all())
        EXPECT_TRUE(each->waitFor(listed({"teacher", "alice", "carol"}))) << qPrintable(each->users().join(QLatin1Char(',')));
    EXPECT_TRUE(handSays(carol, "UIRoom_Hands"));
}

TEST_P(MicQueueE2eTest, InAutomaticModeTheFirstRaisedHandSpeaksAndTheNextFollows)
{
    ASSERT_NO_FATAL_FAILURE(enterAll());
    ClientProcess &teacher = client(QStringLiteral("teacher"));
    ClientProcess &alice = client(QStringLiteral("alice"));
    ClientProcess &carol = client(QStringLiteral("carol"));

    // The presenter switches the automatic mode on in the room settings and closes them. (A hand
    // raised before the switch reaches a participant's client takes the floor when it does.)
    const QString window = QStringLiteral("UIManageRoomWin");
    const QString box = QStringLiteral("UIRoom_AutoHands");
    ASSERT_TRUE(testsupport::waitUntil([&] { return teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxRoomSettings")); }, kWaitMs));
    ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &) { return teacher.checked(window, box) == false; }, 10000));
    ASSERT_TRUE(teacher.click(window, 0, box));
    ASSERT_TRUE(teacher.waitFor([&](const QJsonObject &) { return teacher.checked(window, box) == true; }, 10000));
    ASSERT_TRUE(teacher.click(window, 0, QStringLiteral("closeBox")));

    // Alice raises her hand and speaks at once; Carol's hand waits behind her.
    ASSERT_TRUE(alice.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxHand1")));
    EXPECT_TRUE(speakerPanels(true));
    ASSERT_TRUE(carol.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxHand1")));
    for (ClientProcess *each : all())
        EXPECT_TRUE(each->waitFor(listed({"teacher", "alice", "carol"})));
    EXPECT_TRUE(handSays(carol, "UIRoom_Mute"));

    // The presenter stops Alice: Carol takes the floor by herself; stopped too, all are idle.
    stopSpeech(QStringLiteral("Alice"));
    for (ClientProcess *each : all())
        EXPECT_TRUE(each->waitFor(listed({"teacher", "carol", "alice"}))) << qPrintable(each->users().join(QLatin1Char(',')));
    EXPECT_TRUE(speakerPanels(true));
    EXPECT_TRUE(handSays(alice, "UIRoom_Hands"));
    stopSpeech(QStringLiteral("Carol"));
    EXPECT_TRUE(speakerPanels(false));
    EXPECT_TRUE(handSays(carol, "UIRoom_Hands"));
}
