#include "platform/media/RepaintPacer.h"

#include "platform/device/Clock.h"
#include "platform/media/MediaClock.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QWidget>

#include <utility>
#include <vector>

namespace platform::media {

// What the feeds' threads and the interface thread share, under `mutex`.
struct RepaintPacer::Shared
{
    QMutex mutex;
    RepaintPacer *pacer = nullptr;      // null once the pacer is gone
    std::vector<std::shared_ptr<Feed>> woken;
    bool collectPosted = false;         // a collection is on its way to the interface thread
    bool beatRuns = false;              // the beat's end collects: no wake needed
    qint64 collectedMs = 0;             // the last collection, on the media clock
};

struct RepaintPacer::Feed
{
    std::shared_ptr<Shared> shared;
    QPointer<QObject> context;          // read on the interface thread only
    std::function<void()> deliver;
    bool woken = false;                 // under the shared mutex
};

RepaintPacer &RepaintPacer::instance()
{
    static QPointer<RepaintPacer> pacer;
    if (!pacer)
        pacer = new RepaintPacer(QCoreApplication::instance());
    return *pacer;
}

RepaintPacer::RepaintPacer(QObject *parent) : QObject(parent), m_shared(std::make_shared<Shared>())
{
    m_shared->pacer = this;
    m_beat.setSingleShot(true);
    connect(&m_beat, &device::Timer::timeout, this, &RepaintPacer::beat);
    // Armed afresh with every beat, so on a clock that keeps time it never fires.
    m_backstop.setInterval(2 * kBeatMs);
    connect(&m_backstop, &QTimer::timeout, this, [this] {
        collect();
        if (!m_beat.isActive())
            m_backstop.stop();
    });
}

RepaintPacer::~RepaintPacer()
{
    QMutexLocker lock(&m_shared->mutex);
    m_shared->pacer = nullptr;
    for (const std::shared_ptr<Feed> &feed : m_shared->woken)
        feed->woken = false;
    m_shared->woken.clear();
}

std::shared_ptr<RepaintPacer::Feed> RepaintPacer::addFeed(QObject *context, std::function<void()> deliver)
{
    auto feed = std::make_shared<Feed>();
    feed->shared = m_shared;
    feed->context = context;
    feed->deliver = std::move(deliver);
    return feed;
}

void RepaintPacer::wake(const std::shared_ptr<Feed> &feed)
{
    Shared &shared = *feed->shared;
    QMutexLocker lock(&shared.mutex);
    if (!shared.pacer)
        return;
    if (!feed->woken) {
        feed->woken = true;
        shared.woken.push_back(feed);
    }
    // Within a beat its end collects; a beat that never ends (its clock stopped or went away)
    // holds no picture back for longer than two beats of real time.
    if (shared.collectPosted || (shared.beatRuns && MediaClock::nowMs() - shared.collectedMs < 2 * kBeatMs))
        return;
    // Posted under the lock: the pacer cannot go meanwhile, and a pacer that goes before the
    // collection runs takes it with it.
    shared.collectPosted = true;
    QMetaObject::invokeMethod(shared.pacer, &RepaintPacer::collect, Qt::QueuedConnection);
}

void RepaintPacer::collect()
{
    std::vector<std::shared_ptr<Feed>> woken;
    {
        QMutexLocker lock(&m_shared->mutex);
        woken.swap(m_shared->woken);
        m_shared->collectPosted = false;
        m_shared->collectedMs = MediaClock::nowMs();
        // A beat that went with its clock collects nothing any more.
        if (!m_beat.isActive())
            m_shared->beatRuns = false;
        for (const std::shared_ptr<Feed> &feed : woken)
            feed->woken = false;
    }
    for (const std::shared_ptr<Feed> &feed : woken)
        if (feed->context)
            feed->deliver();
}

void RepaintPacer::request(QWidget *widget)
{
    // Pictures wait for the running beat's end: this one joins them. (A beat whose clock went
    // away ended without painting them: they go with this one.)
    const bool beatWaits = m_collectingAtBeat || (m_beat.isActive() && !m_waiting.isEmpty());
    if (!m_waiting.contains(widget))
        m_waiting.append(widget);
    if (beatWaits)
        return;
    const qint64 now = device::Clock::instance().monotonicMs();
    // A clock that went back (another one installed) counts as a beat long past.
    const qint64 sincePaint = m_lastPaintMs && now >= *m_lastPaintMs ? now - *m_lastPaintMs : kBeatMs;
    if (sincePaint >= kBeatMs) {
        paint(std::exchange(m_waiting, {}));
        return;
    }
    // Armed afresh on the current clock, for the end of the beat of the last paint.
    startBeat(int(kBeatMs - sincePaint));
}

void RepaintPacer::startBeat(int ms)
{
    m_beat.start(ms);
    m_backstop.start();
    QMutexLocker lock(&m_shared->mutex);
    m_shared->beatRuns = true;
}

void RepaintPacer::beat()
{
    m_collectingAtBeat = true;
    collect();
    m_collectingAtBeat = false;
    const QList<QPointer<QWidget>> waiting = std::exchange(m_waiting, {});
    paint(waiting);
    if (!waiting.isEmpty()) {
        // Pictures came within this beat: more are likely within the next, which its end
        // collects without waking the interface thread for each.
        startBeat(kBeatMs);
        return;
    }
    m_backstop.stop();
    QMutexLocker lock(&m_shared->mutex);
    m_shared->beatRuns = false;
    // Woken between the collection and now: nothing was posted for them.
    if (!m_shared->woken.empty() && !m_shared->collectPosted) {
        m_shared->collectPosted = true;
        QMetaObject::invokeMethod(this, &RepaintPacer::collect, Qt::QueuedConnection);
    }
}

void RepaintPacer::paint(const QList<QPointer<QWidget>> &widgets)
{
    if (widgets.isEmpty())
        return;
    m_lastPaintMs = device::Clock::instance().monotonicMs();
    // The window paints every widget asked for here in its next pass.
    for (const QPointer<QWidget> &widget : widgets)
        if (widget)
            widget->update();
}

} // namespace platform::media
