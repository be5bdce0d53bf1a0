/*
 * Builds a framed tool window with a title bar and an empty body, shows it as a pop-up fitted to
 * its content, and can shrink it to a small bar at the room's lower left. Placement goes through
 * placeOnStage, which measures first and then asks placement for the corner. Minimised windows
 * share the minimisable list, from which each picks a free slot, so that their bars stack upwards.
 * In m_winMode 0 means the bar, and m_barSlot and m_barPlace describe where that bar was put.
 */
#include "viewkit/ToolWindow.h"

#include "assets/EmbedUtil.h"
#include "common/PopUpManager.h"
#include "common/ResizeManagerUtil.h"
#include "common/UIButton.h"
#include "common/VideoImageButton.h"
#include "common/WindowTitleBar.h"
#include "skins/StyleClass.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The windows with a minimise box, so that their bars find each other.
QList<QPointer<ToolWindow>> &minimisable()
{
    // The pointers turn null when a window is destroyed, so windows need not take themselves off
    // the list.
    static QList<QPointer<ToolWindow>> windows;
    return windows;
}

} // namespace

// Each stage side that is 0 is replaced by the room's side on its own. A 301 by 200 window on an
// 800 by 600 stage lands at (249, 200), the half pixel being cut off. A window 700 high on that
// stage gets y -50, which CentredNotAbove raises to 0 so that the title bar stays in reach; At100
// ignores the heights altogether.
QPoint ToolWindow::placement(QSize stage, QSize room, QSize window, Top top)
{
    const int stageWidth = stage.width() != 0 ? stage.width() : room.width();
    const int stageHeight = stage.height() != 0 ? stage.height() : room.height();
    const int x = int(std::trunc((stageWidth - window.width()) * 0.5));
    int y = int(std::trunc((stageHeight - window.height()) * 0.5));
    if (top == Top::At100)
        y = 100;
    else if (top == Top::CentredNotAbove && y < 0)
        y = 0;
    return {x, y};
}

ToolWindow::ToolWindow(const QString &titleKey, int width, QWidget *parent, Top top, Fill fill)
    : QFrame(parent), m_top(top)
{
    setObjectName(QStringLiteral("toolWindow"));
    // The visible frame: rounded, outlined, filled behind the body.
    StyleClass::set(this, fill == Fill::White ? QStringLiteral("resizeBox toolWindow")
                                              : QStringLiteral("resizeBox toolWindow toolWindowPale"));
    setFixedWidth(width);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(fill == Fill::White ? 6 : 2);

    auto *title = new WindowTitleBar(this);
    m_titleBar = title;
    m_headBox = title->headBox();
    m_headBox->setObjectName(QStringLiteral("headBox"));
    m_ssLabel = title->titleLabel();
    m_ssLabel->setObjectName(QStringLiteral("ssLabel"));
    m_closeBox = title->addCloseBox();
    m_imgClose = title->closeImage();
    connect(title, &WindowTitleBar::closeClicked, this, [this] { closeBoxClicked(); });
    PopUpManager::closeOnEscape(this, [this] { closeBoxClicked(); });
    // The column's margins take one pixel on each side: a window 300 wide has a title bar of 298.
    title->setFixedWidth(width - 2);
    column->addWidget(title);

    auto *bodyBox = new QWidget(this);
    m_body = new QVBoxLayout(bodyBox);
    m_body->setContentsMargins(0, 0, 0, 0);
    column->addWidget(bodyBox);

    ViewBinding::onLang(this, [this, titleKey] { m_ssLabel->setText(ViewSupport::text(titleKey)); });
}

void ToolWindow::madeOver(QWidget *parent)
{
    PopUpManager::addPopUp(this, parent ? parent : PopUpManager::application(), false);
    placeOnStage(m_top);
    (new ResizeManagerUtil(this))->disableResize(this, m_headBox);
}

void ToolWindow::centre()
{
    placeOnStage(Top::Centred);
}

void ToolWindow::fitToContent()
{
    // A size change deep in the body reaches the frame's own layout only on a later turn of the
    // event loop; a window refilled while shown is measured with what it holds now.
    for (QWidget *child : findChildren<QWidget *>())
        child->updateGeometry();
    for (QLayout *layout : findChildren<QLayout *>())
        layout->invalidate();
    // While only the width is fixed, it is the height that follows the content.
    adjustSize();
}

void ToolWindow::placeOnStage(Top top)
{
    // Has to come before size() is read below, or the window would be centred by its old size.
    fitToContent();
    // Without a parent the stage counts as 0 by 0, and placement falls back to the room's size.
    const QWidget *stage = parentWidget() ? parentWidget()->window() : nullptr;
    const auto *model = ViewSupport::model();
    const QSize room(int(model->roomWidth()), int(model->roomHeight()));
    move(placement(stage ? stage->size() : QSize(0, 0), room, size(), top));
}

void ToolWindow::bringToFront()
{
    PopUpManager::bringToFront(this);
}

