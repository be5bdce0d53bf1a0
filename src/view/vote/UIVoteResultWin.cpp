/*
 * Shows the running vote's results and lets the presenter end, publish or save them. show() opens
 * the single window and calls getVote(), which copies title and mode into the title line and
 * builds a row per option; the rows then refresh by themselves. Ending and publishing go out as
 * events. Saving runs in two steps through PictureUpload: the snapshot is uploaded, and when
 * pictureAnswered brings an accepted picture, its file is registered; the registered signal then
 * adds it to the shared files and closes the window.
 */
#include "view/vote/UIVoteResultWin.h"

#include "common/UIAlert.h"
#include "common/UIButton.h"
#include "event/VoteEvent.h"
#include "model/PictureUpload.h"
#include "platform/events/EventDispatcher.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"
#include "view/vote/UIVoteResultItem.h"
#include "view/vote/VoteRowList.h"
#include "view/vote/VoteTitleLine.h"
#include "vo/FieldSource.h"
#include "vo/ShareFile.h"
#include "vo/User.h"
#include "vo/Vote.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
using ViewSupport::model;
using ViewSupport::text;
} // namespace

UIVoteResultWin::UIVoteResultWin(QWidget *parent)
    : ToolWindow(QStringLiteral("UIVoteResultWin_Title"), 420, parent), m_upload(new PictureUpload(this))
{
    auto *bodyBox = new QWidget(this);
    auto *column = new QVBoxLayout(bodyBox);
    column->setContentsMargins(15, 15, 15, 0);
    column->setSpacing(0);
    body()->addWidget(bodyBox);

    // What a save captures: the title line and the rows in view.
    m_voteBox = new QWidget(bodyBox);
    m_voteBox->setObjectName(QStringLiteral("voteBox"));
    auto *voteColumn = new QVBoxLayout(m_voteBox);
    voteColumn->setContentsMargins(0, 0, 0, 0);
    voteColumn->setSpacing(0);
    m_titleLine = new VoteTitleLine(m_voteBox);
    voteColumn->addWidget(m_titleLine);
    // Rows are 60 high, as UIVoteResultItem fixes its own height: up to three fit the least height
    // of 180, five take 300, and six would need 360, so the list stops at 330 and scrolls.
    m_tileScroller = new VoteRowList(60, 180, 330, m_voteBox);
    m_tileScroller->tile()->setObjectName(QStringLiteral("voteResultTile"));
    voteColumn->addWidget(m_tileScroller);
    column->addWidget(m_voteBox);

    auto *buttonRow = new QWidget(bodyBox);
    buttonRow->setFixedHeight(60);
    auto *buttons = new QHBoxLayout(buttonRow);
    buttons->setContentsMargins(2, 0, 2, 0);
    buttons->setSpacing(8);
    m_end = new UIButton(buttonRow);
    m_end->setObjectName(QStringLiteral("voteResultEnd"));
    m_publish = new UIButton(buttonRow);
    m_publish->setObjectName(QStringLiteral("voteResultPublish"));
    m_save = new UIButton(buttonRow);
    m_save->setObjectName(QStringLiteral("voteResultSave"));
    m_cancel = new UIButton(buttonRow);
    m_cancel->setObjectName(QStringLiteral("voteResultCancel"));
    for (UIButton *button : {m_end, m_publish, m_save, m_cancel})
        buttons->addWidget(button);
    buttons->addStretch(1);
    column->addWidget(buttonRow);
    connect(m_end, &UIButton::clicked, this, &UIVoteResultWin::endVote);
    connect(m_publish, &UIButton::clicked, this, &UIVoteResultWin::resultVote);
    connect(m_save, &UIButton::clicked, this, &UIVoteResultWin::saveResult);
    // close() is static, inherited from SingleWindow, hence the lambda without this.
    connect(m_cancel, &UIButton::clicked, this, [] { close(); });

    // The save button is free again whatever became of the picture; a fault is said.
    connect(m_upload, &PictureUpload::pictureAnswered, this, [this](const PictureUpload::Outcome &outcome) {
        // Freed at the picture's answer, before the file is registered, so a failed upload can be
        // tried again at once.
        m_save->setE(true);
        if (outcome.accepted())
            m_upload->registerFile(outcome.record);
        else if (outcome.kind == PictureUpload::Outcome::Kind::Refused)
            UIAlert::showAlert(text(QStringLiteral("UIVoteResultWin_SaveVoteFail")), 0, true, false);
        else
            UIAlert::showAlert(text(QStringLiteral("UIVoteResultWin_NotSaveVote")), 0, true, false);
    });
    connect(m_upload, &PictureUpload::registered, this, [](const PictureUpload::Outcome &outcome) {
        if (outcome.accepted()) {
            // The presenter's own list only: the other participants are not told of the file.
            model()->shareFileList()->append(outcome.record->toEventValue());
            close();
            UIAlert::showSuccess(text(QStringLiteral("UIVoteResultWin_SaveVoteSuccess")), 3, true, false);
        } else if (outcome.kind == PictureUpload::Outcome::Kind::Refused && !outcome.reason.isEmpty()) {
            UIAlert::showAlert(outcome.reason, 2, true, false);
        } else {
            UIAlert::showAlert(text(QStringLiteral("UIVoteResultWin_SaveVoteFail")), 2, true, false);
        }
    });

    ViewBinding::onLang(this, [this] {
        m_end->setText(text(QStringLiteral("UIVoteResultWin_EndVote")));
        m_publish->setText(text(QStringLiteral("UIVoteResultWin_OpenResult")));
        m_save->setText(text(QStringLiteral("UIVoteResultWin_SaveResult")));
        m_cancel->setText(text(QStringLiteral("Public_Cancel")));
    });
    // The user type can change while the window is open, so the presenter's buttons follow it
    // instead of being set once.
    ViewBinding::onUser(this, {QStringLiteral("userType")}, [this] { followUserType(); });
}

