#include "support/ModelFixture.h"
#include "model/PlayerProgress.h"

#include <QWidget>

#include <cmath>

namespace {

// Stands in for the player window: counts its relayouts.
class PlayerWindowStub : public QWidget
{
    Q_OBJECT
public:
    Q_INVOKABLE void resetSizeVideo() { ++relayouts; }
    int relayouts = 0;
};

using PlayerSizingTest = ModelTest;

TEST_F(PlayerSizingTest, TheRegisteredPlayerWindowLaysItselfOutAgain)
{
    model->setPlayerWH(800, 600);            // no window yet: only the sizes change
    EXPECT_EQ(model->playerWidth(), 640);
    PlayerWindowStub window;
    model->setPlayerWindowLayout(&window);
    model->setPlayerWH(800, 600);
    model->setPlayerWH(0, 600);
    EXPECT_EQ(window.relayouts, 1);
    QWidget plain;                           // a view without the slot is left alone
    model->setPlayerWindowLayout(&plain);
    model->setPlayerWH(800, 600);
}

TEST_F(PlayerSizingTest, FourToThreePictureInsideTheArea)
{
    const struct {
        int width, height;
        double playerWidth, playerHeight;
    } cases[] = {
        {1000, 700, 640, 550},    // wide and tall: the 640 x 480 limit
        {800, 400, 373, 349},     // short: width from the available height, fractions cut
        {300, 1000, 300, 295},    // narrow
        {2000, 600, 640, 550},    // height limit exactly 480
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        model->setPlayerWH(c.width, c.height);
        EXPECT_EQ(model->playerWidth(), c.playerWidth);
        EXPECT_EQ(model->playerHeight(), c.playerHeight);
    }
    model->setPlayerWH(0, 500);
    model->setPlayerWH(500, 0);
    EXPECT_EQ(model->playerWidth(), 640);
    EXPECT_EQ(model->playerHeight(), 550);
}

// The player window's side of the shared player: counts what the hooks were asked to do.
class PlayerProgressTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        progress = std::make_unique<PlayerProgress>(
            *model, PlayerRoles::shared(),
            PlayerProgress::Hooks{[this](bool visible) { loadingVisible = visible; }, [this] { ++pauses; },
                                  [this] { ++plays; }});
        model->setPlayerWH(1000, 700);
    }
    void TearDown() override
    {
        progress.reset();
        ModelTest::TearDown();
    }

    // Starts a file of `total` bytes and `seconds` length and plays it to `position`.
    void startPlaying(int users, double total, double seconds, double position, const QString &url = "http://files/a.mp3")
    {
        progress->startFile(url, users);
        progress->onDuration(seconds);
        progress->onBytes(total / 2, total);
        progress->onPlayTime(position, false);
    }

    std::unique_ptr<PlayerProgress> progress;
    bool loadingVisible = false;
    int pauses = 0;
    int plays = 0;
};

TEST_F(PlayerProgressTest, FileStartResetsThePerFileValuesAndSizesTheReserveByRoom)
{
    model->setBufferCount(4);
    model->setPlayerErrorFlag(true);
    model->setCurrentPlayTime(33);
    progress->startFile("http://files/a.mp3", 20);
    EXPECT_EQ(model->maxBufferBytes(), 500000);
    EXPECT_EQ(model->minBufferBytes(), 100000);
    EXPECT_EQ(model->bufferCount(), 0);
    EXPECT_FALSE(model->playerErrorFlag());
    EXPECT_EQ(model->currentPlayTime(), 0);
    EXPECT_EQ(model->startBufferTime(), 20);
    EXPECT_EQ(model->bufferContainerWidth(), 640);
    EXPECT_EQ(model->playerUrl(), "http://files/a.mp3");

    progress->startFile("http://files/b.mp3", 21);
    EXPECT_EQ(model->maxBufferBytes(), 800000);
}

