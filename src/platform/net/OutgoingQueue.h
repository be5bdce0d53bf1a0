#pragma once

#include "platform/rtmp/Message.h"

#include <QHash>
#include <QSet>

#include <deque>

namespace platform::net {

// Messages a connection holds back while the server takes no more data, in the order they
// were sent. Media gives way first: when the media held passes its limit, whole video frames
// go, oldest first, and each stream whose video lost a frame skips its frames up to its next
// key frame (the frames between cannot be decoded without it); only when no video is left does
// audio go, oldest first. Commands, data and shared-object messages are never dropped: their
// total over its limit is the owner's signal that the server has stopped reading.
//
// Protocol replies (ping answers, acknowledgements, the window announced) go out before the
// rest and wait once per kind: a newer one takes the place of the one waiting. What they replace still counts towards the
// commands' limit until the queue empties, so that a server that keeps asking and takes nothing
// is found out as surely as one that leaves calls unsent, while the memory held stays small.
//
// No I/O: the owner pushes what it cannot write and takes messages off the front when the
// transport has room again.
class OutgoingQueue
{
public:
    struct Limits
    {
        qint64 mediaBytes = 1024 * 1024;            // about a second of a classroom's video
        qint64 commandBytes = 4 * 1024 * 1024;      // thousands of calls
    };

    OutgoingQueue() = default;
    explicit OutgoingQueue(Limits limits) : m_limits(limits) {}
    void setLimits(Limits limits) { m_limits = limits; }
    Limits limits() const { return m_limits; }

    // Whether a message may go out at all: false for a video frame of a stream that waits for
    // its next key frame (that frame ends the wait). Call it for every message, queued or not.
    bool admit(const rtmp::Message &message);
    // Appends a message, then drops media as long as the media held is over its limit.
    void push(const rtmp::Message &message);
    // Appends a protocol reply, or puts it in the place of the waiting one of its kind.
    // `replacedBytes`: what it replaced before it came here (replies merged on the way).
    void pushReply(const rtmp::Message &message, qint64 replacedBytes = 0);
    bool isEmpty() const { return m_entries.empty() && m_replies.empty(); }
    rtmp::Message takeFirst();
    void clear();

    // Records waiting to be written: commands, data and shared-object messages (not media, not
    // the protocol's own replies).
    int queuedRecords() const;
    qint64 mediaBytes() const { return m_mediaBytes; }
    qint64 commandBytes() const { return m_commandBytes; }
    bool commandsOverLimit() const { return m_commandBytes + m_replacedBytes > m_limits.commandBytes; }
    // Media messages dropped since the queue was made (video frames, audio messages).
    quint64 droppedVideo() const { return m_droppedVideo; }
    quint64 droppedAudio() const { return m_droppedAudio; }

    static bool isMedia(const rtmp::Message &message);
    // An FLV video body whose frame type is a key frame.
    static bool isKeyFrame(const rtmp::Message &message);

private:
    void dropMedia();
    void dropVideoFrom(std::deque<rtmp::Message>::iterator first);
    void account(const rtmp::Message &message, int sign);

    Limits m_limits;
    std::deque<rtmp::Message> m_entries;
    std::deque<rtmp::Message> m_replies;    // one per kind
    qint64 m_mediaBytes = 0;
    qint64 m_commandBytes = 0;
    qint64 m_replacedBytes = 0;         // replies replaced since the queue was last empty
    QSet<quint32> m_waitingForKey;      // message streams whose video skips to a key frame
    quint64 m_droppedVideo = 0;
    quint64 m_droppedAudio = 0;
};

} // namespace platform::net
