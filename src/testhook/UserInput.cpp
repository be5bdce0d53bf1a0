#include "testhook/UserInput.h"

#include "testhook/PointerTarget.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>

namespace {

// Moves the pointer onto the widget, then looks again: what shows under a pointer on its way
// (a button that appears over a video) may change what lies at that point.
PointerTarget approach(QWidget *widget)
{
    const PointerTarget first = PointerTarget::of(widget);
    if (!first.reachable())
        return first;
    QTest::mouseMove(first.window(), first.point());
    return PointerTarget::of(widget);
}

void pressKey(QWindow *window, Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::sendKeyEvent(QTest::Click, window, key, text, modifiers);
}

// The key a character of the text lies on: letters and digits of a plain keyboard by their
// own key, anything else as text alone (as an input method gives it).
Qt::Key keyOf(QChar c)
{
    if (c.unicode() < 0x80 && c.isLetterOrNumber())
        return Qt::Key(c.toUpper().unicode());
    if (c == QLatin1Char(' '))
        return Qt::Key_Space;
    return Qt::Key_unknown;
}

bool holdsFocus(QWidget *widget)
{
    QWidget *focused = widget->window()->focusWidget();
    return focused && (focused == widget || widget->isAncestorOf(focused));
}

// The keyboard on the widget: a user types straight into an input that has it already (a name
// field that opens with its text selected keeps the selection), and clicks into any other
// first; the click must leave the keyboard with it (or inside it).
QString focus(QWidget *widget)
{
    const PointerTarget target = PointerTarget::of(widget);
    if (!target.reachable())
        return target.refusal();
    if (holdsFocus(widget))
        return QString();
    const QString refusal = UserInput::click(widget);
    if (!refusal.isEmpty())
        return refusal;
    if (!holdsFocus(widget))
        return QStringLiteral("takes no keyboard focus (it stays with %1)").arg(PointerTarget::nameOf(widget->window()->focusWidget()));
    return QString();
}

// What one notch of a common mouse wheel turns (in eighths of a degree).
constexpr int kNotch = 120;

// The scroll area around `widget` whose view cuts it away, the nearest first; null when every
// list around it shows it whole.
QAbstractScrollArea *listHiding(QWidget *widget)
{
    for (QWidget *around = widget->parentWidget(); around && !around->isWindow(); around = around->parentWidget()) {
        auto *list = qobject_cast<QAbstractScrollArea *>(around);
        if (!list || !list->viewport()->isAncestorOf(widget))
            continue;
        const QRect inView(widget->mapTo(list->viewport(), QPoint(0, 0)), widget->size());
        if (!list->viewport()->rect().contains(inView))
            return list;
    }
    return nullptr;
}

void pressReturnIf(bool pressReturn, QWidget *widget)
{
    if (pressReturn && widget)
        pressKey(widget->window()->windowHandle(), Qt::Key_Return, QStringLiteral("\r"));
}

} // namespace

QString UserInput::hover(QWidget *widget)
{
    return approach(widget).refusal();
}

QString UserInput::click(QWidget *widget, bool secondary)
{
    const PointerTarget target = approach(widget);
    if (!target.reachable())
        return target.refusal();
    QTest::mouseClick(target.window(), secondary ? Qt::RightButton : Qt::LeftButton, Qt::NoModifier, target.point());
    return QString();
}

QString UserInput::drag(QWidget *widget, int dx, int dy, int steps)
{
    const PointerTarget target = approach(widget);
    if (!target.reachable())
        return target.refusal();
    QPointer<QWindow> window(target.window());
    const QPoint from = target.point();
    steps = std::max(steps, 1);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= steps && window; ++i)
        QTest::mouseMove(window, from + QPoint(dx * i / steps, dy * i / steps));
    if (!window)
        return QStringLiteral("closed while dragging");
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, dy));
    return QString();
}

QString UserInput::wheel(QWidget *widget, int notches)
{
    const PointerTarget target = approach(widget);
    if (!target.reachable())
        return target.refusal();
    QPointer<QWindow> window(target.window());
    const QPointF local(target.point());
    const QPointF global(window->mapToGlobal(target.point()));
    for (int i = 0; i < std::abs(notches); ++i) {
        if (!window)
            return QStringLiteral("closed while the wheel turned");
        // As the window system hands a turn of the wheel to the window under the pointer; the
        // angle is positive for a turn away from the user.
        QWindowSystemInterface::handleWheelEvent(window, local, global, QPoint(), QPoint(0, notches > 0 ? -kNotch : kNotch));
        QWindowSystemInterface::flushWindowSystemEvents();
    }
    return QString();
}

QString UserInput::scrollTowards(QWidget *widget)
{
    if (!widget)
        return QStringLiteral("no such widget");
    QAbstractScrollArea *list = listHiding(widget);
    if (!list)
        return QStringLiteral("no list around %1 hides it").arg(PointerTarget::nameOf(widget));
    const int top = widget->mapTo(list->viewport(), QPoint(0, 0)).y();
    const int notches = top < 0 ? -1 : 1;
    const int before = list->verticalScrollBar()->value();
    if (const QString refused = wheel(list->viewport(), notches); !refused.isEmpty())
        return refused;
    if (list->verticalScrollBar()->value() == before)
        return QStringLiteral("the wheel did not move %1").arg(PointerTarget::nameOf(list));
    return QString();
}

QString UserInput::type(QWidget *widget, const QString &text, bool pressReturn)
{
    const QString refusal = focus(widget);
    if (!refusal.isEmpty())
        return refusal;
    QPointer<QWidget> guard(widget);
    QWindow *window = widget->window()->windowHandle();
    for (const QChar c : text) {
        if (!guard)
            return QStringLiteral("closed while typing");
        pressKey(window, keyOf(c), QString(c));
    }
    pressReturnIf(pressReturn, guard);
    return QString();
}

QString UserInput::press(const QString &key, bool ctrl)
{
    QWindow *window = QGuiApplication::focusWindow();
    if (!window)
        return QStringLiteral("no window has the keyboard");
    const Qt::KeyboardModifiers modifiers = ctrl ? Qt::ControlModifier : Qt::NoModifier;
    static const struct { const char *name; Qt::Key key; const char *text; } named[] = {
        {"Return", Qt::Key_Return, "\r"}, {"Backspace", Qt::Key_Backspace, "\b"}, {"Escape", Qt::Key_Escape, "\x1b"},
        {"Tab", Qt::Key_Tab, "\t"}, {"Space", Qt::Key_Space, " "},
    };
    for (const auto &each : named)
        if (key == QLatin1String(each.name)) {
            pressKey(window, each.key, QString::fromLatin1(each.text), modifiers);
            return QString();
        }
    if (key.size() == 1 && key.at(0).isLetter())
        pressKey(window, keyOf(key.at(0)), ctrl ? QString() : key, modifiers);
    else
        return QStringLiteral("no such key: %1").arg(key);
    return QString();
}

QString UserInput::paste(QWidget *widget, const QString &text, bool pressReturn)
{
    const QString refusal = focus(widget);
    if (!refusal.isEmpty())
        return refusal;
    QGuiApplication::clipboard()->setText(text);
    QPointer<QWidget> guard(widget);
    pressKey(widget->window()->windowHandle(), Qt::Key_V, QStringLiteral("v"), Qt::ControlModifier);
    pressReturnIf(pressReturn, guard);
    return QString();
}
