#include "platform/net/OutgoingQueue.h"
#include "platform/rtmp/ControlMessages.h"

#include <gtest/gtest.h>

using platform::net::OutgoingQueue;
namespace rtmp = platform::rtmp;

namespace {

// Video bodies start with the FLV frame type: 1 key, 2 inter, 5 info; the codec id follows.
rtmp::Message video(char frame, int size, quint32 stream = 1, quint32 timestamp = 0)
{
    QByteArray body(size, 'v');
    body[0] = char((frame << 4) | 7);
    return {rtmp::MessageType::Video, stream, timestamp, body, 0};
}
rtmp::Message audio(int size, quint32 timestamp = 0) { return {rtmp::MessageType::Audio, 1, timestamp, QByteArray(size, 'a'), 0}; }
rtmp::Message command(int size) { return {rtmp::MessageType::CommandAmf0, 0, 0, QByteArray(size, 'c'), 0}; }

// What the queue holds, as short names: K/I for key and inter frames (with the stream when it
// is not 1), A for audio, C for commands.
QStringList contents(OutgoingQueue queue)
{
    QStringList names;
    while (!queue.isEmpty()) {
        const rtmp::Message m = queue.takeFirst();
        QString name = m.type == rtmp::MessageType::Audio ? "A"
            : m.type == rtmp::MessageType::Video          ? (OutgoingQueue::isKeyFrame(m) ? "K" : "I")
                                                          : "C";
        if (m.type == rtmp::MessageType::Video && m.streamId != 1)
            name += QString::number(m.streamId);
        names << name + QString::number(m.timestamp);
    }
    return names;
}

} // namespace

TEST(OutgoingQueue, VideoGoesFirstAsWholeFramesUpToTheNextKeyFrame)
{
    OutgoingQueue queue(OutgoingQueue::Limits{1000, 1000});
    queue.push(video(1, 300, 1, 0));
    queue.push(audio(100, 1));
    queue.push(video(2, 300, 1, 2));
    queue.push(video(1, 300, 2, 3));    // another stream's key frame
    queue.push(video(1, 300, 1, 4));    // stream 1's next key frame
    // 1400 bytes of media: stream 1's oldest frame goes, and the inter frame that needed it.
    EXPECT_EQ(contents(queue), (QStringList{"A1", "K23", "K4"}));
    EXPECT_EQ(queue.mediaBytes(), 700);
    EXPECT_EQ(queue.droppedVideo(), 2u);
    // A key frame was queued after them: nothing waits for one.
    EXPECT_TRUE(queue.admit(video(2, 10, 1, 5)));
}

TEST(OutgoingQueue, AStreamWithoutAQueuedKeyFrameSkipsToItsNext)
{
    OutgoingQueue queue(OutgoingQueue::Limits{500, 1000});
    queue.push(video(1, 300, 1, 0));
    queue.push(video(2, 300, 1, 1));
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_EQ(queue.droppedVideo(), 2u);
    // Frames that need the lost key frame are refused, queued or not; info frames pass.
    EXPECT_FALSE(queue.admit(video(2, 10, 1, 2)));
    EXPECT_TRUE(queue.admit(video(5, 10, 1, 3)));
    EXPECT_TRUE(queue.admit(video(2, 10, 2, 3)));       // another stream is not affected
    EXPECT_TRUE(queue.admit(audio(10)));
    EXPECT_TRUE(queue.admit(video(1, 10, 1, 4)));       // the key frame ends the wait...
    EXPECT_TRUE(queue.admit(video(2, 10, 1, 5)));       // ...and what follows it goes again
    EXPECT_EQ(queue.droppedVideo(), 3u);
}

TEST(OutgoingQueue, AudioGoesOnlyWhenNoVideoIsLeftAndCommandsNever)
{
    OutgoingQueue queue(OutgoingQueue::Limits{250, 300});
    queue.push(command(200));
    queue.push(audio(100, 1));
    queue.push(video(1, 100, 1, 2));
    queue.push(audio(100, 3));          // 300 bytes of media: the video frame goes
    EXPECT_EQ(contents(queue), (QStringList{"C0", "A1", "A3"}));
    queue.push(audio(100, 4));          // still over: the oldest audio
    EXPECT_EQ(contents(queue), (QStringList{"C0", "A3", "A4"}));
    EXPECT_EQ(queue.droppedAudio(), 1u);
    EXPECT_FALSE(queue.commandsOverLimit());
    queue.push(command(200));
    EXPECT_TRUE(queue.commandsOverLimit());
    EXPECT_EQ(queue.commandBytes(), 400);
    queue.clear();
    EXPECT_EQ(queue.commandBytes() + queue.mediaBytes(), 0);
}

TEST(OutgoingQueue, RepliesWaitOncePerKindAheadOfTheRestAndWhatTheyReplaceCounts)
{
    namespace cm = rtmp::ControlMessages;
    OutgoingQueue queue({.mediaBytes = 1024, .commandBytes = 100});
    queue.push(command(40));
    queue.pushReply(cm::userControl({rtmp::UserControlEvent::PingResponse, 1, 0}));
    queue.pushReply(cm::acknowledgement(500));
    queue.pushReply(cm::userControl({rtmp::UserControlEvent::PingResponse, 2, 0}), 12);
    queue.pushReply(cm::acknowledgement(900));
    EXPECT_EQ(queue.commandBytes(), 40 + 6 + 4);
    EXPECT_FALSE(queue.commandsOverLimit());
    // A server that keeps asking and takes nothing: the replaced answers add up.
    for (quint32 i = 3; i < 10; ++i)
        queue.pushReply(cm::userControl({rtmp::UserControlEvent::PingResponse, i, 0}));
    EXPECT_TRUE(queue.commandsOverLimit());

    const auto ping = cm::readUserControl(queue.takeFirst());
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->value, 9u);
    EXPECT_EQ(cm::readU32Body(queue.takeFirst()), 900u);
    EXPECT_EQ(queue.takeFirst().type, rtmp::MessageType::CommandAmf0);
    // Once it has all gone, the server is reading again.
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_FALSE(queue.commandsOverLimit());
}

// What the owner still has to write of what it sent: the records, not its media or the
// protocol's replies.
TEST(OutgoingQueue, CountsTheRecordsWaitingButNotMediaOrReplies)
{
    OutgoingQueue queue;
    EXPECT_EQ(queue.queuedRecords(), 0);
    queue.push(video(1, 100));
    queue.push(command(40));
    queue.push(audio(20));
    queue.pushReply(rtmp::ControlMessages::acknowledgement(500));
    queue.push({rtmp::MessageType::SharedObjectAmf0, 0, 0, QByteArray(30, 's'), 0});
    EXPECT_EQ(queue.queuedRecords(), 2);
    while (!queue.isEmpty())
        queue.takeFirst();
    EXPECT_EQ(queue.queuedRecords(), 0);
}
