/*
 * Checks the model's repeating task tick and its retry timers. Tasks are registered in the model's
 * taskArray; restartTaskTick has them called once per period, and executeTaskMain runs a single
 * walk at once, which suits the cases about changes to the list. Time moves through clock.advance,
 * so the number of calls after a given span is exact.
 */
#include "support/ModelFixture.h"

#include <functional>

namespace {

// A task object that counts its calls and may act during the tick.
class CountingTask : public QObject, public TaskObject
{
public:
    // The count rises before the callback runs, so a callback that looks at it sees the current
    // call included. An empty std::function would throw when called, hence the test before it.
    void executeTask() override
    {
        ++calls;
        if (onTick)
            onTick();
    }
    int calls = 0;
    std::function<void()> onTick;
};

using TaskTickTest = ModelTest;

TEST_F(TaskTickTest, EachLiveTaskOncePerTickInRegistrationOrder)
{
    QList<int> order;
    CountingTask first, second;
    first.onTick = [&] { order.append(1); };
    second.onTick = [&] { order.append(2); };
    TaskList &tasks = *model->taskArray();
    EXPECT_TRUE(tasks.append(&first));
    EXPECT_TRUE(tasks.append(&second));
    EXPECT_FALSE(tasks.append(&first));            // registered once
    EXPECT_EQ(tasks.size(), 2);

    model->restartTaskTick();
    // The first call comes after a full period and not at the start: nothing at 499, one call at
    // 500, and two more in the next 1000.
    clock.advance(499);
    EXPECT_EQ(first.calls, 0);
    clock.advance(1);
    EXPECT_EQ(first.calls, 1);
    clock.advance(1000);
    EXPECT_EQ(first.calls, 3);
    EXPECT_EQ(second.calls, 3);
    EXPECT_EQ(order, (QList<int>{1, 2, 1, 2, 1, 2}));
}

// The list notices that a registered object has been deleted without being told. The walk skips
// it, still reaches the task behind it, and shrinks the list from 2 to 1.
TEST_F(TaskTickTest, DeadTasksAreSkippedAndDropped)
{
    auto *dying = new CountingTask;
    CountingTask survivor;
    model->taskArray()->append(dying);
    model->taskArray()->append(&survivor);
    delete dying;
    model->executeTaskMain();
    EXPECT_EQ(survivor.calls, 1);
    EXPECT_EQ(model->taskArray()->size(), 1);
}

TEST_F(TaskTickTest, ChangesDuringAWalk)
{
    CountingTask killer, victim, late;
    // The victim is registered with a separate owner whose life decides whether it may be called.
    // The task object itself stays valid, so its counter can still be read after the owner is
    // gone.
    auto *victimOwner = new QObject;
    killer.onTick = [&] {
        delete victimOwner;                         // dies before its turn
        model->taskArray()->append(&late);          // called in the same walk
    };
    model->taskArray()->append(&killer);
    model->taskArray()->append(victimOwner, &victim);
    model->executeTaskMain();
    EXPECT_EQ(killer.calls, 1);
    EXPECT_EQ(victim.calls, 0);
    EXPECT_EQ(late.calls, 1);
    // Three were registered, counting the one added during the walk, and the one whose owner died
    // was dropped.
    EXPECT_EQ(model->taskArray()->size(), 2);

    // Without this the next walk would delete victimOwner a second time.
    killer.onTick = nullptr;
    EXPECT_TRUE(model->taskArray()->remove(&late));
    model->executeTaskMain();
    EXPECT_EQ(late.calls, 1);
}

TEST_F(TaskTickTest, OneTickRunsAtATimeAndKeepsItsPeriodUntilRestarted)
{
    CountingTask task;
    model->taskArray()->append(&task);
    model->restartTaskTick();
    const quint32 firstHandle = model->taskInt();
    model->restartTaskTick();
    // taskInt is the handle of the running tick. A restart gives a new one that is not 0, the
    // value held by a new model.
    EXPECT_NE(model->taskInt(), firstHandle);
    EXPECT_NE(model->taskInt(), 0u);
    clock.advance(500);
    // One call after two restarts shows that the second replaced the first tick and did not add
    // another.
    EXPECT_EQ(task.calls, 1);

    // The new delay does not touch the running tick, which still fires after 500. After the
    // restart 500 is too short, and the next call comes at 1000.
    model->setPublicTaskDelay(1000);
    clock.advance(500);
    EXPECT_EQ(task.calls, 2);
    model->restartTaskTick();
    clock.advance(500);
    EXPECT_EQ(task.calls, 2);
    clock.advance(500);
    EXPECT_EQ(task.calls, 3);

    model->stopTaskTick();
    EXPECT_FALSE(model->isTaskTickRunning());
    clock.advance(5000);
    EXPECT_EQ(task.calls, 3);
}

// A timer keeps the first callback it was given. Later ones are ignored, even after a stop and a
// new start, so a caller cannot swap the callback by restarting.
TEST_F(TaskTickTest, RetryTimersKeepTheirFirstListener)
{
    int first = 0, second = 0;
    model->startChatReconnected([&] { ++first; });
    model->startChatReconnected([&] { ++second; });
    clock.advance(12000);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);

    model->stopChatReconnected();
    EXPECT_FALSE(model->chatReconnectTimer()->isActive());
    clock.advance(24000);
    EXPECT_EQ(first, 1);
    model->startChatReconnected([&] { ++second; });
    clock.advance(12000);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);
}

TEST_F(TaskTickTest, VideoRetriesRaiseTheirFlagsAndRunOnTheirOwnPeriods)
{
    int publish = 0, play = 0, wait = 0;
    model->startPublishVideoReconnected([&] { ++publish; });
    model->startVideoReconnected([&] { ++play; });
    model->startWaitChatConnectOk([&] { ++wait; });
    EXPECT_TRUE(model->publishVideoReconnectFlag());
    EXPECT_TRUE(model->videoReconnectFlag());
    clock.advance(6000);
    EXPECT_EQ(publish, 1);
    EXPECT_EQ(play, 1);
    // The wait timer has a period of 2000, so it fires three times in the 6000 that the video
    // retries need for one.
    EXPECT_EQ(wait, 3);
    model->stopWaitChatConnectOk();
    model->stopVideoReconnected();
    model->stopPublishVideoReconnected();
    clock.advance(6000);
    // 1 + 1 + 3 from before; the stopped timers add nothing in another 6000.
    EXPECT_EQ(publish + play + wait, 5);
    // A delay changed after construction leaves the existing timer alone.
    model->setReconnectChatTime(1000);
    EXPECT_EQ(model->chatReconnectTimer()->interval(), 12000);
}

} // namespace
