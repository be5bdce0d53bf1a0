#pragma once

// The local camera and microphone publisher as the connection code sees it: it can stop its
// stream and publish it again (on whatever publish connection the model holds then). The one
// publisher of the room registers itself while it exists.
class LocalVideoPublisher
{
public:
    virtual ~LocalVideoPublisher()
    {
        if (s_current == this)
            s_current = nullptr;
    }

    virtual void stopPublishStream() = 0;
    virtual void publishStream() = 0;

    static LocalVideoPublisher *current() { return s_current; }
    static void setCurrent(LocalVideoPublisher *publisher) { s_current = publisher; }

private:
    static inline LocalVideoPublisher *s_current = nullptr;
};
