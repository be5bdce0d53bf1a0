#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <array>
#include <functional>

namespace testsupport {

// The ways a user presses and lets go a mouse button over a control. Only a left click is a
// click: the others must leave everything as it was.
enum class Gesture { LeftClick, RightClick, LeftDraggedOff, LeftPressedElsewhere };

inline constexpr std::array<Gesture, 4> kGestures = {Gesture::LeftClick, Gesture::RightClick, Gesture::LeftDraggedOff,
                                                     Gesture::LeftPressedElsewhere};

inline const char *gestureName(Gesture gesture)
{
    switch (gesture) {
    case Gesture::LeftClick: return "left click";
    case Gesture::RightClick: return "right click";
    case Gesture::LeftDraggedOff: return "left press dragged off";
    case Gesture::LeftPressedElsewhere: return "left press begun elsewhere";
    }
    return "";
}

// Sends one mouse event to `target` at `at` (in `control`'s coordinates) as the window system
// would; a widget that ignores it hands it on to its parents.
inline void sendMouse(QWidget *target, QWidget *control, QEvent::Type type, QPoint at, Qt::MouseButton button)
{
    const QPointF local = target->mapFrom(control, at);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, target->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Performs `gesture` on `control` where a pointer would: the press lands on the innermost
// widget under the control's middle that takes the pointer, and the release goes where the
// press went (the window system's grab), inside the control or, dragged off, just past its
// right edge. A press begun elsewhere went down on another widget and comes up over the control.
inline void perform(QWidget *control, Gesture gesture)
{
    const QPoint middle = control->rect().center();
    QWidget *target = control->childAt(middle);
    if (!target)
        target = control;
    const Qt::MouseButton button = gesture == Gesture::RightClick ? Qt::RightButton : Qt::LeftButton;
    if (gesture == Gesture::LeftPressedElsewhere) {
        QWidget elsewhere;
        elsewhere.resize(20, 20);
        sendMouse(&elsewhere, &elsewhere, QEvent::MouseButtonPress, QPoint(10, 10), button);
    } else {
        sendMouse(target, control, QEvent::MouseButtonPress, middle, button);
    }
    const QPoint letGo = gesture == Gesture::LeftDraggedOff ? QPoint(control->width() + 5, middle.y()) : middle;
    sendMouse(target, control, QEvent::MouseButtonRelease, letGo, button);
}

// A left click in the middle of `control`.
inline void leftClick(QWidget *control)
{
    perform(control, Gesture::LeftClick);
}

// Performs every gesture on `control`, each after `reset` put the view back, and expects the
// control to have acted (`acted`) after the left click alone.
inline void expectOnlyALeftClickActs(QWidget *control, const std::function<void()> &reset, const std::function<bool()> &acted)
{
    for (const Gesture gesture : kGestures) {
        SCOPED_TRACE(gestureName(gesture));
        reset();
        perform(control, gesture);
        EXPECT_EQ(acted(), gesture == Gesture::LeftClick);
    }
}

} // namespace testsupport
