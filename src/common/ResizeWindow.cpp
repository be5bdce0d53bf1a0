/*
 * Runs a framed panel whose title bar, content area and window buttons are placed by hand, and
 * which can be dragged by its bar or resized from its edges. Mouse events arrive two ways: the
 * event filter sees those of the window and its title bar, while the pointer tracker supplies the
 * moves and releases that drive a resize. Hovering picks the zone, a press inside it makes the
 * window the class-wide resize target, moves change its geometry and the release clears the
 * target. The arithmetic is done in the parent's coordinates.
 */
#include "common/ResizeWindow.h"

#include "assets/AssetImage.h"
#include "common/Constant.h"
#include "common/CursorUtils.h"
#include "common/PointerTracker.h"
#include "common/PopUpManager.h"
#include "common/ResizeZones.h"
#include "skins/AppStyleSheet.h"
#include "skins/StyleClass.h"

#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QMouseEvent>
#include <QToolButton>

#include <cmath>

QPointer<ResizeWindow> ResizeWindow::s_resizeObj;
int ResizeWindow::s_mouseState = 0;

ResizeWindow::ResizeWindow(QWidget *parent, bool resize) : QFrame(parent), m_resize(resize)
{
    m_titleBar = new QWidget(this);
    m_titleBar->installEventFilter(this);
    m_content = new QWidget(this);
    setTitleStyle();
    initPosition(this);
    if (m_resize) {
        setMouseTracking(true);
        installEventFilter(this);
        m_root = new PointerTracker([this](QEvent::Type type, QMouseEvent *event) {
            if (type == QEvent::MouseMove)
                oResize(rootPos(event->globalPosition()));
            else
                oMouseUp();
        }, this);
        m_root->setActive(true);
        // Remembers that the listeners exist, since the resize flag can change later without
        // attaching or removing them.
        m_resizeListeners = true;
    }
}

ResizeWindow::~ResizeWindow() = default;

ResizeWindow *ResizeWindow::resizeObj()
{
    return s_resizeObj.data();
}

int ResizeWindow::mouseState()
{
    return s_mouseState;
}

void ResizeWindow::initPosition(ResizeWindow *w)
{
    w->oHeight = w->height();
    w->oWidth = w->width();
    w->oX = w->x();
    w->oY = w->y();
}

void ResizeWindow::setHeaderHeight(int height)
{
    m_headerHeight = height < 0 ? 0 : height;
    m_titleBar->setVisible(m_headerHeight > 0);
    // The window's own size is unchanged, so Qt sends no resize event; the handler ignores its
    // argument, which makes null acceptable here.
    resizeEvent(nullptr);
}

// The field is written before the signal goes out, so a slot that reads the getter finds the new
// value. Setting the same value again emits nothing.
void ResizeWindow::setFlag(bool &field, bool value, const char *name)
{
    if (field == value)
        return;
    const bool old = field;
    field = value;
    platform::binding::PropertyChangeEvent change;
    change.source = this;
    change.property = QString::fromLatin1(name);
    change.oldValue = old;
    change.newValue = value;
    Q_EMIT propertyChange(change);
}

bool ResizeWindow::event(QEvent *event)
{
    if (event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == StyleClass::kProperty) {
        bool ok = false;
        const int height = AppStyleSheet::resolve(StyleClass::get(this), {}, QStringLiteral("headerHeight")).toInt(&ok);
        if (ok)
            setHeaderHeight(height);
    }
    return QFrame::event(event);
}

void ResizeWindow::setShowWindowButtons(bool show)
{
    m_showWindowButtons = show;
    // Before the first show only the choice is stored; showEvent then builds the buttons from the
    // flags as they stand.
    if (m_created)
        addButton();
}

QToolButton *ResizeWindow::makeButton(const AssetImage &up, const AssetImage &over, void (ResizeWindow::*signal)())
{
    auto *button = new QToolButton(m_titleBar);
    button->setFixedSize(18, 18);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    QIcon icon;
    icon.addPixmap(up.pixmap(), QIcon::Normal, QIcon::Off);
    icon.addPixmap(over.pixmap(), QIcon::Active, QIcon::Off);
    button->setIcon(icon);
    button->setIconSize(QSize(18, 18));
    connect(button, &QToolButton::clicked, this, signal);
    button->show();
    return button;
}

// Creates just the buttons that are missing, so repeated calls make no duplicates. Clearing a flag
// does not remove a button that exists: hiding the buttons deletes all three, and showing them
// again rebuilds from the current flags.
void ResizeWindow::addButton()
{
    if (m_showWindowButtons) {
        if (m_minButton && !m_windowMinButton)
            m_windowMinButton = makeButton(Constant::WINDOW_MIN_BUTTON_1(), Constant::WINDOW_MIN_BUTTON_2(), &ResizeWindow::minWindow);
        if (m_maxButton && !m_windowMaxButton)
            m_windowMaxButton = makeButton(Constant::WINDOW_MAX_BUTTON_1(), Constant::WINDOW_MAX_BUTTON_2(), &ResizeWindow::maxWindow);
        if (m_closeButton && !m_windowCloseButton)
            m_windowCloseButton = makeButton(Constant::WINDOW_CLOSE_BUTTON_1(), Constant::WINDOW_CLOSE_BUTTON_2(), &ResizeWindow::closeWindow);
        layoutWindowButtons();
        return;
    }
    for (QToolButton **button : {&m_windowMinButton, &m_windowMaxButton, &m_windowCloseButton}) {
        delete *button;
        *button = nullptr;
    }
}

