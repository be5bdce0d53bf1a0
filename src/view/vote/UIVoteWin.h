#pragma once

#include "common/SingleWindow.h"

#include "view/ToolWindow.h"

// The answering window of a vote: one window, opened and closed through the class-level operations; its options and the vote request come with the vote views.
class UIVoteWin : public ToolWindow, public SingleWindow<UIVoteWin>
{
    Q_OBJECT
public:
    static UIVoteWin *show(QWidget *parent = nullptr);
    using SingleWindow<UIVoteWin>::close;
    using SingleWindow<UIVoteWin>::win;

private:
    friend class SingleWindow<UIVoteWin>;
    explicit UIVoteWin(QWidget *parent);
    void closeBoxClicked() override { close(); }
};
