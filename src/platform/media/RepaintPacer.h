#pragma once

#include "platform/device/Timer.h"

#include <QList>
#include <QObject>
#include <QPointer>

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
// User-interface thread only; the beat runs on the current platform::device::Clock.
class RepaintPacer : public QObject
{
    Q_OBJECT
public:
    explicit RepaintPacer(QObject *parent = nullptr);

    // The pacer of the program's played pictures.
    static RepaintPacer &instance();

    // Repaints `widget` at once, or at the end of the running beat (once, however often it is
    // asked in it).
    void request(QWidget *widget);

    static constexpr int kBeatMs = 16;

private:
    void paint(const QList<QPointer<QWidget>> &widgets);
    void beat();

    device::Timer m_beat;
    QList<QPointer<QWidget>> m_waiting;
    std::optional<qint64> m_lastPaintMs;    // monotonic
};

} // namespace platform::media
