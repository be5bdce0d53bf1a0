#include "platform/media/RepaintPacer.h"

#include "platform/device/Clock.h"

#include <QCoreApplication>
#include <QWidget>

#include <utility>

namespace platform::media {

RepaintPacer &RepaintPacer::instance()
{
    static QPointer<RepaintPacer> pacer;
    if (!pacer)
        pacer = new RepaintPacer(QCoreApplication::instance());
    return *pacer;
}

RepaintPacer::RepaintPacer(QObject *parent) : QObject(parent)
{
    m_beat.setSingleShot(true);
    connect(&m_beat, &device::Timer::timeout, this, &RepaintPacer::beat);
}

void RepaintPacer::request(QWidget *widget)
{
    if (m_beat.isActive()) {
        if (!m_waiting.contains(widget))
            m_waiting.append(widget);
        return;
    }
    const qint64 now = device::Clock::instance().monotonicMs();
    // A clock that went back (another one installed) counts as a beat long past.
    const qint64 sincePaint = m_lastPaintMs && now >= *m_lastPaintMs ? now - *m_lastPaintMs : kBeatMs;
    if (sincePaint >= kBeatMs) {
        paint({widget});
        return;
    }
    m_waiting.append(widget);
    m_beat.start(int(kBeatMs - sincePaint));
}

void RepaintPacer::beat()
{
    paint(std::exchange(m_waiting, {}));
}

void RepaintPacer::paint(const QList<QPointer<QWidget>> &widgets)
{
    m_lastPaintMs = device::Clock::instance().monotonicMs();
    // The window paints every widget asked for here in its next pass.
    for (const QPointer<QWidget> &widget : widgets)
        if (widget)
            widget->update();
}

} // namespace platform::media
