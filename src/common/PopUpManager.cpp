#include "common/PopUpManager.h"

#include "platform/device/ScreenReach.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <optional>

QPointer<QWidget> PopUpManager::s_application;

namespace {
constexpr const char *kBlocker = "classroomModalBlocker";
constexpr const char *kIsPopUp = "classroomIsPopUp";
constexpr const char *kEscapeAction = "classroomEscapeAction";
constexpr const char *kKeeper = "classroomPopUpKeeper";
constexpr const char *kOpener = "classroomOpenedAt";

// One `Filter` over every event of the program, made the first time it is asked for.
template <typename Filter>
void filterTheProgramOnce()
{
    static QPointer<Filter> filter;
    if (!filter && qApp) {
        filter = new Filter(qApp);
        qApp->installEventFilter(filter);
    }
}

// Where the latest mouse press of the program went, in global coordinates: a pop-up that shows
// now was opened by it.
class PressWatch : public QObject
{
public:
    explicit PressWatch(QObject *parent) : QObject(parent) {}
    static std::optional<QPoint> latest() { return s_latest; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType())
            s_latest = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        return false;
    }

private:
    static inline std::optional<QPoint> s_latest;
};

// The opener's point kept on `popup` (in its host's coordinates), if any.
std::optional<QPoint> openerOf(const QWidget *popup)
{
    const QVariant at = popup->property(kOpener);
    return at.isValid() ? std::optional<QPoint>(at.toPoint()) : std::nullopt;
}

// The helper object of `kind` that `owner` holds, or null (the helpers have no meta-object of
// their own, so they are found by name).
template <typename T>
T *helperOf(const QObject *owner, const char *kind)
{
    return dynamic_cast<T *>(owner->findChild<QObject *>(QLatin1String(kind), Qt::FindDirectChildrenOnly));
}

// The top-left corner nearest `popup`'s own that puts it whole inside `area`; a side that does
// not fit keeps its right edge (the close box) and its top (the title bar) inside.
QPoint placeInside(const QRect &popup, const QRect &area)
{
    const int x = popup.width() > area.width()
                      ? area.x() + area.width() - popup.width()
                      : std::clamp(popup.x(), area.x(), area.x() + area.width() - popup.width());
    const int y = popup.height() > area.height()
                      ? area.y()
                      : std::clamp(popup.y(), area.y(), area.y() + area.height() - popup.height());
    return {x, y};
}

// The rectangles that every rectangle inside `area` lies within: each run of touching bands of
// the region (a region keeps its rectangles in bands of one top and height), cut to the spans
// that all of them share.
QList<QRect> enclosingRectangles(const QRegion &area)
{
    using Spans = QList<std::pair<int, int>>;          // [left, right) of each rectangle of a band
    struct Band {
        int top, bottom;                                 // bottom is the first row below the band
        Spans spans;
    };
    QList<Band> bands;
    for (const QRect &r : area) {
        if (bands.isEmpty() || bands.last().top != r.top())
            bands.append({r.top(), r.top() + r.height(), {}});
        bands.last().spans.append({r.left(), r.left() + r.width()});
    }
    const auto shared = [](const Spans &a, const Spans &b) {
        Spans both;
        for (auto i = a.cbegin(), j = b.cbegin(); i != a.cend() && j != b.cend();) {
            const int left = std::max(i->first, j->first), right = std::min(i->second, j->second);
            if (left < right)
                both.append({left, right});
            (i->second < j->second ? i : j)++;
        }
        return both;
    };
    QList<QRect> rectangles;
    for (qsizetype first = 0; first < bands.size(); ++first) {
        Spans spans = bands[first].spans;
        for (qsizetype last = first; last < bands.size(); ++last) {
            if (last > first) {
                if (bands[last].top != bands[last - 1].bottom)
                    break;
                spans = shared(spans, bands[last].spans);
                if (spans.isEmpty())
                    break;
            }
            for (const auto &[left, right] : spans)
                rectangles.append(QRect(left, bands[first].top, right - left, bands[last].bottom - bands[first].top));
        }
    }
    return rectangles;
}

// Keeps a modal blocker the size of the view it covers.
class BlockerSizer : public QObject
{
public:
    BlockerSizer(QWidget *blocker, QWidget *host) : QObject(blocker), m_blocker(blocker) { host->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && m_blocker->parentWidget())
            m_blocker->setGeometry(m_blocker->parentWidget()->rect());
        return false;
    }

private:
    QWidget *m_blocker;
};

