#pragma once

#include "common/SingleWindow.h"
#include "viewkit/ToolWindow.h"
#include "vo/VoteOption.h"

#include <memory>

class QScrollArea;
class UIButton;
class UIVoteItem;
class VoteRowList;
class VoteTitleLine;

// Where a participant answers the running vote: its title and mode, one row per option and
// Confirm / Cancel. The room's vote handler opens it when a vote is put and hides it when the
// results are published or the vote ends; Confirm sends the chosen options and hides it.
class UIVoteWin : public ToolWindow, public SingleWindow<UIVoteWin>
{
    Q_OBJECT
public:
    static UIVoteWin *show(QWidget *parent = nullptr);
    using SingleWindow<UIVoteWin>::close;
    using SingleWindow<UIVoteWin>::win;

    // The title and mode the window was last filled with; the answer mode decides what
    // Confirm reads, whatever the model holds by then.
    static QString voteTitle();
    static QString voteMode();

    // Refills the rows from the room's running vote and centres the window; without a running
    // vote it only empties them.
    void getVote();
    void addOption(const std::shared_ptr<VoteOption> &option);
    // Sends the chosen options' ids, or says that none is chosen.
    void vote();

    QList<UIVoteItem *> rows() const;
    // The answer last built by vote(): the chosen ids in row order, joined by ",".
    const QString &ids() const { return m_ids; }
    VoteTitleLine *titleLine() const { return m_titleLine; }
    QScrollArea *tileScroller() const;
    UIButton *confirmButton() const { return m_confirm; }
    UIButton *cancelButton() const { return m_cancel; }

private:
    friend class SingleWindow<UIVoteWin>;
    explicit UIVoteWin(QWidget *parent);
    void closeBoxClicked() override { close(); }

    VoteTitleLine *m_titleLine;
    VoteRowList *m_tileScroller;
    UIButton *m_confirm;
    UIButton *m_cancel;
    QString m_ids;
};
