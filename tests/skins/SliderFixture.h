/*
 * Hosts sliders of either orientation in a shown top-level window and drives them with mouse
 * events that are delivered synchronously, so a test can check the outcome on its next line. A
 * test adds a slider, then aims input at one of its part widgets, in that part's own coordinates.
 * The thumb drag leaves the button down, so the test sends the release itself.
 */
#pragma once

#include "skins/SkinButton.h"
#include "skins/SliderBase.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

// A window holding sliders, and pointer input for their parts.
struct SliderFixture
{
    // Parent of the added sliders, so it deletes them along with the fixture.
    QWidget window;

    SliderFixture()
    {
        window.resize(320, 200);
        window.setObjectName(QStringLiteral("window"));
        window.setStyleSheet(QStringLiteral("QWidget#window { background: #e9f8ff; }"));
    }

    template <typename Slider>
    Slider *add(QRect geometry, double minimum, double maximum, double snap)
    {
        auto *slider = new Slider(&window);
        slider->setGeometry(geometry);
        slider->setMinimum(minimum);
        slider->setMaximum(maximum);
        slider->setSnapInterval(snap);
        window.show();
        slider->show();
        slider->validateNow();
        return slider;
    }

    static void mouse(QWidget *target, QEvent::Type type, QPointF local)
    {
        // A move names no button but reports the left one held; a release names the left one with
        // none held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, target->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }
    static void press(QWidget *target, QPointF local) { mouse(target, QEvent::MouseButtonPress, local); }
    static void move(QWidget *target, QPointF local) { mouse(target, QEvent::MouseMove, local); }
    static void release(QWidget *target, QPointF local) { mouse(target, QEvent::MouseButtonRelease, local); }

    // Drags the thumb by `delta` pixels and keeps it pressed.
    static void dragThumb(SliderBase *slider, QPointF delta)
    {
        SkinButton *thumb = slider->thumb();
        const QPointF grip(thumb->width() / 2.0, thumb->height() / 2.0);
        press(thumb, grip);
        move(thumb, grip + delta);
    }
};
