/*
 * Divides the model's four reconnection periods by one number from the environment. A table ties
 * each period's getter and setter to the timers built from it, and one loop rewrites first the
 * property, then those timers, so that both hold the same value afterwards.
 */
#include "testhook/ClientTestTimings.h"

#include "model/QvliveModelLocator.h"
#include "platform/device/Timer.h"

#include <QtGlobal>

#include <array>

namespace {

using Model = QvliveModelLocator;

using TimerOf = qvlive::TimerPtr (Model::*)() const;

// A reconnection period and the timers that the model made from it (unused places null).
struct Period
{
    int (Model::*get)() const;
    void (Model::*set)(const int &);
    std::array<TimerOf, 3> timers;
};

const Period kPeriods[] = {
    {&Model::reconnectChatTime, &Model::setReconnectChatTime, {&Model::chatReconnectTimer}},
    {&Model::reconnectVideoTime, &Model::setReconnectVideoTime, {&Model::videoReconnectTimer}},
    {&Model::reconnectPublishVideoTime, &Model::setReconnectPublishVideoTime, {&Model::publishVideoReconnectTimer}},
    {&Model::reconnectStreamTime, &Model::setReconnectStreamTime,
     {&Model::rePublishVideoStreamTimer, &Model::rePublishScreenStreamTimer, &Model::rePublishHWStreamTimer}},
};

} // namespace

bool ClientTestTimings::applyFromEnvironment()
{
    bool ok = false;
    const int divisor = qEnvironmentVariableIntValue(kReconnectDivisorVariable, &ok);
    // Unset or non-numeric text leaves `ok` false. Stopping at 1 and below also keeps zero and
    // negative divisors away from the division in the loop.
    if (!ok || divisor <= 1)
        return false;
    Model *model = Model::getInstance();
    for (const Period &period : kPeriods) {
        // Integer division drops the remainder: 12000 ms divided by 7 gives 1714 ms.
        const int ms = (model->*period.get)() / divisor;
        (model->*period.set)(ms);
        // The timers took their periods from the properties when the model was made.
        for (const TimerOf timer : period.timers)
            if (const qvlive::TimerPtr made = timer ? (model->*timer)() : nullptr)
                made->setInterval(ms);
    }
    return true;
}
