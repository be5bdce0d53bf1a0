#pragma once

#include "common/SingleWindow.h"
#include "viewkit/ToolWindow.h"
#include "vo/VoteOption.h"

#include <memory>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollArea;
class UIButton;
class UIVoteInfoItem;
class ClickLabel;
class VoteRowList;

// The presenter's vote editor: a title, one answer or several, and the option rows. Sending
// checks the input, sends the vote and hides; the vote becomes the room's only when the server
// hands it back. While a vote runs the window offers to end it and to open the results.
class UIVoteInfoWin : public ToolWindow, public SingleWindow<UIVoteInfoWin>
{
    Q_OBJECT
public:
    static UIVoteInfoWin *show(QWidget *parent = nullptr);
    using SingleWindow<UIVoteInfoWin>::close;
    using SingleWindow<UIVoteInfoWin>::win;

    // Reloads the title, the mode and the rows from the room's running vote, or empties them.
    void getVote();
    void addOption(const std::shared_ptr<VoteOption> &option);
    void addNullOption();
    // Numbers the rows 1..n from the top.
    void setOptionsNO();
    void sendVote();
    void endVote();
    // Takes out every row whose option has this key, then numbers the rest.
    void removeOptionByRand(const QString &rand);

    QList<UIVoteInfoItem *> rows() const;
    QLineEdit *tiVoteTitle() const { return m_tiVoteTitle; }
    QRadioButton *radioButton() const { return m_radio; }
    QRadioButton *checkButton() const { return m_check; }
    UIButton *sendButton() const { return m_send; }
    UIButton *resultButton() const { return m_result; }
    QScrollArea *optionArea() const;

private:
    friend class SingleWindow<UIVoteInfoWin>;
    explicit UIVoteInfoWin(QWidget *parent);
    void closeBoxClicked() override { close(); }
    void followRunningVote();

    QLineEdit *m_tiVoteTitle;
    QButtonGroup *m_rbgVoteMode;
    QRadioButton *m_radio;
    QRadioButton *m_check;
    VoteRowList *m_optionArea;
    QWidget *m_addRow;
    ClickLabel *m_addOption;
    UIButton *m_send;
    UIButton *m_result;
    UIButton *m_cancel;
};
