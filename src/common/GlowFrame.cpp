#include "common/GlowFrame.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPaintEvent>

#include <cmath>

namespace {

// The share of a Gaussian blur's weight lying more than `distance` pixels to one side.
double edgeCover(double distance, double sigma)
{
    return 0.5 * std::erfc(distance / (sigma * std::sqrt(2.0)));
}

} // namespace

GlowFrame::GlowFrame(QWidget *target, const Glow &glow) : QWidget(target->parentWidget()), m_target(target), m_glow(glow)
{
    setObjectName(QStringLiteral("glowFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    target->installEventFilter(this);
    follow();
}

GlowFrame::Glow GlowFrame::glowOf(const QGraphicsEffect *filter)
{
    const auto *shadow = qobject_cast<const QGraphicsDropShadowEffect *>(filter);
    return shadow ? Glow{shadow->color(), shadow->blurRadius()} : Glow{};
}

int GlowFrame::margin() const
{
    // Three times the blur's spread: beyond it nothing of the glow can be seen.
    return int(std::ceil(m_glow.blurRadius * 1.5));
}

void GlowFrame::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    follow();
}

bool GlowFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void GlowFrame::follow()
{
    if (!m_target || m_target->parentWidget() != parentWidget()) {
        hide();
        return;
    }
    const int m = margin();
    setGeometry(m_target->geometry().adjusted(-m, -m, m, m));
    stackUnder(m_target);
    setVisible(m_active && !m_target->isHidden());
}

void GlowFrame::render()
{
    // The glow of a filled rectangle the target's size: a Gaussian blur is separable, so each
    // pixel's cover is the product of its cover across and down.
    const int m = margin();
    const QSize inner = m_target->size();
    const double sigma = std::max(0.5, m_glow.blurRadius / 2);
    const auto cover = [&](int at, int length) {
        // The pixel's centre from the rectangle's near edge; it is covered by what the blur
        // leaves between both edges.
        const double centre = at + 0.5 - m;
        return 1.0 - edgeCover(centre, sigma) - edgeCover(length - centre, sigma);
    };
    m_picture = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    QList<double> across(width());
    for (int x = 0; x < width(); ++x)
        across[x] = cover(x, inner.width());
    const double strongest = m_glow.colour.alphaF();
    for (int y = 0; y < height(); ++y) {
        const double down = cover(y, inner.height());
        auto *line = reinterpret_cast<QRgb *>(m_picture.scanLine(y));
        for (int x = 0; x < width(); ++x) {
            const double alpha = strongest * across[x] * down;
            line[x] = qPremultiply(qRgba(m_glow.colour.red(), m_glow.colour.green(), m_glow.colour.blue(),
                                         int(std::lround(alpha * 255))));
        }
    }
    ++m_rendered;
}

void GlowFrame::paintEvent(QPaintEvent *event)
{
    if (!m_target)
        return;
    // Only the ring around the target: what lies under the target is never painted.
    const int m = margin();
    const QRegion ring = QRegion(rect()) - QRegion(rect().adjusted(m, m, -m, -m));
    const QRegion dirty = event->region() & ring;
    if (dirty.isEmpty())
        return;
    if (m_picture.size() != size())
        render();
    QPainter painter(this);
    painter.setClipRegion(dirty);
    painter.drawImage(0, 0, m_picture);
}
