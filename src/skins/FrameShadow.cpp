#include "skins/FrameShadow.h"

#include "skins/ContainerBorderSkin.h"
#include "skins/StyleValue.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// The darkest the shadow gets, right under the box's edge, reached over kBlur soft steps.
constexpr int kPeakAlpha = 96;
constexpr const char *kHadShadow = "hadFrameShadow";

} // namespace

FrameShadow *FrameShadow::of(const QWidget *box)
{
    // Most widgets never had a shadow: only those that had one are looked for.
    if (!box || !box->parentWidget() || !box->property(kHadShadow).toBool())
        return nullptr;
    for (FrameShadow *shadow : box->window()->findChildren<FrameShadow *>())
        if (shadow->m_box == box)
            return shadow;
    return nullptr;
}

FrameShadow *FrameShadow::apply(QWidget *box)
{
    if (!box || qobject_cast<FrameShadow *>(box))
        return nullptr;
    FrameShadow *shadow = of(box);
    const bool wanted = !box->isWindow() && box->parentWidget()
                        && ContainerBorderSkin::styleOf(box, QStringLiteral("dropShadowEnabled")) == QVariant(true);
    if (!wanted) {
        delete shadow;
        return nullptr;
    }
    if (!shadow)
        shadow = new FrameShadow(box);
    shadow->readStyles();
    shadow->follow();
    return shadow;
}

FrameShadow::FrameShadow(QWidget *box) : QWidget(box->parentWidget()), m_box(box)
{
    setObjectName(QStringLiteral("frameShadow"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    box->setProperty(kHadShadow, true);
    // The shadow goes with its box.
    connect(box, &QObject::destroyed, this, &QObject::deleteLater);
}

void FrameShadow::readStyles()
{
    const QVariant distance = ContainerBorderSkin::styleOf(m_box, QStringLiteral("shadowDistance"));
    m_distance = distance.isValid() ? StyleValue::toInt(distance) : 2;
    m_radius = std::max(0, StyleValue::toInt(ContainerBorderSkin::styleOf(m_box, QStringLiteral("cornerRadius"))));
    m_picture = QPixmap();
}

void FrameShadow::follow()
{
    if (!m_box)
        return;
    QWidget *host = m_box->parentWidget();
    if (!host) {
        deleteLater();
        return;
    }
    // The shadow reaches past the box: it lies in the nearest ancestor with room for it (a box
    // that fills its own parent casts its shadow on what is around that parent).
    QRect placed = m_box->geometry().translated(0, m_distance).adjusted(-kBlur, -kBlur, kBlur, kBlur);
    while (!host->rect().contains(placed) && !host->isWindow() && host->parentWidget()) {
        placed.translate(host->pos());
        host = host->parentWidget();
    }
    if (host != parentWidget())
        setParent(host);
    // Every widget between the box and the host moves the shadow when it moves.
    QList<QPointer<QWidget>> chain;
    QWidget *top = m_box;
    for (QWidget *w = m_box; w && w != host; w = w->parentWidget()) {
        chain << w;
        top = w;
        w->installEventFilter(this);
    }
    for (const QPointer<QWidget> &old : std::as_const(m_chain))
        if (old && !chain.contains(old))
            old->removeEventFilter(this);
    m_chain = chain;
    if (placed.size() != size())
        m_picture = QPixmap();
    setGeometry(placed);
    setVisible(m_box->isVisibleTo(host));
    stackUnder(top);
}

bool FrameShadow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched->isWidgetType() && m_chain.contains(static_cast<QWidget *>(watched))) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
        case QEvent::ParentChange:
            follow();
            break;
        default:
            break;
        }
    }
    return false;
}

void FrameShadow::paintEvent(QPaintEvent *)
{
    if (m_picture.size() != size() * devicePixelRatioF() || m_picture.isNull()) {
        const qreal ratio = devicePixelRatioF();
        m_picture = QPixmap(size() * ratio);
        m_picture.setDevicePixelRatio(ratio);
        m_picture.fill(Qt::transparent);
        QPainter p(&m_picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Layers that grow by a pixel each and pile up towards the box: dark under its edge,
        // fading out over kBlur pixels.
        const QRectF core = QRectF(rect()).adjusted(kBlur, kBlur, -kBlur, -kBlur);
        p.setBrush(QColor(0, 0, 0, kPeakAlpha / kBlur));
        for (int k = kBlur; k >= 1; --k)
            p.drawRoundedRect(core.adjusted(-k, -k, k, k), m_radius + k, m_radius + k);
        ++m_pictureCount;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}
