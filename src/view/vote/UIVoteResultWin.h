#pragma once

#include "common/SingleWindow.h"

#include <QStringList>
#include "view/ToolWindow.h"

// The results window of a vote: one window, opened and closed through the class-level
// operations. This first form keeps its rows as text ("<NO> <option>: <count>"); the bars and
// the publishing come with the vote views.
class UIVoteResultWin : public ToolWindow, public SingleWindow<UIVoteResultWin>
{
    Q_OBJECT
public:
    static UIVoteResultWin *show(QWidget *parent = nullptr);
    using SingleWindow<UIVoteResultWin>::close;
    using SingleWindow<UIVoteResultWin>::win;

    // Rebuilds the rows from the model's `currentVote` and `voteOptionList`.
    void getVote(bool flag);
    const QStringList &rows() const { return m_rows; }

    // What a result row draws for `count` answers of `total`: the bar's width on its 300-pixel
    // track and the whole percentage, each cut toward zero after the division (29 of 100 is 28).
    // No answers yet gives 0 and 0; a count above the total keeps its percentage but its bar
    // stops at the track's end.
    struct Share { int barWidth; int percent; };
    static Share share(int count, int total);

private:
    friend class SingleWindow<UIVoteResultWin>;
    explicit UIVoteResultWin(QWidget *parent);
    void closeBoxClicked() override { close(); }
    QStringList m_rows;
};
