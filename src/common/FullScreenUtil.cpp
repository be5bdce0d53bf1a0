/*
 * Lifts widgets out of their parents on to one canvas over the application, places them there by
 * anchors and later puts them back. goFullScreen() must come first, because addElement() does
 * nothing without a canvas. addElement() records the old placement and the anchors,
 * updateAnchorStates() computes geometry from them, and exitFullScreen() restores the widgets. An
 * event filter on the application and its window triggers both the resizing and the exit. The
 * state is static, so there is one canvas and one set of lifted widgets at a time.
 */
#include "common/FullScreenUtil.h"

#include "common/PopUpManager.h"
#include "skins/StyleClass.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QStackedLayout>
#include <QWindowStateChangeEvent>

QString FullScreenUtil::kind;
bool FullScreenUtil::s_isFullScreen = false;
QString FullScreenUtil::s_canvasStyleName;
QPointer<QWidget> FullScreenUtil::s_canvas;
QHash<QWidget *, FullScreenUtil::Placement> FullScreenUtil::s_displayObjectMap;
QHash<QWidget *, FullScreenUtil::Anchors> FullScreenUtil::s_anchorMap;
// Order of lifting, used for layout and for putting back. The guarded pointers let both loops skip
// a widget destroyed meanwhile, which the raw keys of the two maps cannot reveal.
QList<QPointer<QWidget>> FullScreenUtil::s_order;

namespace {
// Follows the application's resizes and the window's leaving full-screen display.
class StageWatcher : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QWidget *app = PopUpManager::application();
        if (watched == app && event->type() == QEvent::Resize)
            FullScreenUtil::onResize();
        if (app && watched == app->window() && event->type() == QEvent::WindowStateChange)
            FullScreenUtil::onExitFullScreen(app->window()->isFullScreen());
        // The watcher only observes; returning true would keep the event from the widget itself.
        return false;
    }
};

// One shared instance, because removing an event filter needs the same object that was installed.
StageWatcher &watcher()
{
    static StageWatcher w;
    return w;
}

void watchStage(bool on)
{
    QWidget *app = PopUpManager::application();
    if (!app)
        return;
    for (QObject *target : {static_cast<QObject *>(app), static_cast<QObject *>(app->window())}) {
        if (on)
            target->installEventFilter(&watcher());
        else
            target->removeEventFilter(&watcher());
    }
}
} // namespace

QSize FullScreenUtil::screen()
{
    QWidget *app = PopUpManager::application();
    return app ? app->size() : QSize();
}

