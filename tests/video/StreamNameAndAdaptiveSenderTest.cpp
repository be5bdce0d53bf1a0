/*
 * Checks the stream names and the microphone level message as plain function calls, then feeds
 * AdaptiveSender made-up frame rates. Each check adds one sample to counts kept in the sender; a
 * long enough run changes the video mode or bandwidth limit in the shared model, where the tests
 * read the outcome. The counts carry over from run to run, so the order and length of the runs
 * matter.
 */
#include "VideoTestFixture.h"

#include "platform/media/Camera.h"
#include "video/AdaptiveSender.h"
#include "video/StreamName.h"

using platform::Value;

TEST(StreamName, PrefixIdentifierAndVideoIdentifier)
{
    EXPECT_EQ(StreamName::of("web", "7", "12"), "web7_12");
    EXPECT_EQ(StreamName::of("", "7", "12"), "7_12");
    EXPECT_NE(StreamName::of("", "7", "12"), StreamName::of("", "7", "13"));
    EXPECT_EQ(StreamName::screenShare("7_12"), "ss_7_12");
    EXPECT_EQ(StreamName::handwriting("7_12"), "hw_7_12");
}

TEST(StreamName, LevelMessageRoundTrip)
{
    Value message = Value::object();
    // The level goes in as 18.5 and is read back as 18: the fraction is cut off, as 37.5 gives 37
    // below.
    StreamName::fillLevelMessage(message, true, false, 37 * 0.5);
    EXPECT_EQ(message.get("hasCamera"), Value(true));
    EXPECT_EQ(message.get("hasMic"), Value(false));
    EXPECT_EQ(StreamName::levelFrom(message, 0), 18);
    struct Case { Value level; int current; int expected; };
    // The starting level of 9 shows that a bad value is replaced by 0 and not just ignored. A
    // finite number that is too large is held at 50, but infinity gives 0.
    const Case cases[] = {
        {Value(37.5), 0, 37},  {Value(0.0), 9, 0},    {Value(50.0), 0, 50},
        {Value(1e9), 0, 50},   {Value(-5.0), 9, 0},   {Value(std::nan("")), 9, 0},
        {Value(std::numeric_limits<double>::infinity()), 9, 0},
    };
    for (const Case &c : cases) {
        Value m = Value::object();
        m.set("micActivityLevel", c.level);
        EXPECT_EQ(StreamName::levelFrom(m, c.current), c.expected) << c.level.debugString().toStdString();
    }
    EXPECT_EQ(StreamName::levelFrom(Value::object(), 9), 0);     // no field
    EXPECT_EQ(StreamName::levelFrom(Value::null(), 9), 9);       // nothing changes
}

class AdaptiveSenderTest : public VideoTest
{
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        model->setDefaultVideoBandwidth(60000);
        model->setVideoModeWitdh(320);
        model->setVideoModeHeigth(240);
        model->setVideoModeFPS(15);
        model->setVideoQuality(90);
        model->getCamera(0);
    }
    void run(double fps, int checks)
    {
        for (int i = 0; i < checks; ++i)
            sender.check(fps);
    }
    int republished = 0;
    // Declared after republished, so the counter is initialised before the callback can reach it.
    AdaptiveSender sender{[this] { ++republished; }};
};

TEST_F(AdaptiveSenderTest, BoundariesOfTheRateClasses)
{
    // Both limits belong to the outer classes: 10 counts as low, 18 as high. A high check clears
    // the low count at once, while two middling ones leave the high count at 1.
    sender.check(10);
    EXPECT_EQ(sender.fpsMinCount, 1);
    sender.check(18);
    EXPECT_EQ(sender.fpsMinCount, 0);
    EXPECT_EQ(sender.fpsMaxCount, 1);
    sender.check(10.5);
    sender.check(17.9);
    EXPECT_EQ(sender.fpsMaxCount, 1);
    EXPECT_EQ(sender.fpsMidCount, 2);
    EXPECT_EQ(sender.stableCount, 2);
}

TEST_F(AdaptiveSenderTest, LowRateStepsDownTheLadderThenOnlyResets)
{
    // The 59th low check changes nothing, the 60th steps down. At 160 another 60 just restart the
    // count, without a third republish.
    run(5, 59);
    EXPECT_EQ(model->videoModeWitdh(), 320);
    run(5, 1);
    EXPECT_EQ(model->videoModeWitdh(), 176);
    EXPECT_EQ(model->videoModeHeigth(), 144);
    EXPECT_EQ(model->currentCam()->width(), 176);
    EXPECT_EQ(sender.lastOP, AdaptiveSender::OP_DOWN_RESOLUTION);
    EXPECT_EQ(republished, 1);
    run(5, 60);
    EXPECT_EQ(model->videoModeWitdh(), 160);
    run(5, 60);
    EXPECT_EQ(model->videoModeWitdh(), 160);
    EXPECT_EQ(republished, 2);
    EXPECT_EQ(sender.whMinCount, 0);
}

TEST_F(AdaptiveSenderTest, LimitLiftAndStepUpCycle)
{
    run(5, 60);                                         // down to 176
    run(25, 90);                                        // 90 high: set the limit
    EXPECT_EQ(model->pi(), 0);
    EXPECT_EQ(model->videoBandwidth(), 45000);          // 0.75 x 60000
    EXPECT_EQ(model->currentCam()->bandwidth(), 45000);
    EXPECT_EQ(sender.lastOP, AdaptiveSender::OP_PI1_TO_PI0);
    run(25, 200);                                       // no step up while limited
    EXPECT_EQ(model->videoModeWitdh(), 176);
    run(5, 60);                                         // 60 low: lift the limit
    EXPECT_EQ(model->pi(), 1);
    EXPECT_EQ(model->currentCam()->bandwidth(), 0);
    EXPECT_EQ(sender.lastOP, AdaptiveSender::OP_PI0_TO_PI1);
    run(25, 90);                                        // 90 high: up to 320, never beyond
    EXPECT_EQ(model->videoModeWitdh(), 320);
    EXPECT_EQ(sender.lastOP, AdaptiveSender::OP_UP_RESOLUTION);
    run(25, 90);
    EXPECT_EQ(model->videoModeWitdh(), 320);
}

TEST_F(AdaptiveSenderTest, SteadyRunsClearCountsAndNinetySteadySetTheLimitAfterAStepDown)
{
    run(5, 50);
    run(14, 8);                                         // eight steady checks clear the low run
    EXPECT_EQ(sender.fpsMinCount, 0);
    EXPECT_EQ(sender.whMinCount, 0);
    run(5, 50);
    run(14, 7);                                         // seven do not
    EXPECT_EQ(sender.whMinCount, 50);
    // The 50 low checks kept above and these 10 make the 60 needed for a step down.
    run(5, 10);
    EXPECT_EQ(model->videoModeWitdh(), 176);
    run(14, 90);
    EXPECT_EQ(model->pi(), 0);
    EXPECT_EQ(sender.stableCount, 0);
}
