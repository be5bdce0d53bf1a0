#pragma once

#include "platform/device/Timer.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace platform::media {

// Repaints of played pictures, at most one painting pass of the window per beat (16 ms, a 60 Hz
// screen's frame). Each stream's pictures come at their own moments, so a wall of cells would
// ask for a pass of the window's painting (every widget over the cell, then the flush to the
// screen) for nearly every picture. A picture that comes while no beat runs (none was painted
// for a beat) is painted at once, so a lone stream shows each picture as it comes; one that
// comes within a beat of the last paint waits for that beat's end, where every cell that got a
// picture meanwhile is painted in one pass.
//
// Pictures decoded on other threads reach the interface thread the same way (`Feed`): a
// stream's decoder wakes its feed, and the interface thread is woken at once while no beat
// runs, or not at all within one: the beat's end collects every feed woken meanwhile. A wall
// of streams then wakes the interface thread once a beat for all its pictures, not once a
// picture.
//
// User-interface thread only, but `wake`; the beat runs on the current platform::device::Clock.
// Deliveries keep real time, as the media threads do: while a beat runs, a backstop on real
// time collects every two beats, so a beat whose clock stands still (a test's fake clock) or
// went away holds no picture back, not even one whose wake came in that beat and was left to
// its end (its feed wakes no more until the picture is taken).
class RepaintPacer : public QObject
{
    Q_OBJECT
public:
    explicit RepaintPacer(QObject *parent = nullptr);
    ~RepaintPacer() override;

    // The pacer of the program's played pictures.
    static RepaintPacer &instance();

    // Repaints `widget` at once, or at the end of the running beat (once, however often it is
    // asked in it).
    void request(QWidget *widget);

    // One source of pictures on another thread. `deliver` runs on the interface thread after a
    // `wake`, while `context` lives; it hands the waiting picture on (to a surface, which asks
    // for its repaint here).
    struct Feed;
    std::shared_ptr<Feed> addFeed(QObject *context, std::function<void()> deliver);
    // Any thread: a picture of `feed` waits. Woken again before its delivery, it is delivered
    // once.
    static void wake(const std::shared_ptr<Feed> &feed);

    static constexpr int kBeatMs = 16;

private:
    struct Shared;

    void paint(const QList<QPointer<QWidget>> &widgets);
    void startBeat(int ms);
    void beat();
    // Delivers every feed woken since the last collection.
    void collect();

    device::Timer m_beat;
    QTimer m_backstop;
    QList<QPointer<QWidget>> m_waiting;
    std::optional<qint64> m_lastPaintMs;    // monotonic
    bool m_collectingAtBeat = false;
    std::shared_ptr<Shared> m_shared;
};

} // namespace platform::media
