#pragma once

#include "common/SingleWindow.h"

#include "view/ToolWindow.h"

// The presenter's vote editor: one window, opened and closed through the class-level operations; its fields and requests come with the vote views.
class UIVoteInfoWin : public ToolWindow, public SingleWindow<UIVoteInfoWin>
{
    Q_OBJECT
public:
    static UIVoteInfoWin *show(QWidget *parent = nullptr);
    using SingleWindow<UIVoteInfoWin>::close;
    using SingleWindow<UIVoteInfoWin>::win;

private:
    friend class SingleWindow<UIVoteInfoWin>;
    explicit UIVoteInfoWin(QWidget *parent);
    void closeBoxClicked() override { close(); }
};
