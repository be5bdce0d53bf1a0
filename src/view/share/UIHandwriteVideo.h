#pragma once

#include <QWidget>

// One player of a handwriting ("hw_") stream. This first form counts the stops it was asked
// for; the stream and the pad's picture come with the sharing views.
class UIHandwriteVideo : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Stops all streams of this handwriting video.
    void stopHWAll() { ++m_stopCount; }
    int stopCount() const { return m_stopCount; }

private:
    int m_stopCount = 0;
};