// What Escape does to one pop-up; a child of the pop-up, so that it dies with it.
class EscapeAction : public QObject
{
public:
    EscapeAction(QWidget *popup, std::function<void()> close) : QObject(popup), m_close(std::move(close))
    {
        setObjectName(QLatin1String(kEscapeAction));
    }
    void run() const { m_close(); }

private:
    std::function<void()> m_close;
};

// One per host: keeps the host's pop-ups reachable when they open, move or grow and when the
// host shrinks or moves, and hands Escape to the front-most pop-up. Only pop-ups that are out
// of place are moved, so a quiet room sends no layout work through here.
class PopUpKeeper : public QObject
{
public:
    static void watch(QWidget *popup, QWidget *host)
    {
        auto *keeper = helperOf<PopUpKeeper>(host, kKeeper);
        if (!keeper)
            keeper = new PopUpKeeper(host);
        popup->removeEventFilter(keeper);
        popup->installEventFilter(keeper);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched == parent()) {
            if (type == QEvent::Resize || type == QEvent::Move || type == QEvent::Show)
                keepAllReachable(static_cast<QWidget *>(watched));
            else if (type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
                     && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier
                     && PopUpManager::escapeFrontMost(static_cast<QWidget *>(watched))) {
                event->accept();
                return true;
            }
            return false;
        }
        auto *popup = static_cast<QWidget *>(watched);
        if (type == QEvent::Show) {
            // Opened by the latest press where it went into the host; the keyboard opens where
            // the program puts it.
            const auto press = PressWatch::latest();
            const QPoint at = press ? host()->mapFromGlobal(*press) : QPoint();
            popup->setProperty(kOpener, press && host()->rect().contains(at) ? QVariant(at) : QVariant());
        } else if (type == QEvent::Move && QGuiApplication::mouseButtons() != Qt::NoButton) {
            // Dragged by the user: the place she chooses counts from now on, not the opener's.
            popup->setProperty(kOpener, QVariant());
        }
        if (type == QEvent::Show || type == QEvent::Resize || type == QEvent::Move)
            PopUpManager::keepReachable(popup);
        return false;
    }

private:
    QWidget *host() const { return static_cast<QWidget *>(parent()); }

    explicit PopUpKeeper(QWidget *host) : QObject(host)
    {
        setObjectName(QLatin1String(kKeeper));
        host->installEventFilter(this);
        // A monitor unplugged or a panel that grows can leave a pop-up off the screens while
        // the host stays where it is. (A removed screen leaves the desktop after the signal.)
        const auto recheck = [host] { keepAllReachable(host); };
        const auto follow = [this, recheck](QScreen *screen) {
            connect(screen, &QScreen::availableGeometryChanged, this, recheck);
        };
        for (QScreen *screen : QGuiApplication::screens())
            follow(screen);
        connect(qGuiApp, &QGuiApplication::screenAdded, this, follow);
        connect(qGuiApp, &QGuiApplication::screenRemoved, this, recheck, Qt::QueuedConnection);
    }

    static void keepAllReachable(QWidget *host)
    {
        for (QObject *child : host->children()) {
            auto *popup = qobject_cast<QWidget *>(child);
            if (PopUpManager::isPopUp(popup))
                PopUpManager::keepReachable(popup);
        }
    }
};

// Qt's own pop-up windows (the menus of scroll bars and inputs, a combo box's list) keep
// themselves on the screen only: opened near the room's edge, one would hang over the desktop
// beside the room. Each one, as it shows, moves the least distance that brings it inside its
// owner's window and the screens, as the room's own pop-ups do. One without an owner (the tray
// icon's menu) belongs to the desktop and keeps its place.
class ToolkitPopUpKeeper : public QObject
{
public:
    explicit ToolkitPopUpKeeper(QObject *parent) : QObject(parent) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *popup = static_cast<QWidget *>(watched);
        if (!popup->isWindow() || popup->windowType() != Qt::Popup)
            return false;
        if (QWidget *host = ownerWindow(popup)) {
            const QPoint origin = host->mapToGlobal(QPoint(0, 0));
            const QRect frame = popup->geometry().translated(-origin);
            const PopUpManager::Reach area = PopUpManager::reachableArea(host);
            if (!area.isEmpty() && !PopUpManager::liesWhole(frame, area))
                popup->move(PopUpManager::reachablePlace(frame, area) + origin);
        }
        return false;
    }