QList<UIButton *> ToolWindow::addButtonBar(QVBoxLayout *into, int height, const QStringList &names)
{
    auto *bar = new QWidget(into->parentWidget());
    bar->setFixedHeight(height);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(8);
    // This stretch and the equal one after the loop keep the buttons centred in the bar.
    row->addStretch(1);
    QList<UIButton *> buttons;
    for (const QString &name : names) {
        auto *button = new UIButton(bar);
        button->setObjectName(name);
        row->addWidget(button);
        buttons << button;
    }
    row->addStretch(1);
    into->addWidget(bar);
    // The buttons are in the order of names, so a caller can pick them by index.
    return buttons;
}

void ToolWindow::addMinimiseBox(std::function<QSize()> normalSize)
{
    m_normalSize = std::move(normalSize);
    m_resetBox = new VideoImageButton(m_titleBar);
    m_resetBox->setObjectName(QStringLiteral("resetBox"));
    m_resetBox->setFixedWidth(40);
    m_resetBox->setAlignment(Qt::AlignCenter);
    QHBoxLayout *strip = m_titleBar->strip();
    // Inserting at the close box's index puts the new box just before it.
    strip->insertWidget(strip->indexOf(m_closeBox), m_resetBox);
    connect(m_resetBox, &VideoImageButton::clicked, this, [this] { resetWin(m_winMode != 0 ? 0 : 1); });
    m_resetBox->setPictures(EmbedUtil::BTN_MIN, EmbedUtil::BTN_MIN_HOVER);
    ViewBinding::onModel(this, {QStringLiteral("roomHeight")}, [this] { followRoomCorner(); });
    // Clears out entries of destroyed windows whenever a new one joins.
    minimisable().removeAll(nullptr);
    minimisable().append(this);
}

// Slot 0 is the lowest place, and each further slot lies one bar height higher: with a room height
// of 600 and a note height of 30, slot 0 is at y 570 and slot 2 at 510. A room height that is not
// finite gives y 0 for every slot, since it cannot be converted to int.
QPoint ToolWindow::barCorner(int slot)
{
    const double roomHeight = ViewSupport::model()->roomHeight();
    const int noteHeight = int(QvliveModelLocator::DEFAULT_ROOM_NOTE_HEIGHT());
    return {0, std::isfinite(roomHeight) ? int(std::trunc(roomHeight - noteHeight)) - slot * noteHeight : 0};
}

// Finds the lowest slot not held by another window's bar. A bar holds its slot only while it is
// minimised, not hidden and still exactly where it was put; once moved away it frees the slot.
// With slots 0 and 2 held the result is 1.
int ToolWindow::freeBarSlot() const
{
    QSet<int> taken;
    for (const QPointer<ToolWindow> &other : std::as_const(minimisable()))
        if (other && other != this && other->m_winMode == 0 && !other->isHidden() && other->pos() == other->m_barPlace)
            taken.insert(other->m_barSlot);
    int slot = 0;
    while (taken.contains(slot))
        ++slot;
    return slot;
}

void ToolWindow::followRoomCorner()
{
    // The pop-up layer may already have pulled the bar up into a room that shrank, to the
    // room's lowest place: that is a bar still in its place too.
    const QPoint place = barCorner(m_barSlot);
    // Example with a note height of 30: a bar in slot 1 of a room 600 high sits at y 540. If the
    // room shrinks to 400 and the bar was pulled to 370, it counts as in place and moves on to its
    // slot's 340.
    const bool pulledUp = pos() == barCorner(0) && pos().y() < m_barPlace.y();
    // A bar that was moved elsewhere is left there.
    if (m_winMode != 0 || isHidden() || (pos() != m_barPlace && pos() != place && !pulledUp))
        return;
    m_barPlace = place;
    move(place);
}

// Mode 1 restores the normal size and the kept position; any other value makes the window a bar.
void ToolWindow::resetWin(int mode)
{
    const QSize normal = m_normalSize ? m_normalSize() : size();
    const int noteHeight = int(QvliveModelLocator::DEFAULT_ROOM_NOTE_HEIGHT());
    if (mode == 1) {
        m_titleBar->setFixedSize(std::max(0, normal.width() - 2), WindowTitleBar::kHeight);
        setFixedSize(normal);
        move(m_keptPlace);
    } else {
        // Has to be read before the move below, since restoring returns the window to this place.
        m_keptPlace = pos();
        // The title bar is as high as the bar inside its outline, so that its title and boxes
        // sit whole in the middle of the bar instead of hanging below the room's edge.
        m_titleBar->setFixedSize(kBarWidth - 2, noteHeight - 2);
        setFixedSize(kBarWidth, noteHeight);
        m_barSlot = freeBarSlot();
        // Remembered so that freeBarSlot and followRoomCorner can tell by comparing positions
        // whether the bar has been moved since.
        m_barPlace = barCorner(m_barSlot);
        move(m_barPlace);
    }
    m_body->parentWidget()->setVisible(mode == 1);
    m_winMode = mode;
    if (!m_resetBox)
        return;
    // The picture shows what the next click does: minimise in the normal state, restore in the
    // bar.
    if (mode != 0)
        m_resetBox->setPictures(EmbedUtil::BTN_MIN, EmbedUtil::BTN_MIN_HOVER);
    else
        m_resetBox->setPictures(EmbedUtil::BTN_MAX, EmbedUtil::BTN_MAX_HOVER);
}
