/*
 * Lets the user drag a window by its head bar and resize it by its edges. The event filter watches
 * the window and its head: hovering records the edge under the pointer in m_mouseState, and a
 * press there starts a resize, while a press on the head starts a drag. From then on m_root
 * reports the pointer, also outside the window, to doHeadMouseMove or doResize until the release.
 * enableResize comes first, as it installs the filters and stores the size limits; the geometry
 * and press point a resize starts from are kept as dynamic properties on the window.
 */
#include "common/ResizeManagerUtil.h"

#include "assets/AssetCatalogue.h"
#include "common/Constant.h"
#include "common/CursorUtils.h"
#include "common/PointerTracker.h"
#include "common/PopUpManager.h"
#include "common/ResizeZones.h"

#include <QApplication>
#include <QMouseEvent>

#include <cmath>

// Returned by reference, so its address stays the same from call to call; changeCursor tells
// cursors apart by address.
const AssetImage &ResizeManagerUtil::CURSOR_MOVE()
{
    return AssetCatalogue::cursors_CURSOR_MOVE;
}

ResizeManagerUtil::ResizeManagerUtil(QObject *parent)
    : QObject(parent), m_root(new PointerTracker([this](QEvent::Type type, QMouseEvent *event) {
          // Root listeners: the drag and the resize follow the pointer anywhere.
          const QPointF global = event->globalPosition();
          // Anything that is not a move is handled as the release that ends the drag or resize.
          if (type == QEvent::MouseMove) {
              if (m_dragging)
                  doHeadMouseMove(global);
              if (m_resizeRootListening)
                  doResize(global);
          } else {
              if (m_dragging)
                  doHeadMouseUp(global);
              if (m_resizeRootListening)
                  doMouseUp();
          }
      }, this))
{
}

ResizeManagerUtil::~ResizeManagerUtil() = default;

// Keeps the pointer, not a copy, so the image must outlive this object. The cursor on screen
// changes only when a later step falls back to the default.
void ResizeManagerUtil::setDefaultCursor(const AssetImage *cursor, double offsetX, double offsetY)
{
    m_defaultCursor = cursor;
    m_defaultCursorOffX = offsetX;
    m_defaultCursorOffY = offsetY;
}

void ResizeManagerUtil::enableResize(QWidget *win, QWidget *head, double minWidth, double minHeight)
{
    m_winObj = win;
    m_winHeadObj = head;
    m_resizeRootListening = true;
    setRootListening(true);
    initPosition(win);
    win->setProperty(RESIZE_OLD_POINT, QPointF(0, 0));
    win->setProperty(RESIZE_MIN_WIDTH, minWidth);
    win->setProperty(RESIZE_MIN_HEIGHT, minHeight);
    // Read once here, so a window meant as a pop-up has to be added to PopUpManager before this
    // call.
    win->setProperty(RESIZE_IS_POPUPE, PopUpManager::isPopUp(win));
    // Without tracking Qt sends moves only while a button is held, and hovering could not find an
    // edge.
    win->setMouseTracking(true);
    win->installEventFilter(this);
    m_windowListening = true;
    if (head)
        head->installEventFilter(this);
    // An object created without a parent now belongs to the window and is destroyed with it.
    if (!parent())
        setParent(win);
}

void ResizeManagerUtil::disableResize(QWidget *win, QWidget *head)
{
    m_winObj = win;
    m_winHeadObj = head;
    if (m_windowListening && win)
        win->removeEventFilter(this);
    m_windowListening = false;
    if (head)
        head->installEventFilter(this);
    if (!parent())
        setParent(win);
}

// Position is relative to the window's parent, the same coordinates setGeometry takes in doResize.
void ResizeManagerUtil::initPosition(QWidget *win)
{
    win->setProperty(RESIZE_OLD_HEIGHT, double(win->height()));
    win->setProperty(RESIZE_OLD_WIDTH, double(win->width()));
    win->setProperty(RESIZE_OLD_X, double(win->x()));
    win->setProperty(RESIZE_OLD_Y, double(win->y()));
}

void ResizeManagerUtil::changeCursor(const AssetImage *cursor, double offsetX, double offsetY)
{
    // Hovering calls this on every move, so an unchanged cursor is not applied again. Only the
    // image is compared: new offsets with the same image have no effect.
    if (cursor == m_currentType)
        return;
    m_currentType = cursor;
    CursorUtils::applyCursor(cursor, offsetX, offsetY);
}

void ResizeManagerUtil::setRootListening(bool on)
{
    // A request to stop is honoured only when neither a drag nor resize listening needs the
    // tracker.
    m_root->setActive(on || m_dragging || m_resizeRootListening);
}

QPointF ResizeManagerUtil::stagePos(const QPointF &global) const
{
    // Dragging works in the parent's coordinates because move() does; a window without a parent is
    // placed in global ones.
    QWidget *area = m_winObj ? m_winObj->parentWidget() : nullptr;
    return area ? area->mapFromGlobal(global) : global;
}

bool ResizeManagerUtil::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove
                       || type == QEvent::MouseButtonRelease;
    const QPointF global = mouse ? static_cast<QMouseEvent *>(event)->globalPosition() : QPointF();
    // Events reach the head bar's children first; a press anywhere on the head bar counts.
    if (m_winHeadObj && type == QEvent::MouseButtonPress && watched == m_winHeadObj) {
        doHeadMouseDown(global);
        return false;
    }
    if (watched == m_winObj && m_windowListening) {
        if (type == QEvent::MouseMove)
            doMouseMove(global);
        else if (type == QEvent::MouseButtonPress)
            doMouseDown(m_winObj, global);
        else if (type == QEvent::Leave)
            doMouseOut();
    }
    // Nothing is consumed, so the window and its head still handle these events themselves.
    return false;
}

