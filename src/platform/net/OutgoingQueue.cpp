/*
 * Holds two deques, one for protocol replies and one for everything else, and keeps running byte
 * totals for media and commands as messages enter and leave. A push that takes media over its
 * limit trims the main deque at once, and a trim that finds no later key frame puts the stream in
 * a waiting set. The admission test reads that set to turn away further dependent frames until a
 * key frame comes.
 */
#include "platform/net/OutgoingQueue.h"

#include "platform/rtmp/ControlMessages.h"

#include <algorithm>

namespace platform::net {

namespace {

// FLV video frame types (the high nibble of a video body's first byte).
constexpr int kKeyFrame = 1;
constexpr int kInterFrame = 2;
constexpr int kDisposableFrame = 3;
constexpr int kGeneratedKeyFrame = 4;

// The upper four bits are the type: a first byte of 0x17 gives 1 and 0x27 gives 2. An empty body
// gives 0, which counts as neither a key frame nor a dependent one.
int frameType(const rtmp::Message &message)
{
    return message.payload.isEmpty() ? 0 : (quint8(message.payload.at(0)) >> 4);
}

// Frames that depend on the key frame before them; info and command frames do not.
bool dependsOnKey(const rtmp::Message &message)
{
    const int type = frameType(message);
    return type == kInterFrame || type == kDisposableFrame;
}

bool isVideo(const rtmp::Message &message) { return message.type == rtmp::MessageType::Video; }

} // namespace

bool OutgoingQueue::isMedia(const rtmp::Message &message)
{
    return message.type == rtmp::MessageType::Audio || message.type == rtmp::MessageType::Video;
}

bool OutgoingQueue::isKeyFrame(const rtmp::Message &message)
{
    const int type = frameType(message);
    return isVideo(message) && (type == kKeyFrame || type == kGeneratedKeyFrame);
}

bool OutgoingQueue::admit(const rtmp::Message &message)
{
    if (!isVideo(message) || m_waitingForKey.isEmpty() || !m_waitingForKey.contains(message.streamId))
        return true;
    // Only a key frame ends the wait. A frame of another type that needs no key passes but leaves
    // the stream waiting.
    if (isKeyFrame(message)) {
        m_waitingForKey.remove(message.streamId);
        return true;
    }
    if (!dependsOnKey(message))
        return true;
    ++m_droppedVideo;
    return false;
}

int OutgoingQueue::queuedRecords() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const rtmp::Message &message) { return !isMedia(message); }));
}

// Call this with +1 and -1 on the same payload, or the totals drift away from what the deques
// hold.
void OutgoingQueue::account(const rtmp::Message &message, int sign)
{
    (isMedia(message) ? m_mediaBytes : m_commandBytes) += sign * qint64(message.payload.size());
}

void OutgoingQueue::push(const rtmp::Message &message)
{
    m_entries.push_back(message);
    account(message, +1);
    if (m_mediaBytes > m_limits.mediaBytes)
        dropMedia();
}

void OutgoingQueue::pushReply(const rtmp::Message &message, qint64 replacedBytes)
{
    m_replacedBytes += replacedBytes;
    const auto waiting = std::find_if(m_replies.begin(), m_replies.end(), [&](const rtmp::Message &m) {
        return rtmp::ControlMessages::sameKind(m, message);
    });
    if (waiting == m_replies.end()) {
        m_replies.push_back(message);
        account(message, +1);
        return;
    }
    // The replaced bytes move to a separate total. A waiting reply of 4 bytes replaced by another
    // of 4 leaves m_commandBytes unchanged and adds 4 to m_replacedBytes.
    m_replacedBytes += waiting->payload.size();
    account(*waiting, -1);
    *waiting = message;
    account(*waiting, +1);
}

rtmp::Message OutgoingQueue::takeFirst()
{
    // The caller must check isEmpty() first, since front() on an empty deque is undefined.
    std::deque<rtmp::Message> &from = m_replies.empty() ? m_entries : m_replies;
    rtmp::Message message = std::move(from.front());
    from.pop_front();
    account(message, -1);
    if (isEmpty())
        m_replacedBytes = 0;
    return message;
}

// The limits and the counts of dropped messages survive a clear.
void OutgoingQueue::clear()
{
    m_entries.clear();
    m_replies.clear();
    m_mediaBytes = 0;
    m_commandBytes = 0;
    m_replacedBytes = 0;
    m_waitingForKey.clear();
}

void OutgoingQueue::dropMedia()
{
    // Each pass removes at least one message or returns, so the loop ends.
    while (m_mediaBytes > m_limits.mediaBytes) {
        auto video = std::find_if(m_entries.begin(), m_entries.end(), isVideo);
        if (video != m_entries.end()) {
            dropVideoFrom(video);
            continue;
        }
        auto audio = std::find_if(m_entries.begin(), m_entries.end(),
                                  [](const rtmp::Message &m) { return m.type == rtmp::MessageType::Audio; });
        if (audio == m_entries.end())
            return;
        account(*audio, -1);
        m_entries.erase(audio);
        ++m_droppedAudio;
    }
}

void OutgoingQueue::dropVideoFrom(std::deque<rtmp::Message>::iterator first)
{
    // The frame goes, and with it every later frame of its stream that needed it, up to the
    // stream's next key frame. With no key frame queued, the stream waits for one.
    const quint32 stream = first->streamId;
    bool keyQueued = false;
    auto it = first;
    // The first frame goes whatever its type, even a key frame. With K1 P P K2 queued, dropping
    // from K1 removes three frames, keeps K2 and sets no wait.
    bool isFirst = true;
    while (it != m_entries.end()) {
        if (!isVideo(*it) || it->streamId != stream) {
            ++it;
            continue;
        }
        if (!isFirst && isKeyFrame(*it)) {
            keyQueued = true;
            break;
        }
        if (!isFirst && !dependsOnKey(*it)) {
            ++it;
            continue;
        }
        isFirst = false;
        account(*it, -1);
        // Erasing from a deque can invalidate its other iterators, so go on only from the one
        // returned.
        it = m_entries.erase(it);
        ++m_droppedVideo;
    }
    if (!keyQueued)
        m_waitingForKey.insert(stream);
}

} // namespace platform::net
