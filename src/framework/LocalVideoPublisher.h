#pragma once

#include <functional>
#include <memory>

namespace platform::device {
class Timer;
}

// The local camera and microphone publisher as the connection code sees it: it can stop its
// stream and publish it again (on whatever publish connection the model holds then). The one
// publisher of the room registers itself while it exists.
class LocalVideoPublisher
{
public:
    LocalVideoPublisher();
    virtual ~LocalVideoPublisher();

    virtual void stopPublishStream() = 0;
    virtual void publishStream() = 0;
    // The signed-in user's camera or microphone was switched on or off (by herself, from afar or
    // by a room-wide ban): only that medium changes. A publisher whose stream runs keeps it
    // running, so that the other medium plays on without a gap on every client; one that sends
    // nothing publishes now.
    virtual void followDeviceSwitch() { publishStream(); }
    // Whether its stream publishes on the publish connection as it is now: the server gave the
    // stream on this connection and it has not been stopped. A stream of a connection lost since
    // went with it and does not count.
    virtual bool publishesOnConnection() const { return false; }
    // Whether the connection it publishes on is open now: a publish on a closed one fails and
    // is not tried again.
    virtual bool connectionOpen() const { return true; }

    // Stops the stream now and publishes it again `delayMs` later (a server cluster needs the
    // pause to let go of the old stream). One wait at a time: a second call within the delay
    // stops again and starts the wait afresh, so the stream is published once, after the last
    // call. The wait ends with the publisher, and with cancelRepublish.
    void republishAfter(int delayMs);
    // Runs `then` `delayMs` later, on the same one wait as republishAfter (a new wait replaces
    // the old one), so a stop of the stream and the leaving of the room drop it as well.
    void waitThen(int delayMs, std::function<void()> then);
    // Drops a waiting republish: a stop of the stream and the leaving of the room call it.
    void cancelRepublish();
    bool republishPending() const;

    static LocalVideoPublisher *current() { return s_current; }
    static void setCurrent(LocalVideoPublisher *publisher) { s_current = publisher; }

private:
    std::unique_ptr<platform::device::Timer> m_republish;
    std::function<void()> m_afterWait;
    static inline LocalVideoPublisher *s_current = nullptr;
};
