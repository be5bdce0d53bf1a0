#include "viewkit/ToolTipHost.h"

#include "common/ElidedLabel.h"
#include "common/PopUpManager.h"
#include "common/UIToolTip.h"
#include "model/QvliveModelLocator.h"

#include <QCoreApplication>
#include <QEvent>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {
// Hands every key the program gets to its host while the host's tip shows.
class KeyWatch : public QObject
{
public:
    explicit KeyWatch(ToolTipHost *host) : QObject(host), m_host(host) {}
    bool eventFilter(QObject *, QEvent *event) override { return m_host->keyOverTip(event); }

private:
    ToolTipHost *m_host;
};
} // namespace

ToolTipHost::ToolTipHost(QWidget *target, Factory factory, PlacementFn placement)
    : QObject(target), m_target(target), m_factory(std::move(factory)), m_placement(std::move(placement))
{
}

ToolTipHost *ToolTipHost::install(QWidget *target, Factory factory)
{
    return install(target, std::move(factory), Placement());
}

ToolTipHost *ToolTipHost::install(QWidget *target, Factory factory, Placement placement)
{
    return install(target, std::move(factory), PlacementFn([placement] { return placement; }));
}

ToolTipHost *ToolTipHost::install(QWidget *target, Factory factory, PlacementFn placement)
{
    if (!target)
        return nullptr;
    auto *host = new ToolTipHost(target, std::move(factory), std::move(placement));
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
    const Placement place = m_placement ? m_placement() : Placement();
    const QPoint defaultPos = globalPos + QPoint(12, 16);
    QPoint corner;
    if (place.anchor)
        corner = place.anchor->mapToGlobal(QPoint(0, 0));
    // Kept on the screen by its whole size, a frame the window system may give it included.
    const auto placeTip = [&] {
        const QPoint placed = QvliveModelLocator::toolTipPosition(defaultPos, tip->size(), place.anchor ? &corner : nullptr,
                                                                  place.dx, place.dy, place.alignRight, place.alignAbove);
        tip->move(onScreen(placed, tip->frameGeometry().size(), globalPos, place.anchor != nullptr));
    };
    placeTip();
    // The frame is known only once the tip shows: placed again when it changed the size.
    const QSize measured = tip->frameGeometry().size();
    tip->show();
    if (tip->frameGeometry().size() != measured)
        placeTip();
    m_tip = tip;
    // Keys are watched for the whole program while the tip shows: the keyboard is with the
    // window under the tip, not with the tip.
    if (!m_keys)
        m_keys = new KeyWatch(this);
    qApp->installEventFilter(m_keys);
    m_pointer = globalPos;
    m_shownToolTip = m_target->toolTip();
    return tip;
}

QPoint ToolTipHost::onScreen(const QPoint &placed, const QSize &size, const QPoint &pointer, bool anchored) const
{
    const QScreen *screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = m_target->screen();
    if (!screen)
        return placed;
    const QRect area = screen->availableGeometry();
    QPoint pos = placed;
    // A tip at the pointer opens to its other side, so that it neither leaves the screen nor
    // covers the pointer (which would take the pointer off the widget); an anchored tip moves in.
    if (pos.x() + size.width() > area.right() + 1)
        pos.setX(anchored ? area.right() + 1 - size.width() : pointer.x() - 4 - size.width());
    if (pos.y() + size.height() > area.bottom() + 1)
        pos.setY(anchored ? area.bottom() + 1 - size.height() : pointer.y() - 4 - size.height());
    // Moved left or up only as far as the screen's other edge (a tip that opens left or above by
    // design keeps its place).
    if (placed.x() + size.width() > area.right() + 1)
        pos.setX(std::max(pos.x(), area.left()));
    if (placed.y() + size.height() > area.bottom() + 1)
        pos.setY(std::max(pos.y(), area.top()));
    // Whole inside the window too, where it has room for the tip: past the window's edge a tip
    // reads as cut off there.
    if (const QWidget *window = m_target->window(); window && window->isVisible()) {
        const PopUpManager::Reach room =
            PopUpManager::translated(PopUpManager::reachableArea(window), window->mapToGlobal(QPoint(0, 0)));
        const bool fits = std::any_of(room.cbegin(), room.cend(), [&size](const QRect &part) {
            return part.width() >= size.width() && part.height() >= size.height();
        });
        if (fits)
            pos = PopUpManager::reachablePlace(QRect(pos, size), room);
    }
    return pos;
}

void ToolTipHost::hideTip()
{
    if (m_keys)
        qApp->removeEventFilter(m_keys);
    if (m_tip)
        m_tip->close();
    m_tip = nullptr;
}

bool ToolTipHost::keyOverTip(QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_tip || !m_tip->isVisible())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // A modifier alone may begin a shortcut: the tip waits for the key itself, as Qt's own do.
    if (key->key() >= Qt::Key_Shift && key->key() <= Qt::Key_ScrollLock)
        return false;
    hideTip();
    // Escape is the tip's: it closes what a user sees in front, and nothing else. Any other key
    // goes on to its window.
    return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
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
        if (event->type() == QEvent::ToolTipChange && m_tip && m_target->toolTip() != m_shownToolTip) {
            // Asked again where the pointer rests, so that whichever host answers the new text
            // does (none, when the widget has no tip any more).
            hideTip();
            QHelpEvent again(QEvent::ToolTip, m_target->mapFromGlobal(m_pointer), m_pointer);
            QCoreApplication::sendEvent(m_target, &again);
        }
        if (event->type() == QEvent::Leave || event->type() == QEvent::Hide)
            hideTip();
    }
    return false;
}
