#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QPointer>
#include <QString>

#include <functional>

class ElidedLabel;
class QWidget;

// The one way the views show tooltips: the program's own tooltip for a widget in place of Qt's
// plain one. `factory` makes a fresh tip each time one is asked for (null: no tip), and the tip
// is placed like the room model's showToolTip does it (with an anchor: at its top-left corner
// plus the offsets, less the tip's width or height when aligned right or above; without one:
// where tooltips go by default, moved only when aligned right), then kept on the screen: a tip
// that would pass the screen's right or bottom edge opens left of or above the pointer (an
// anchored one moves in from the edge). Tips placed left or above by design are left there. A placement may depend on the moment the tip shows.
// The tip closes when the pointer leaves the widget or a key is pressed, and follows the widget's
// tooltip text while it shows (a switch's tip names what the next click does at once). A shown
// tip is in front of everything: Escape closes the tip alone, not the window beneath it. A widget may carry several
// hosts: one with nothing to show while the widget has no tooltip text of its own leaves the
// request to the others.
class ToolTipHost : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<QWidget *(QWidget *target)>;
    struct Placement {
        QWidget *anchor = nullptr;
        int dx = 0;
        int dy = 0;
        bool alignRight = false;
        bool alignAbove = false;
    };

    using PlacementFn = std::function<Placement()>;

    static ToolTipHost *install(QWidget *target, Factory factory);
    static ToolTipHost *install(QWidget *target, Factory factory, Placement placement);
    static ToolTipHost *install(QWidget *target, Factory factory, PlacementFn placement);
    // A text tip (`UIToolTip`) with the target's tool-tip text; none while it is empty.
    static Factory textTip(int maxWidth = 0);
    // The whole text of `label` while it is cut short, as long as the target has no tooltip
    // text of its own.
    static Factory wholeTextTip(ElidedLabel *label);

    // Shows the tip as if the pointer rested at `globalPos`; returns it (null: none).
    QWidget *showAt(const QPoint &globalPos);
    QWidget *tip() const { return m_tip; }
    void hideTip();
    // A key pressed anywhere while the tip shows closes it; true when the key was the tip's
    // alone (Escape).
    bool keyOverTip(QEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ToolTipHost(QWidget *target, Factory factory, PlacementFn placement);
    // `placed` moved so that a tip of `size` stays on the screen under `pointer`.
    QPoint onScreen(const QPoint &placed, const QSize &size, const QPoint &pointer, bool anchored) const;

    QWidget *m_target;
    Factory m_factory;
    PlacementFn m_placement;
    QPointer<QWidget> m_tip;
    QObject *m_keys = nullptr;      // watches the program's keys while the tip shows
    // Where the pointer rested and the widget's tooltip text when the tip was made.
    QPoint m_pointer;
    QString m_shownToolTip;
};
