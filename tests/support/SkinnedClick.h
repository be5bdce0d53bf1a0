#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>

namespace testsupport {

// Clicks a skinned check box or radio button at the right end of its picture (the end of its
// caption, or the skin's right edge for one without a caption) and says whether the control
// took the click. A skinned control takes it anywhere on its picture, as it looks.
inline bool takesClickAtItsRightEnd(QAbstractButton *control)
{
    int clicks = 0;
    const auto counting = QObject::connect(control, &QAbstractButton::clicked, control, [&clicks] { ++clicks; });
    const QPointF at(control->width() - 2, control->height() / 2.0);
    const QPointF global = control->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control, &release);
    QObject::disconnect(counting);
    return clicks == 1;
}

} // namespace testsupport