TEST_F(PlayerProgressTest, ProgressWaitsForADuration)
{
    // No duration yet: nothing is divided by it, and nothing becomes NaN or infinite.
    progress->startFile("http://files/a.mp3", 1);
    progress->onBytes(1000, 4000);
    progress->onPlayTime(7.4, false);
    EXPECT_EQ(model->currentPlayTime(), 7);
    EXPECT_EQ(model->bytesPlayed(), 0);
    EXPECT_EQ(model->playerRectWidth(), 0);
    EXPECT_EQ(model->bufferRectWidth(), 158);    // (640 - 10) * 1/4, to the pixel
    EXPECT_FALSE(progress->isWaiting());

    progress->onDuration(std::nan(""));
    EXPECT_EQ(model->totalPlayTime(), 0);
    progress->onDuration(100.4);
    EXPECT_EQ(model->totalPlayTime(), 100);
    progress->onPlayTime(10, false);
    EXPECT_EQ(model->bytesPlayed(), 400);
    EXPECT_EQ(model->playerRectWidth(), 64);
    progress->onPlayTime(12, true);                  // buffering: ignored
    EXPECT_EQ(model->currentPlayTime(), 10);
}

TEST_F(PlayerProgressTest, StreamsKeepThePlayedBarStill)
{
    startPlaying(1, 4000, 100, 10, "rtmp://media/live/a");
    EXPECT_EQ(model->bytesPlayed(), 400);
    EXPECT_EQ(model->playerRectWidth(), 0);
}

TEST_F(PlayerProgressTest, MediaShorterThanTheCountdownClearsIt)
{
    // The rounded length is compared: 19.6 s counts as 20, which is not shorter than 20.
    const struct {
        double seconds;
        int countdown;
    } cases[] = {{12, 0}, {19.4, 0}, {19.6, 20}, {20, 20}, {300, 20}};
    for (const auto &c : cases) {
        progress->startFile("http://files/a.mp3", 1);
        progress->onDuration(c.seconds);
        EXPECT_EQ(model->startBufferTime(), c.countdown) << c.seconds;
    }
}

TEST_F(PlayerProgressTest, AnEqualLoadedAndTotalCountFillsTheLoadedBarAtTheNextSecond)
{
    // A stream: both counts 0.
    progress->startFile("rtmp://media/live/a", 1);
    progress->onPlayTime(3, false);
    EXPECT_EQ(model->bufferRectWidth(), 630);
    // A file still loading keeps its loaded bar; once whole, the next second fills it.
    startPlaying(1, 4000, 100, 10);
    EXPECT_EQ(model->bufferRectWidth(), 315);
    model->setBytesLoaded(4000);
    progress->onPlayTime(10.2, false);               // the same second: nothing
    EXPECT_EQ(model->bufferRectWidth(), 315);
    progress->onPlayTime(11, false);
    EXPECT_EQ(model->bufferRectWidth(), 630);
}

TEST_F(PlayerProgressTest, WaitsRaiseTheReserveAndEndEarlyOnALargeLead)
{
    startPlaying(20, 10'000'000, 100, 10);          // 1,000,000 played of 5,000,000 loaded
    progress->onBytes(1'050'000, 10'000'000);        // lead 50,000 < 100,000: a wait starts
    ASSERT_TRUE(progress->isWaiting());
    EXPECT_EQ(model->bufferCount(), 1);
    EXPECT_EQ(model->minBufferBytes(), 120000);
    EXPECT_EQ(model->startBufferTime(), 20);
    EXPECT_TRUE(loadingVisible);
    EXPECT_EQ(pauses, 1);

    clock.advance(1000);                             // countdown 19: still waiting
    EXPECT_TRUE(progress->isWaiting());
    EXPECT_EQ(model->startBufferTime(), 19);
    progress->onBytes(1'820'000, 10'000'000);        // lead 820,000: not above the margin yet
    clock.advance(1000);
    EXPECT_TRUE(progress->isWaiting());
    progress->onBytes(1'820'001, 10'000'000);
    clock.advance(1000);
    EXPECT_FALSE(progress->isWaiting());
    EXPECT_EQ(model->startBufferTime(), 0);
    EXPECT_FALSE(loadingVisible);
    EXPECT_GE(plays, 1);
}

