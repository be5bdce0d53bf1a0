#include "platform/media/RepaintPacer.h"

#include <QCoreApplication>
#include <QWidget>

#include <utility>

namespace platform::media {

RepaintPacer &RepaintPacer::instance()
{
    static QPointer<RepaintPacer> pacer;
    if (!pacer) {
        pacer = new RepaintPacer;
        pacer->setParent(QCoreApplication::instance());
    }
    return *pacer;
}

RepaintPacer::RepaintPacer()
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &RepaintPacer::beat);
}

void RepaintPacer::request(QWidget *widget)
{
    if (!m_waiting.contains(widget))
        m_waiting.append(widget);
    if (!m_timer.isActive())
        m_timer.start(kBeatMs);
}

void RepaintPacer::beat()
{
    const QList<QPointer<QWidget>> waiting = std::exchange(m_waiting, {});
    for (const QPointer<QWidget> &widget : waiting)
        if (widget)
            widget->update();
}

} // namespace platform::media
