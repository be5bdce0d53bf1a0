#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace platform::media {

// Repaints of played pictures, gathered onto one beat at the screen's pace. Each stream's
// pictures come at their own moments, so a wall of cells asked for a pass of the window's
// painting (every widget over the cell, then the flush to the screen) for nearly every picture;
// on the beat, the cells that got a picture since the last one are painted in one pass. A
// picture waits at most one beat (16 ms, a 60 Hz screen's frame) before it shows.
//
// User-interface thread only.
class RepaintPacer : public QObject
{
    Q_OBJECT
public:
    static RepaintPacer &instance();

    // Repaints `widget` on the next beat (once, however often it is asked).
    void request(QWidget *widget);

    static constexpr int kBeatMs = 16;

private:
    RepaintPacer();
    void beat();

    QTimer m_timer;
    QList<QPointer<QWidget>> m_waiting;
};

} // namespace platform::media