TEST_F(PlayerProgressTest, AfterTheCountdownTheWaitNeedsTheReserve)
{
    startPlaying(20, 10'000'000, 100, 10);
    progress->onBytes(1'050'000, 10'000'000);
    ASSERT_TRUE(progress->isWaiting());
    progress->onBytes(1'500'000, 10'000'000);        // lead 500,000 < 620,000
    clock.advance(25'000);
    EXPECT_TRUE(progress->isWaiting());
    EXPECT_LT(model->startBufferTime(), 0);          // judged again every second
    progress->onBytes(1'620'000, 10'000'000);        // lead 620,000 reaches the reserve
    clock.advance(1000);
    EXPECT_FALSE(progress->isWaiting());
    EXPECT_EQ(model->startBufferTime(), 0);

    // The second and third waits of the same file keep raising the threshold.
    progress->onPlayTime(16, false);                 // 1,600,000 played
    progress->onBytes(1'630'000, 10'000'000);
    EXPECT_EQ(model->minBufferBytes(), 140000);
    progress->onBytes(10'000'000, 10'000'000);       // wholly loaded: the wait ends at its tick
    clock.advance(1000);
    EXPECT_FALSE(progress->isWaiting());
    EXPECT_EQ(model->bufferRectWidth(), 630);
    progress->onPlayTime(20, false);
    model->setBytesLoaded(0);
    progress->onBytes(2'010'000, 10'000'000);
    EXPECT_EQ(model->bufferCount(), 3);
    EXPECT_EQ(model->minBufferBytes(), 160000);

    progress->startFile("http://files/next.mp3", 20);
    EXPECT_FALSE(progress->isWaiting());
    EXPECT_EQ(model->minBufferBytes(), 100000);
}

TEST_F(PlayerProgressTest, ANewFileOrNoFileEndsAWaitAndItsIndicator)
{
    for (const bool detach : {false, true}) {
        SCOPED_TRACE(detach ? "detached" : "next file");
        startPlaying(1, 10'000'000, 100, 10);
        progress->onBytes(1'050'000, 10'000'000);
        ASSERT_TRUE(progress->isWaiting());
        ASSERT_TRUE(loadingVisible);
        if (detach)
            progress->detach();
        else
            progress->startFile("http://files/next.mp3", 1);
        EXPECT_FALSE(progress->isWaiting());
        EXPECT_FALSE(loadingVisible);
        const int countdown = model->startBufferTime();
        clock.advance(30'000);                       // no tick pushes the countdown on
        EXPECT_EQ(model->startBufferTime(), countdown);
        EXPECT_EQ(countdown, detach ? 0 : 20);
    }
}

TEST_F(PlayerProgressTest, TheOnDemandRoleCountsDownInItsOwnProperties)
{
    PlayerProgress onDemand(*model, PlayerRoles::onDemand());
    model->setDibblingWidth(400);
    model->setBufferCount(7);
    onDemand.startFile("http://files/a.mp3", 1);
    EXPECT_EQ(model->dibblingUrl(), "http://files/a.mp3");
    EXPECT_EQ(model->startBufferTimeDibbling(), 20);
    onDemand.onDuration(100);
    onDemand.onBytes(5'000'000, 10'000'000);
    onDemand.onPlayTime(10, false);
    EXPECT_EQ(model->totalPlayTimeDibbling(), 100);
    EXPECT_EQ(model->bytesPlayedDibbling(), 1'000'000);
    onDemand.onBytes(1'050'000, 10'000'000);
    ASSERT_TRUE(onDemand.isWaiting());
    EXPECT_EQ(onDemand.bufferCount(), 1);
    EXPECT_EQ(onDemand.minBufferBytes(), 120000);
    clock.advance(1000);
    EXPECT_EQ(model->startBufferTimeDibbling(), 19);
    // The shared player's figures are left alone.
    EXPECT_EQ(model->bufferCount(), 7);
    EXPECT_EQ(model->startBufferTime(), 0);
    onDemand.onState("paused");
    EXPECT_EQ(model->dibblingState(), "paused");
}

} // namespace

#include "PlayerProgressTest.moc"