private:

    // The window the pop-up belongs to: its owner's, past the menus it opens from (a submenu).
    static QWidget *ownerWindow(const QWidget *popup)
    {
        QWidget *owner = popup->parentWidget();
        while (owner && owner->window()->windowType() == Qt::Popup)
            owner = owner->window()->parentWidget();
        return owner ? owner->window() : nullptr;
    }
};
} // namespace

void PopUpManager::setApplication(QWidget *root)
{
    s_application = root;
    if (root)
        filterTheProgramOnce<ToolkitPopUpKeeper>();
}

QWidget *PopUpManager::application()
{
    return s_application.data();
}

void PopUpManager::addPopUp(QWidget *popup, QWidget *parent, bool modal)
{
    QWidget *host = parent ? parent->window() : application();
    if (!popup)
        return;
    popup->setProperty(kIsPopUp, true);
    if (!host) {
        // Without an application view the pop-up becomes a window of its own.
        popup->setParent(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        popup->show();
        return;
    }
    if (modal) {
        auto *blocker = new QWidget(host);
        blocker->setObjectName(kBlocker);
        blocker->setGeometry(host->rect());
        new BlockerSizer(blocker, host);
        blocker->show();
        QObject::connect(popup, &QObject::destroyed, blocker, &QObject::deleteLater);
        popup->setProperty(kBlocker, QVariant::fromValue<QObject *>(blocker));
    }
    popup->setParent(host);
    filterTheProgramOnce<PressWatch>();
    PopUpKeeper::watch(popup, host);
    popup->show();
    popup->raise();
    keepReachable(popup);
}

void PopUpManager::removePopUp(QWidget *popup)
{
    if (!popup)
        return;
    if (auto *blocker = qobject_cast<QWidget *>(popup->property(kBlocker).value<QObject *>()))
        blocker->deleteLater();
    popup->setProperty(kBlocker, QVariant());
    popup->setProperty(kIsPopUp, false);
    popup->hide();
}

void PopUpManager::bringToFront(QWidget *popup)
{
    if (!popup)
        return;
    if (auto *blocker = qobject_cast<QWidget *>(popup->property(kBlocker).value<QObject *>()))
        blocker->raise();
    popup->raise();
}

void PopUpManager::centerPopUp(QWidget *popup)
{
    if (!popup || !popup->parentWidget())
        return;
    const QSize area = popup->parentWidget()->size();
    popup->move((area.width() - popup->width()) / 2, (area.height() - popup->height()) / 2);
}

bool PopUpManager::isPopUp(const QWidget *popup)
{
    return popup && popup->property(kIsPopUp).toBool();
}

PopUpManager::Reach PopUpManager::reachableArea(const QWidget *host)
{
    if (!host)
        return {};
    const QPoint origin = host->mapToGlobal(QPoint(0, 0));
    return translated(platform::device::ScreenReach::byMonitor(QRect(origin, host->size()), host->screen()), -origin);
}

bool PopUpManager::liesWhole(const QRect &rect, const Reach &area)
{
    return std::any_of(area.cbegin(), area.cend(), [&rect](const QRect &part) { return part.contains(rect); });
}

PopUpManager::Reach PopUpManager::translated(const Reach &area, QPoint by)
{
    Reach moved;
    for (const QRect &part : area)
        moved << part.translated(by);
    return moved;
}

QPoint PopUpManager::reachablePlace(const QRect &popup, const Reach &area, const std::optional<QPoint> &opener)
{
    if (opener)
        for (const QRect &part : area)
            if (part.contains(*opener) && part.width() >= popup.width() && part.height() >= popup.height())
                return placeInside(popup, part);
    // The nearest place where the pop-up lies whole on one monitor. One that fits on none lies
    // across them rather than outside the window: the nearest place where it lies whole in the
    // window's reach, else where its title bar and close box lie inside, in a rectangle that it
    // fits one way if any.
    const auto nearest = [&popup](const QList<QRect> &rectangles, int worst) {
        std::optional<QPoint> best;
        int bestMisfits = worst + 1;
        qint64 bestDistance = 0;
        for (const QRect &inside : rectangles) {
            const QPoint place = placeInside(popup, inside);
            const int misfits = int(popup.width() > inside.width()) + int(popup.height() > inside.height());
            const QPoint move = place - popup.topLeft();
            const qint64 distance = qint64(move.x()) * move.x() + qint64(move.y()) * move.y();
            if (misfits <= worst && (misfits < bestMisfits || (misfits == bestMisfits && distance < bestDistance))) {
                best = place;
                bestMisfits = misfits;
                bestDistance = distance;
            }
        }
        return best;
    };
    if (const auto onOne = nearest(area, 0))
        return *onOne;
    QRegion reach;
    for (const QRect &part : area)
        reach += part;
    return nearest(enclosingRectangles(reach), 2).value_or(popup.topLeft());
}

QRect PopUpManager::dropDownRect(const QRect &box, const QSize &size, int minHeight, const Reach &area)
{
    // The box's monitor: the part that holds its middle, else the one that holds most of it.
    QRect home;
    qint64 most = 0;
    const QPoint middle = box.center();
    for (const QRect &part : area) {
        if (part.contains(middle)) {
            home = part;
            break;
        }
        const QRect shared = part & box;
        if (const qint64 held = qint64(shared.width()) * shared.height(); !shared.isEmpty() && held > most) {
            home = part;
            most = held;
        }
    }
    if (home.isEmpty())
        return QRect(QPoint(box.x(), box.y() + box.height() - 1), size);
    // Under or over its box, moved sideways only as far as keeps it on the box's monitor.
    const int x = size.width() > home.width() ? home.x() : std::clamp(box.x(), home.x(), home.x() + home.width() - size.width());
    const QRect below(QPoint(x, box.y() + box.height() - 1), size);
    const QRect above(QPoint(x, box.y() - size.height() + 1), size);
    if (home.contains(below))
        return below;
    if (home.contains(above))
        return above;
    // The tallest list that lies whole from the box's edge on either side.
    const int under = std::clamp(home.y() + home.height() - below.y(), 0, size.height());
    const int over = std::clamp(box.y() + 1 - home.y(), 0, size.height());
    // Less room than its least height on either side: as tall as the box's monitor lets it be,
    // over its box there, rather than away from it on another monitor.
    if (std::max(under, over) < minHeight) {
        const QSize fitted(size.width(), std::min(size.height(), home.height()));
        return QRect(placeInside(QRect(below.topLeft(), fitted), home), fitted);
    }
    if (under >= over)
        return QRect(below.topLeft(), QSize(size.width(), under));
    return QRect(QPoint(x, box.y() - over + 1), QSize(size.width(), over));
}

void PopUpManager::placeAtPoint(QWidget *popup, QPoint global)
{
    QWidget *host = popup ? popup->parentWidget() : nullptr;
    if (!host) {
        if (popup)
            popup->move(global);
        return;
    }
    const QPoint at = host->mapFromGlobal(global);
    const QSize size = popup->size();
    const Reach area = reachableArea(host);
    for (const QPoint corner : {at, at - QPoint(size.width(), 0), at - QPoint(0, size.height()),
                                at - QPoint(size.width(), size.height())}) {
        if (liesWhole(QRect(corner, size), area)) {
            popup->move(corner);
            return;
        }
    }
    popup->move(area.isEmpty() ? at : reachablePlace(QRect(at, size), area));
}

void PopUpManager::keepReachable(QWidget *popup)
{
    QWidget *host = popup ? popup->parentWidget() : nullptr;
    if (!host || popup->isHidden() || !isPopUp(popup))
        return;
    if (popup->geometry().contains(host->rect()))
        return;
    const Reach area = reachableArea(host);
    const std::optional<QPoint> opener = openerOf(popup);
    if (area.isEmpty() || (!opener && liesWhole(popup->geometry(), area)))
        return;
    const QPoint place = reachablePlace(popup->geometry(), area, opener);
    if (place != popup->pos())
        popup->move(place);
}

void PopUpManager::closeOnEscape(QWidget *popup, std::function<void()> close)
{
    if (!popup)
        return;
    delete helperOf<EscapeAction>(popup, kEscapeAction);
    if (close)
        new EscapeAction(popup, std::move(close));
}

bool PopUpManager::escapeFrontMost(QWidget *host)
{
    if (!host)
        return false;
    // Escape belongs to the pop-up a user sees in front (the children's order is their stacking
    // order: the last one is in front). One without an escape action keeps Escape from those
    // it covers; a hidden one, such as the connection tip, is not seen and takes nothing.
    const QObjectList children = host->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto *popup = qobject_cast<QWidget *>(*it);
        if (!isPopUp(popup) || popup->isHidden())
            continue;
        const auto *action = helperOf<EscapeAction>(popup, kEscapeAction);
        if (action)
            action->run();
        return action != nullptr;
    }
    return false;
}
