#pragma once

#include "common/SingleWindow.h"
#include "viewkit/ToolWindow.h"

class QLabel;
class QTextEdit;
class UIButton;

// The message that goes with dissolving the room: a labelled text box and the confirm and
// cancel buttons.
// Confirming asks the web application to dissolve the room with the message and hides the
// window at once; the room's answer comes back through the room model. Each opening starts with
// an empty message.
class UIDissolveWin : public ToolWindow, public SingleWindow<UIDissolveWin>
{
    Q_OBJECT
public:
    static UIDissolveWin *show(QWidget *parent = nullptr);
    using SingleWindow<UIDissolveWin>::close;
    using SingleWindow<UIDissolveWin>::win;
    using SingleWindow<UIDissolveWin>::isShown;

    // The confirm button: dissolves with the typed message, unless the room view is gone.
    void ok();

    QTextEdit *msg() const { return m_msg; }
    QLabel *msgLabel() const { return m_msgLabel; }
    UIButton *confirmButton() const { return m_confirm; }
    UIButton *cancelButton() const { return m_cancel; }

private:
    friend class SingleWindow<UIDissolveWin>;
    explicit UIDissolveWin(QWidget *parent);
    void closeBoxClicked() override { close(); }

    QLabel *m_msgLabel;
    QTextEdit *m_msg;
    UIButton *m_confirm;
    UIButton *m_cancel;
};
