// The end-to-end tests' quicker reconnection: taken from the environment only when it names a
// divisor above one, and then by the timers that are already made as well as by the properties.
#include "support/EnvironmentScope.h"
#include "testhook/ClientTestTimings.h"

#include "model/QvliveModelLocator.h"
#include "platform/device/Timer.h"

#include <gtest/gtest.h>

namespace {

struct DivisorCase
{
    const char *value;
    int divisor;            // what the periods are divided by
};

class ClientTestTimingsTest : public ::testing::TestWithParam<DivisorCase>
{
protected:
    void TearDown() override { QvliveModelLocator::destroyInstanceForTesting(); }
};

} // namespace

TEST_P(ClientTestTimingsTest, EveryReconnectionPeriodIsDividedOnlyByANamedDivisor)
{
    const DivisorCase c = GetParam();
    const testsupport::EnvironmentScope scope(ClientTestTimings::kReconnectDivisorVariable, QString::fromLatin1(c.value));
    EXPECT_EQ(ClientTestTimings::applyFromEnvironment(), c.divisor > 1);
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    EXPECT_EQ(model->reconnectChatTime(), 12000 / c.divisor);
    EXPECT_EQ(model->reconnectVideoTime(), 6000 / c.divisor);
    EXPECT_EQ(model->reconnectPublishVideoTime(), 6000 / c.divisor);
    EXPECT_EQ(model->reconnectStreamTime(), 6000 / c.divisor);
    const std::pair<qvlive::TimerPtr, int> timers[] = {
        {model->chatReconnectTimer(), 12000}, {model->videoReconnectTimer(), 6000},
        {model->publishVideoReconnectTimer(), 6000}, {model->rePublishVideoStreamTimer(), 6000},
        {model->rePublishScreenStreamTimer(), 6000}, {model->rePublishHWStreamTimer(), 6000},
        // Not a reconnection period: the wait for the chat connection stays as it is.
        {model->waitChatConnectOkTimer(), 2000}};
    for (const auto &[timer, ownMs] : timers) {
        ASSERT_TRUE(timer);
        EXPECT_EQ(timer->interval(), ownMs == 2000 ? 2000 : ownMs / c.divisor);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, ClientTestTimingsTest,
                         ::testing::Values(DivisorCase{"6", 6}, DivisorCase{"", 1}, DivisorCase{"1", 1}, DivisorCase{"0", 1},
                                           DivisorCase{"-6", 1}, DivisorCase{"soon", 1}));