void ResizeManagerUtil::doHeadMouseDown(const QPointF &global)
{
    if (!m_winObj)
        return;
    changeCursor(&CURSOR_MOVE(), -6, -6);
    const QPointF stage = stagePos(global);
    // The grip offset keeps the window from jumping to the pointer. Pressed at (130, 50) with the
    // window at (100, 40), the offset is (30, 10); a pointer at (200, 90) then puts the window at
    // (170, 80).
    m_ax = int(stage.x() - m_winObj->x());
    m_ay = int(stage.y() - m_winObj->y());
    m_sx = int(stage.x());
    m_sy = int(stage.y());
    m_dragging = true;
    setRootListening(true);
}

void ResizeManagerUtil::doHeadMouseMove(const QPointF &global)
{
    if (!m_winObj)
        return;
    const QPointF stage = stagePos(global);
    int x = m_winObj->x(), y = m_winObj->y();
    // Until the pointer leaves the pressed pixel the window keeps its place, so a plain click does
    // not drag it.
    if (int(stage.x()) != m_sx || int(stage.y()) != m_sy) {
        x = int(stage.x()) - m_ax;
        y = int(stage.y()) - m_ay;
    }
    // Holds the window inside its parent: 300 wide in a parent of 1000, an x of 750 becomes 700.
    if (QWidget *area = m_winObj->parentWidget()) {
        if (x < 0)
            x = 0;
        else if (x + m_winObj->width() > area->width())
            x = area->width() - m_winObj->width();
        if (y < 0)
            y = 0;
        else if (y + m_winObj->height() > area->height())
            y = area->height() - m_winObj->height();
    }
    m_winObj->move(x, y);
}

void ResizeManagerUtil::doHeadMouseUp(const QPointF &global)
{
    changeCursor(m_defaultCursor, m_defaultCursorOffX, m_defaultCursorOffY);
    // Cleared before setRootListening, which would otherwise keep the tracker on for the drag.
    m_dragging = false;
    setRootListening(false);
    doHeadMouseMove(global);
}

void ResizeManagerUtil::doMouseMove(const QPointF &global)
{
    // During a resize the chosen edge must stay fixed, even when the pointer crosses another zone.
    if (m_resizeObj || !m_winObj)
        return;
    const QRectF box(m_winObj->mapToGlobal(QPointF(0, 0)), QSizeF(m_winObj->size()));
    const ResizeZones::Zone zone = ResizeZones::zoneAt(global, box, m_mouseMargin);
    m_mouseState = zone.state;
    if (zone.cursor)
        changeCursor(zone.cursor, zone.offsetX, zone.offsetY);
    else
        changeCursor(m_defaultCursor, m_defaultCursorOffX, m_defaultCursorOffY);
    // For a pop-up, the flag is false while the pointer is on an edge and true elsewhere.
    if (m_winObj->property(RESIZE_IS_POPUPE).toBool())
        m_winObj->setProperty("classroomIsPopUp", m_mouseState == Constant::SIDE_OTHER);
}

void ResizeManagerUtil::doMouseDown(QWidget *win, const QPointF &global)
{
    // The edge comes from the last hover; away from the edges a press starts no resize.
    if (m_mouseState == Constant::SIDE_OTHER)
        return;
    m_resizeObj = win;
    initPosition(win);
    win->setProperty(RESIZE_OLD_POINT, global);
}

void ResizeManagerUtil::doMouseUp()
{
    if (!m_resizeObj)
        return;
    initPosition(m_resizeObj);
    // Ends the resize and lets hovering pick edges again.
    m_resizeObj = nullptr;
}

void ResizeManagerUtil::doMouseOut()
{
    // The pointer may outrun the window while resizing; resetting the edge now would break off the
    // resize.
    if (m_resizeObj)
        return;
    changeCursor(m_defaultCursor, m_defaultCursorOffX, m_defaultCursorOffY);
    m_mouseState = Constant::SIDE_OTHER;
}

void ResizeManagerUtil::doResize(const QPointF &global)
{
    QWidget *win = m_resizeObj;
    if (!win)
        return;
    const QPointF old = win->property(RESIZE_OLD_POINT).toPointF();
    // Measured from the press, not from the last move: pressed at (500, 300) with the pointer now
    // at (520, 290), it is (20, -10). The start rectangle likewise stays as it was at the press.
    const QPointF delta = global - old;
    const QRectF start(win->property(RESIZE_OLD_X).toDouble(), win->property(RESIZE_OLD_Y).toDouble(),
                       win->property(RESIZE_OLD_WIDTH).toDouble(), win->property(RESIZE_OLD_HEIGHT).toDouble());
    const QRectF next = ResizeZones::resized(m_mouseState, start, QRectF(win->geometry()), delta,
                                             win->property(RESIZE_MIN_WIDTH).toDouble(),
                                             win->property(RESIZE_MIN_HEIGHT).toDouble());
    // Rounded to the nearest pixel, as a plain cast would cut 99.6 down to 99.
    win->setGeometry(int(std::lround(next.x())), int(std::lround(next.y())), int(std::lround(next.width())),
                     int(std::lround(next.height())));
}
