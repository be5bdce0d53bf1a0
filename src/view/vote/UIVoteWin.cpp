/*
 * Collects a participant's answer to the running vote. getVote() fills the title line and the
 * option rows from the model; vote() reads the checked rows back, joins their ids and sends them
 * as a VoteEvent before it closes the window. The answer mode is taken from the title line, so an
 * answer is read by the mode the window was filled with, even if the model has moved on.
 */
#include "view/vote/UIVoteWin.h"

#include "common/UIAlert.h"
#include "common/UIButton.h"
#include "event/VoteEvent.h"
#include "platform/events/EventDispatcher.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"
#include "view/vote/UIVoteItem.h"
#include "view/vote/VoteRowList.h"
#include "view/vote/VoteTitleLine.h"
#include "vo/FieldSource.h"
#include "vo/User.h"
#include "vo/Vote.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
using ViewSupport::model;
using ViewSupport::text;
} // namespace

UIVoteWin::UIVoteWin(QWidget *parent) : ToolWindow(QStringLiteral("UIVoteWin_Title"), 420, parent)
{
    auto *bodyBox = new QWidget(this);
    auto *column = new QVBoxLayout(bodyBox);
    column->setContentsMargins(15, 15, 15, 0);
    column->setSpacing(0);
    body()->addWidget(bodyBox);

    m_titleLine = new VoteTitleLine(bodyBox);
    column->addWidget(m_titleLine);

    // The rows scroll once they pass the area's greatest height.
    m_tileScroller = new VoteRowList(35, 120, 250, bodyBox);
    m_tileScroller->tile()->setObjectName(QStringLiteral("voteItemTile"));
    column->addWidget(m_tileScroller);

    const QList<UIButton *> buttons = addButtonBar(column, 60, {QStringLiteral("voteConfirm"), QStringLiteral("voteCancel")});
    m_confirm = buttons.at(0);
    m_cancel = buttons.at(1);
    connect(m_confirm, &UIButton::clicked, this, &UIVoteWin::vote);
    connect(m_cancel, &UIButton::clicked, this, [] { close(); });

    ViewBinding::onLang(this, [this] {
        m_confirm->setText(text(QStringLiteral("Public_Confirm")));
        m_cancel->setText(text(QStringLiteral("Public_Cancel")));
    });
    // Hides the box inside the title line and not the line itself, whose fixed height keeps the
    // rows in place.
    ViewBinding::onModel(this, {QStringLiteral("currentVote")},
                         [this] { m_titleLine->innerBox()->setVisible(model()->currentVote() != nullptr); });
}

UIVoteWin *UIVoteWin::show(QWidget *parent)
{
    UIVoteWin *window = open(parent);
    window->bringToFront();
    window->getVote();
    return window;
}

QString UIVoteWin::voteTitle()
{
    return win() ? win()->m_titleLine->voteTitle() : QString();
}

QString UIVoteWin::voteMode()
{
    return win() ? win()->m_titleLine->voteMode() : QString();
}

QList<UIVoteItem *> UIVoteWin::rows() const
{
    return m_tileScroller->rows<UIVoteItem>();
}

QScrollArea *UIVoteWin::tileScroller() const
{
    return m_tileScroller;
}

void UIVoteWin::getVote()
{
    // Emptied before the vote is looked up, so without a running vote no old option can be picked.
    m_tileScroller->clearRows();
    fitToContent();
    const auto vote = model()->currentVote();
    if (!vote)
        return;
    m_titleLine->setVote(vote->voteTitle(), vote->voteMode());
    const auto options = model()->voteOptionList();
    for (qsizetype i = 0; i < options->items().size(); ++i)
        addOption(VoteOption::parseObject(FieldSource(options->items().at(i))));
    centre();
}

void UIVoteWin::addOption(const std::shared_ptr<VoteOption> &option)
{
    auto *row = new UIVoteItem(m_tileScroller->tile());
    row->setItem(option);
    m_tileScroller->append(row);
}

void UIVoteWin::vote()
{
    QStringList chosen;
    const bool oneAnswer = voteMode() == QLatin1String("1");
    for (UIVoteItem *row : rows()) {
        if (!row->item())
            continue;
        // A row holds both a radio button and a check box, and the mode decides which one counts;
        // the other is ignored.
        if (oneAnswer ? row->rbID()->isChecked() : row->cbID()->isChecked())
            chosen << row->item()->id();
        // One answer is enough in this mode, so at most one id is sent even if two radio buttons
        // were on.
        if (oneAnswer && !chosen.isEmpty())
            break;
    }
    // Ids "a" and "c" become "a,c". The order is that of the rows, not of the clicks.
    m_ids = chosen.join(QLatin1Char(','));
    if (m_ids.isEmpty()) {
        UIAlert::showAlert(text(QStringLiteral("UIVoteWin_NotSelectOptions")), 0, true, false);
        // The window stays open so that the choice can still be made.
        return;
    }
    auto event = std::make_shared<VoteEvent>(VoteEvent::VOTE_EVENT);
    // The answer names its sender by id, account and name; the user record with its password
    // never leaves.
    if (const auto user = model()->currentUser())
        event->user = user->identityValue();
    event->ids = m_ids;
    platform::events::EventDispatcher::instance().dispatchEvent(event);
    close();
}