void FullScreenUtil::goFullScreen(quint32 backgroundColor)
{
    s_isFullScreen = true;
    QWidget *app = PopUpManager::application();
    if (!app)
        return;
    // A second entry while the layer is up keeps that one layer (and what it holds) instead of
    // leaving it on screen with nothing to remove it.
    const bool reuse = !s_canvas.isNull();
    QWidget *canvas = reuse ? s_canvas.data() : new QWidget;
    canvas->setAttribute(Qt::WA_StyledBackground);
    if (!s_canvasStyleName.isEmpty()) {
        StyleClass::set(canvas, s_canvasStyleName);
    } else {
        // Masked to 24 bits and padded to six digits: 255 gives #0000ff, where an unpadded "ff"
        // would be no colour.
        canvas->setStyleSheet(QStringLiteral("background-color: #%1;").arg(backgroundColor & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    }
    if (reuse)
        return;
    // Set before onResize(), which returns at once while there is no canvas.
    s_canvas = canvas;
    PopUpManager::addPopUp(canvas, nullptr, false);
    app->window()->setWindowState(app->window()->windowState() | Qt::WindowFullScreen);
    onResize();
    watchStage(true);
}

void FullScreenUtil::addElement(QWidget *c, bool centerHorizontally, bool centerVertically, bool stretchProportional,
                                double anchorLeft, double anchorRight, double anchorTop, double anchorBottom)
{
    if (!s_canvas || !c)
        return;
    // The placement is read in full before the widget is moved, because taking it out of its
    // layout and changing its parent and size limits destroys these values.
    Placement place;
    place.parent = c->parentWidget();
    place.geometry = c->geometry();
    place.minimumSize = c->minimumSize();
    place.maximumSize = c->maximumSize();
    place.visible = c->isVisible();
    if (QWidget *parent = c->parentWidget()) {
        int index = 0;
        for (QObject *child : parent->children()) {
            if (child == c) {
                place.childIndex = index;
                break;
            }
            // Counts widgets only, because removeChild() applies the index to a list of child
            // widgets. With the children layout, A, c the index is 1.
            if (child->isWidgetType())
                ++index;
        }
        if (QLayout *layout = parent->layout()) {
            // Stays -1 when the parent's layout does not hold the widget directly; removeChild()
            // then restores the plain geometry instead.
            place.layoutIndex = layout->indexOf(c);
            if (auto *grid = qobject_cast<QGridLayout *>(layout); grid && place.layoutIndex >= 0)
                grid->getItemPosition(place.layoutIndex, &place.row, &place.column, &place.rowSpan, &place.columnSpan);
            if (place.layoutIndex >= 0) {
                place.alignment = layout->itemAt(place.layoutIndex)->alignment();
                if (auto *box = qobject_cast<QBoxLayout *>(layout))
                    place.stretch = box->stretch(place.layoutIndex);
            }
        }
    }
    s_displayObjectMap.insert(c, place);
    s_anchorMap.insert(c, Anchors{stretchProportional, anchorLeft, anchorRight, anchorTop, anchorBottom,
                                  centerVertically, centerHorizontally});
    s_order.removeAll(c);
    s_order.append(c);
    if (QWidget *parent = c->parentWidget(); parent && parent->layout())
        parent->layout()->removeWidget(c);
    c->setParent(s_canvas);
    // Old size limits, a fixed size above all, would resist the geometry the anchors ask for.
    c->setMinimumSize(0, 0);
    c->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Without proportional stretching this canvas size is the one the widget keeps, since the
    // anchors only move it.
    c->resize(s_canvas->size());
    // setParent() hides a widget, so it has to be shown again.
    c->show();
    onResize();
}

void FullScreenUtil::onResize()
{
    if (!s_canvas)
        return;
    s_canvas->setGeometry(QRect(QPoint(0, 0), screen()));
    updateAnchorStates();
}

// Recomputes the lifted widgets from their current geometry and anchors, where -1 means not set.
// The rules run in a fixed order and later ones overwrite earlier ones: right beats left, bottom
// beats top, and centring beats both.
void FullScreenUtil::updateAnchorStates()
{
    const QSize s = screen();
    const double SW = s.width(), SH = s.height();
    for (const QPointer<QWidget> &p : s_order) {
        QWidget *c = p.data();
        if (!c || !s_anchorMap.contains(c))
            continue;
        const Anchors a = s_anchorMap.value(c);
        double x = c->x(), y = c->y(), w = c->width(), h = c->height();
        if (a.stretchProportional && w > 0 && h > 0) {
            const double w0 = w, h0 = h;
            // The longer side fills the screen and the other follows in proportion: 800 x 400 on a
            // 1920 x 1080 screen becomes 1920 x 960. With vertical centring y is then 540 - 480 =
            // 60.
            if (w0 > h0) {
                w = SW;
                h = h * (w / w0);
            } else {
                h = SH;
                w = w * (h / h0);
            }
        }
        if (a.left != -1)
            x = a.left;
        if (a.right != -1)
            x = SW - w - a.right;
        if (a.top != -1)
            y = a.top;
        if (a.bottom != -1)
            y = SH - h - a.bottom;
        // Without a side anchor a stretched widget starts at the screen's edge instead of keeping
        // its earlier position.
        if (a.stretchProportional && a.left == -1 && a.right == -1)
            x = 0;
        if (a.stretchProportional && a.top == -1 && a.bottom == -1)
            y = 0;
        if (a.centerVertically)
            y = SH * 0.5 - h * 0.5;
        if (a.centerHorizontally)
            x = SW * 0.5 - w * 0.5;
        c->setGeometry(qRound(x), qRound(y), qRound(w), qRound(h));
    }
}

void FullScreenUtil::exitFullScreen()
{
    s_isFullScreen = false;
    if (!s_canvas)
        return;
    // Stops watching before the window state changes; otherwise the filter would see the window
    // leave full screen and call this method again from within.
    watchStage(false);
    if (QWidget *app = PopUpManager::application(); app && app->window()->isFullScreen())
        app->window()->setWindowState(app->window()->windowState() & ~Qt::WindowFullScreen);
    PopUpManager::removePopUp(s_canvas);
    // The widgets must leave before the canvas is deleted, since a parent deletes its children.
    readdChildred();
    s_canvas->deleteLater();
    // Cleared at once although deletion is deferred, so a new goFullScreen() makes its own canvas.
    s_canvas = nullptr;
}

void FullScreenUtil::readdChildred()
{
    // Works on a copy because removeChild() takes entries out of s_order.
    const QList<QPointer<QWidget>> order = s_order;
    for (const QPointer<QWidget> &c : order)
        if (c)
            removeChild(c);
}

// Returns one lifted widget to its recorded parent, size limits, layout slot and stacking
// position, then drops its records. A widget without a record is left alone, so a second call does
// nothing.
void FullScreenUtil::removeChild(QWidget *c)
{
    auto it = s_displayObjectMap.find(c);
    if (it == s_displayObjectMap.end())
        return;
    const Placement place = *it;
    if (!place.parent) {
        // It had no parent when it was lifted (or its parent is gone): it leaves the layer as a
        // widget of its own, so it does not go down with the layer.
        c->setParent(nullptr);
        c->setMinimumSize(place.minimumSize);
        c->setMaximumSize(place.maximumSize);
        c->setGeometry(place.geometry);
        c->setVisible(place.visible);
        s_displayObjectMap.erase(it);
        s_anchorMap.remove(c);
        s_order.removeAll(c);
        return;
    }
    QWidget *parent = place.parent;
    c->setParent(parent);
    c->setMinimumSize(place.minimumSize);
    c->setMaximumSize(place.maximumSize);
    QLayout *layout = parent->layout();
    if (layout && place.layoutIndex >= 0) {
        if (auto *box = qobject_cast<QBoxLayout *>(layout))
            box->insertWidget(place.layoutIndex, c, place.stretch, place.alignment);
        else if (auto *grid = qobject_cast<QGridLayout *>(layout))
            grid->addWidget(c, place.row, place.column, place.rowSpan, place.columnSpan, place.alignment);
        else if (auto *stack = qobject_cast<QStackedLayout *>(layout))
            stack->insertWidget(place.layoutIndex, c);
        else
            layout->addWidget(c);
    } else {
        c->setGeometry(place.geometry);
    }
    // Back to its place among the parent's children: above the sibling that preceded it.
    const QList<QWidget *> siblings = parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // The returned widget is now the last child, so the old index names the sibling that followed
    // it. With A, c, B the list is now A, B, c; index 1 is B, and c goes under B. A widget that
    // was last stays on top.
    if (place.childIndex >= 0 && place.childIndex < siblings.size() - 1) {
        QWidget *next = siblings.at(place.childIndex);
        if (next != c)
            c->stackUnder(next);
    }
    c->show();
    s_displayObjectMap.erase(it);
    s_anchorMap.remove(c);
    s_order.removeAll(c);
}

// Called at each window state change, so leaving full screen through the window system also takes
// the canvas down.
void FullScreenUtil::onExitFullScreen(bool stageIsFullScreen)
{
    if (!stageIsFullScreen)
        exitFullScreen();
}
