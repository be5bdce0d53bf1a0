#pragma once

#include <QObject>

class QWidget;

// What makes a click on a control, the same for every view: the left button pressed on the
// control and let go inside it while the control is enabled. A right or middle click, a press
// dragged off the control and let go elsewhere, and a release whose press began on another
// control do nothing. The rule watches its control's events and says `clicked` once per click;
// the release that makes a click is the control's and goes no further up. A control nobody takes
// clicks on (it takes only double clicks) keeps no release: it goes on to the views below it.
// A double click is the left button's second press in quick succession on the enabled control
// (`doubleClicked`); other buttons make none. On a control whose double clicks are taken (the
// signal has a receiver) that press is the double click alone: it goes no further up and its
// release makes no second click. Elsewhere it starts a click like any press.
class ClickRule : public QObject
{
    Q_OBJECT
public:
    // The rule of `control`, made on first use and living as long as the control.
    static ClickRule *on(QWidget *control);

Q_SIGNALS:
    void clicked();
    void doubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ClickRule(QWidget *control);
    bool takesClicks() const;
    bool takesDoubleClicks() const;

    QWidget *m_control;
    // The left button went down on the control and has not come up yet.
    bool m_pressed = false;
};
