/*
 * Keeps a small pool of threads handed out in turn, and one separate thread for sound, all started
 * on first use. One mutex guards this shared state. Whichever is started first registers the
 * routine that stops them all when the application object is destroyed.
 */
#include "platform/media/MediaThreads.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::media {

namespace {

QMutex s_mutex;
std::vector<QThread *> s_threads;
QThread *s_sound = nullptr;
size_t s_turn = 0;
bool s_postRoutine = false;

void stopAll()
{
    // Held while waiting below, so work still running on these threads must not call `next` or
    // `sound`.
    QMutexLocker lock(&s_mutex);
    if (s_sound)
        s_threads.push_back(std::exchange(s_sound, nullptr));
    for (QThread *thread : s_threads) {
        thread->quit();
        thread->wait();
        delete thread;
    }
    s_threads.clear();
    // Lets threads started under a later application object register the routine again.
    s_postRoutine = false;
}

} // namespace

QThread *MediaThreads::sound()
{
    QMutexLocker lock(&s_mutex);
    if (!s_sound) {
        s_sound = new QThread;
        s_sound->setObjectName(QStringLiteral("media-sound"));
        s_sound->start();
        if (s_threads.empty() && !s_postRoutine) {
            s_postRoutine = true;
            qAddPostRoutine(stopAll);
        }
    }
    return s_sound;
}

QThread *MediaThreads::next()
{
    QMutexLocker lock(&s_mutex);
    if (s_threads.empty()) {
        // One core still gives 2 threads, and 16 cores give 8.
        const int count = std::clamp(QThread::idealThreadCount(), 2, 8);
        for (int i = 0; i < count; ++i) {
            auto *thread = new QThread;
            thread->setObjectName(QStringLiteral("media-%1").arg(i));
            thread->start();
            s_threads.push_back(thread);
        }
        if (!s_postRoutine) {
            s_postRoutine = true;
            qAddPostRoutine(stopAll);
        }
    }
    // With 4 threads, the sixth call (turn 5) gets thread 1.
    return s_threads[s_turn++ % s_threads.size()];
}

void MediaThreads::drain(QObject *object)
{
    if (!object)
        return;
    QThread *thread = object->thread();
    // The empty call returns once the thread's event loop reaches it. On the caller's own thread
    // it would deadlock.
    if (thread && thread->isRunning() && thread != QThread::currentThread())
        QMetaObject::invokeMethod(object, [] {}, Qt::BlockingQueuedConnection);
}

void MediaThreads::dispose(QObject *object)
{
    if (!object)
        return;
    QThread *thread = object->thread();
    // Calls queued for the object earlier still run before the deletion.
    if (thread && thread->isRunning() && thread != QThread::currentThread())
        object->deleteLater();
    else
        delete object;
}

} // namespace platform::media
