#pragma once

#include "common/SingleWindow.h"
#include "viewkit/ToolWindow.h"
#include "vo/VoteOption.h"

#include <memory>

class PictureUpload;
class QScrollArea;
class UIButton;
class UIVoteResultItem;
class VoteRowList;
class VoteTitleLine;

// The results of the running vote: its title and mode and one bar per option. The presenter
// also ends the vote, publishes the results to everybody, or saves the title and the rows in
// view as a picture among the room's shared files. The window never counts: it shows the room
// model, rebuilt when shown and whenever the room's vote handler says an answer was counted.
class UIVoteResultWin : public ToolWindow, public SingleWindow<UIVoteResultWin>
{
    Q_OBJECT
public:
    static UIVoteResultWin *show(QWidget *parent = nullptr);
    using SingleWindow<UIVoteResultWin>::close;
    using SingleWindow<UIVoteResultWin>::win;

    // The title and mode the window was last built with.
    static QString voteTitle();
    static QString voteMode();

    // Rebuilds the title line and the rows from the room's running vote (nothing changes
    // without one); `centre` also places the window in the middle of the stage again.
    void getVote(bool centre);
    void addOption(const std::shared_ptr<VoteOption> &option);
    void endVote();
    void resultVote();
    // Uploads the title line and the rows in view as a picture, unless a save is under way.
    void saveResult();

    QList<UIVoteResultItem *> rows() const;
    VoteTitleLine *titleLine() const { return m_titleLine; }
    QWidget *voteBox() const { return m_voteBox; }
    QScrollArea *tileScroller() const;
    UIButton *endButton() const { return m_end; }
    UIButton *publishButton() const { return m_publish; }
    UIButton *btnSaveResult() const { return m_save; }
    UIButton *cancelButton() const { return m_cancel; }

private:
    friend class SingleWindow<UIVoteResultWin>;
    explicit UIVoteResultWin(QWidget *parent);
    void closeBoxClicked() override { close(); }
    void followUserType();

    VoteTitleLine *m_titleLine;
    QWidget *m_voteBox;
    VoteRowList *m_tileScroller;
    UIButton *m_end;
    UIButton *m_publish;
    UIButton *m_save;
    UIButton *m_cancel;
    PictureUpload *m_upload;
};
