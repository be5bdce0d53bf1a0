#pragma once

#include "common/SingleWindow.h"

#include "view/ToolWindow.h"

// The presenter's roll-call window: one window, opened and closed through the class-level
// operations. This first form asks the server to save the sign-in sheet; the countdown, the
// sheet and its download come with the roll-call views.
class UIRollcallInfoWin : public ToolWindow, public SingleWindow<UIRollcallInfoWin>
{
    Q_OBJECT
public:
    static UIRollcallInfoWin *show(QWidget *parent = nullptr);
    using SingleWindow<UIRollcallInfoWin>::win;
    // Hides and resets the window; with true, while the running roll call is the current
    // user's, the roll call ends too.
    static void close(bool flag);

    // Asks the server to save the sign-in sheet of the roll call that ended.
    void createRollcall();

private:
    friend class SingleWindow<UIRollcallInfoWin>;
    explicit UIRollcallInfoWin(QWidget *parent);
    void closeBoxClicked() override { close(true); }
};
