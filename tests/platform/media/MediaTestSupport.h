#pragma once

#include "platform/media/MediaThreads.h"
#include "platform/media/SyntheticVideoSource.h"

#include <QImage>
#include <QSemaphore>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace mediatest {

// Whether the picture shows the synthetic camera's colour bars: the middle of each bar, in
// the upper part of the picture, within `tolerance` per channel (lossy coding shifts colours).
inline bool showsColourBars(const QImage &picture, int tolerance = 40)
{
    if (picture.isNull())
        return false;
    const auto &colours = platform::media::SyntheticVideoSource::barColours();
    const int y = picture.height() / 3;
    for (int i = 0; i < colours.size(); ++i) {
        const int x = picture.width() * (2 * i + 1) / (2 * int(colours.size()));
        const QRgb got = picture.pixel(x, y);
        const QRgb want = colours[i];
        if (std::abs(qRed(got) - qRed(want)) > tolerance || std::abs(qGreen(got) - qGreen(want)) > tolerance
            || std::abs(qBlue(got) - qBlue(want)) > tolerance)
            return false;
    }
    return true;
}

// Keeps the given threads busy, as a long picture decode or encode would, until it goes away.
class ThreadHold
{
public:
    explicit ThreadHold(const std::vector<QThread *> &threads)
    {
        for (QThread *thread : threads) {
            auto *context = new QObject;
            context->moveToThread(thread);
            // The gates outlive this object for a thread that has not left its hold yet.
            QMetaObject::invokeMethod(context, [gates = m_gates] {
                gates->holding.release();
                gates->release.acquire();
            });
            m_contexts.push_back(context);
        }
        m_held = m_gates->holding.tryAcquire(int(threads.size()), 5000);
    }
    ~ThreadHold()
    {
        m_gates->release.release(int(m_contexts.size()));
        for (QObject *context : m_contexts)
            platform::media::MediaThreads::dispose(context);
    }
    ThreadHold(const ThreadHold &) = delete;
    ThreadHold &operator=(const ThreadHold &) = delete;

    // Every thread is inside its hold.
    bool held() const { return m_held; }

    // Every media thread the engine spreads its picture work over.
    static std::vector<QThread *> mediaThreads()
    {
        std::vector<QThread *> threads;
        for (QThread *thread = platform::media::MediaThreads::next();
             std::find(threads.begin(), threads.end(), thread) == threads.end();
             thread = platform::media::MediaThreads::next())
            threads.push_back(thread);
        return threads;
    }

private:
    struct Gates
    {
        QSemaphore holding;
        QSemaphore release;
    };
    std::shared_ptr<Gates> m_gates = std::make_shared<Gates>();
    std::vector<QObject *> m_contexts;
    bool m_held = false;
};

} // namespace mediatest
