#include "viewkit/ToolTipHost.h"

#include "common/ElidedLabel.h"
#include "common/UIToolTip.h"
#include "model/QvliveModelLocator.h"

#include <QEvent>
#include <QHelpEvent>
#include <QWidget>

ToolTipHost::ToolTipHost(QWidget *target, Factory factory, Placement placement)
    : QObject(target), m_target(target), m_factory(std::move(factory)), m_placement(placement)
{
}

ToolTipHost *ToolTipHost::install(QWidget *target, Factory factory)
{
    return install(target, std::move(factory), Placement());
}

ToolTipHost *ToolTipHost::install(QWidget *target, Factory factory, Placement placement)
{
    if (!target)
        return nullptr;
    auto *host = new ToolTipHost(target, std::move(factory), placement);
    target->installEventFilter(host);
    return host;
}

ToolTipHost::Factory ToolTipHost::textTip(int maxWidth)
{
    return [maxWidth](QWidget *target) -> QWidget * {
        if (target->toolTip().isEmpty())
            return nullptr;
        UIToolTip *tip = QvliveModelLocator::createToolTip(maxWidth);
        tip->setText(target->toolTip());
        return tip;
    };
}

ToolTipHost::Factory ToolTipHost::wholeTextTip(ElidedLabel *label)
{
    QPointer<ElidedLabel> watched(label);
    return [watched](QWidget *target) -> QWidget * {
        if (!watched || !target->toolTip().isEmpty() || !watched->isElided())
            return nullptr;
        UIToolTip *tip = QvliveModelLocator::createToolTip(0);
        tip->setText(watched->text());
        return tip;
    };
}

QWidget *ToolTipHost::showAt(const QPoint &globalPos)
{
    hideTip();
    QWidget *tip = m_factory ? m_factory(m_target) : nullptr;
    if (!tip)
        return nullptr;
    tip->setWindowFlags(Qt::ToolTip);
    tip->setAttribute(Qt::WA_DeleteOnClose);
    tip->adjustSize();
    const QPoint defaultPos = globalPos + QPoint(12, 16);
    QPoint corner;
    if (m_placement.anchor)
        corner = m_placement.anchor->mapToGlobal(QPoint(0, 0));
    tip->move(QvliveModelLocator::toolTipPosition(defaultPos, tip->size(), m_placement.anchor ? &corner : nullptr,
                                                  m_placement.dx, m_placement.dy, m_placement.alignRight,
                                                  m_placement.alignAbove));
    tip->show();
    m_tip = tip;
    return tip;
}

void ToolTipHost::hideTip()
{
    if (m_tip)
        m_tip->close();
    m_tip = nullptr;
}

bool ToolTipHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        if (event->type() == QEvent::ToolTip) {
            // One tip at a time over a widget, whichever of its hosts answers.
            for (ToolTipHost *other : m_target->findChildren<ToolTipHost *>(Qt::FindDirectChildrenOnly))
                if (other != this)
                    other->hideTip();
            // Qt's own tip never shows for a hosted widget; with nothing to show here another
            // host of the widget may answer.
            return showAt(static_cast<QHelpEvent *>(event)->globalPos()) || !m_target->toolTip().isEmpty();
        }
        if (event->type() == QEvent::Leave || event->type() == QEvent::Hide)
            hideTip();
    }
    return false;
}