// Each button has a fixed slot, 22 pixels apart, so an absent one leaves a gap. In a bar 200 wide
// and 30 high the slots start at x 134, 156 and 178, with y at 6.
void ResizeWindow::layoutWindowButtons()
{
    const int w = m_titleBar->width(), y = (m_titleBar->height() - 18) / 2;
    if (m_windowMinButton)
        m_windowMinButton->move(w - 66, y);
    if (m_windowMaxButton)
        m_windowMaxButton->move(w - 44, y);
    if (m_windowCloseButton)
        m_windowCloseButton->move(w - 22, y);
}

void ResizeWindow::resizeEvent(QResizeEvent *)
{
    m_titleBar->setGeometry(0, 0, width(), m_headerHeight);
    m_content->setGeometry(0, m_headerHeight, width(), height() - m_headerHeight);
    layoutWindowButtons();
}

void ResizeWindow::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    if (!m_created) {
        m_created = true;
        addButton();
    }
}

void ResizeWindow::stopDragging()
{
    m_titleDragging = false;
}

// Maps into the parent's coordinates, the same ones pos() and geometry() use for a child.
QPointF ResizeWindow::rootPos(const QPointF &global) const
{
    QWidget *root = parentWidget() ? parentWidget() : PopUpManager::application();
    return root ? root->mapFromGlobal(global) : global;
}

bool ResizeWindow::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    auto *mouse = (type == QEvent::MouseMove || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)
                      ? static_cast<QMouseEvent *>(event) : nullptr;
    if (watched == m_titleBar && mouse && PopUpManager::isPopUp(this)) {
        // The title window's own drag.
        if (type == QEvent::MouseButtonPress) {
            m_titleDragging = true;
            // Keeps the grip point relative to the window's corner, so the window does not jump to
            // the pointer: a press at 130 on a window at 100 gives 30, and a move to 150 puts it
            // at 120.
            m_dragOffset = rootPos(mouse->globalPosition()) - QPointF(pos());
        } else if (type == QEvent::MouseMove && m_titleDragging) {
            move((rootPos(mouse->globalPosition()) - m_dragOffset).toPoint());
        } else if (type == QEvent::MouseButtonRelease) {
            m_titleDragging = false;
        }
    }
    if (!m_resizeListeners)
        return false;
    if (watched == this) {
        if (type == QEvent::MouseMove && mouse)
            oMouseMove(rootPos(mouse->globalPosition()));
        else if (type == QEvent::MouseButtonPress && mouse) {
            oPoint = mouse->globalPosition();
            oMouseDown();
        } else if (type == QEvent::Leave)
            oMouseOut();
    }
    return false;
}

void ResizeWindow::oMouseMove(const QPointF &p)
{
    // The zone is frozen during a resize; otherwise a pointer that leaves the edge would change
    // which sides are being dragged.
    if (s_resizeObj)
        return;
    const ResizeZones::Zone zone = ResizeZones::zoneAt(p, QRectF(geometry()), mouseMargin);
    s_mouseState = zone.state;
    CursorUtils::changeCursor(zone.cursor, zone.offsetX, zone.offsetY);
}

void ResizeWindow::oMouseDown()
{
    if (s_mouseState == Constant::SIDE_OTHER)
        return;
    s_resizeObj = this;
    initPosition(this);
    // oPoint holds the press in global coordinates, set by the caller.
}

void ResizeWindow::oMouseUp()
{
    // The tracker of each resizable window calls this; the first call records the final geometry
    // and clears the target, the rest find it null.
    if (!s_resizeObj)
        return;
    initPosition(s_resizeObj);
    s_resizeObj = nullptr;
}

void ResizeWindow::oMouseOut()
{
    if (!s_resizeObj)
        CursorUtils::changeCursor(nullptr, 0, 0);
}

void ResizeWindow::oResize(const QPointF &rootPosition)
{
    // Every resizable window follows the pointer; only the one being resized acts, with its
    // own parent and its own minimum size.
    if (s_resizeObj != this)
        return;
    // The same press may have begun a title-bar drag, which would go on moving the window against
    // the resize.
    stopDragging();
    // The delta covers the whole way since the press and is applied to the recorded start, so
    // rounding does not build up from move to move.
    const QPointF delta = rootPosition - rootPos(oPoint);
    const QRectF next = ResizeZones::resized(s_mouseState, QRectF(oX, oY, oWidth, oHeight), QRectF(geometry()), delta,
                                             m_windowMinSize, m_windowMinSize);
    setGeometry(int(std::lround(next.x())), int(std::lround(next.y())), int(std::lround(next.width())),
                int(std::lround(next.height())));
}