void UIVoteResultWin::followUserType()
{
    const auto user = model()->currentUser();
    // Without a user the three buttons stay hidden; Cancel is left out of the loop and remains for
    // everybody.
    const bool presenter = user && user->userType() == BaseUser::USER_TYPE_ISSERVER();
    for (UIButton *button : {m_end, m_publish, m_save})
        button->setVisible(presenter);
}

UIVoteResultWin *UIVoteResultWin::show(QWidget *parent)
{
    UIVoteResultWin *window = open(parent);
    window->bringToFront();
    window->getVote(true);
    return window;
}

// Empty while no window is open, since the title is kept in the window's title line and not here.
QString UIVoteResultWin::voteTitle()
{
    return win() ? win()->m_titleLine->voteTitle() : QString();
}

QString UIVoteResultWin::voteMode()
{
    return win() ? win()->m_titleLine->voteMode() : QString();
}

QList<UIVoteResultItem *> UIVoteResultWin::rows() const
{
    return m_tileScroller->rows<UIVoteResultItem>();
}

QScrollArea *UIVoteResultWin::tileScroller() const
{
    return m_tileScroller;
}

void UIVoteResultWin::getVote(bool centreIt)
{
    const auto vote = model()->currentVote();
    if (!vote)
        return;
    // Cleared only after the check for a vote, so the last results stay on view when the vote is
    // gone. The window is measured at the end, once the new rows have set the list's height.
    m_tileScroller->clearRows();
    m_titleLine->setVote(vote->voteTitle(), vote->voteMode());
    const auto options = model()->voteOptionList();
    for (qsizetype i = 0; i < options->items().size(); ++i)
        addOption(VoteOption::parseObject(FieldSource(options->items().at(i))));
    if (centreIt)
        centre();
    else
        fitToContent();
}

void UIVoteResultWin::addOption(const std::shared_ptr<VoteOption> &option)
{
    auto *row = new UIVoteResultItem(m_tileScroller->tile());
    row->setItem(option);
    m_tileScroller->append(row);
}

void UIVoteResultWin::endVote()
{
    // The event goes out before the window closes; ending the vote itself is left to whoever
    // listens. Publishing, below, leaves the window open.
    platform::events::EventDispatcher::instance().dispatchEvent(std::make_shared<VoteEvent>(VoteEvent::END_VOTE_EVENT));
    close();
}

void UIVoteResultWin::resultVote()
{
    platform::events::EventDispatcher::instance().dispatchEvent(std::make_shared<VoteEvent>(VoteEvent::RESULT_VOTE_EVENT));
}

void UIVoteResultWin::saveResult()
{
    if (!m_save->e())
        return;     // a save is under way
    // The flag doubles as the lock against a second save and is set before the upload starts,
    // since pictureAnswered is what lifts it.
    m_save->setE(false);
    const auto user = model()->currentUser();
    PictureUpload::Order order;
    // The file is named after the vote shown now, whatever vote is shown when the answer comes.
    order.fileName = voteTitle();
    // An unknown user leaves the owner id empty; the upload is still ordered.
    order.ownerId = user ? user->id() : QString();
    order.publicFile = 1;
    order.storedNamePrefix = QStringLiteral("vote_");
    m_upload->uploadSnapshot(m_voteBox, m_voteBox->size(), order);
}
