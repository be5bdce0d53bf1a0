#pragma once

#include <QThread>

namespace platform::media {

// The worker threads that capture, encode, decode and play out. Objects are spread over a
// few long-lived threads (one per core, at least two) so that twenty-five streams do not
// make twenty-five threads; the threads stop when the application object goes away. Work on
// them comes in short slices (a played stream decodes pictures for a few milliseconds at a
// time), so one heavy stream does not hold up another stream's pictures for long; sound is
// never on them.
class MediaThreads
{
public:
    // The next thread in turn, started on first use.
    static QThread *next();
    // The thread of all sound: the microphones' capture and processing, and the decoding and
    // output of every played stream's sound. It is apart from the picture decoders and the
    // encoders, so that no picture work delays it; sound is light enough that one thread
    // serves every stream of a full room.
    static QThread *sound();
    // Deletes `object` on its own thread (at once when that thread no longer runs).
    static void dispose(QObject *object);
    // Waits until `object`'s thread has finished what it is running now, so that a callback
    // disconnected just before cannot still be inside its body. No-op on the caller's thread.
    static void drain(QObject *object);
};

} // namespace platform::media
