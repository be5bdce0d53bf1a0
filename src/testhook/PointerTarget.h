#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

class QWindow;

// Where a user's pointer would press a widget, or why no user could press it. A user reaches a
// widget only when it and every widget around it is shown and enabled, some part of it lies
// inside its window (and inside each widget around it) and on a screen, no modal window or open
// pop-up takes the pointer first, no other window of the program lies over that point, and the
// widget the window finds under that point is this one or lies inside it (not a widget over it,
// nor the one under it where it lets the pointer through).
class PointerTarget
{
public:
    // The point is the middle of the part of `widget` its window shows on the screens (of the
    // largest piece, where monitors of different sizes cut it into several).
    static PointerTarget of(QWidget *widget);

    bool reachable() const { return m_refusal.isEmpty(); }
    // Which rule failed: "no such widget", "hidden (name)", "disabled (name)", "outside window",
    // "outside name", "outside screen", "blocked by name", "covered by window name", "covered by
    // name", "transparent for the pointer (…)"; empty when reachable.
    QString refusal() const { return m_refusal; }
    // The rule a refusal of these names, without what it names: "no such widget", "hidden",
    // "disabled", "outside", "blocked", "covered" or "transparent"; empty for any other refusal
    // (an action's own, such as a key no keyboard has).
    static QString ruleOf(const QString &refusal);
    QWidget *widget() const { return m_widget; }
    // The window that takes the pointer's events, and the point in it.
    QWindow *window() const;
    QPoint point() const { return m_point; }

    // A widget as a failure names it: its object name, else its class.
    static QString nameOf(const QWidget *widget);

private:
    QPointer<QWidget> m_widget;
    QPoint m_point;
    QString m_refusal;
};
