/*
 * Runs the window in which a vote is set up, sent and ended. show() opens it and getVote() fills
 * it from the model; addOption() and removeOptionByRand() change the rows, then renumber them and
 * refit the window. sendVote() checks the form, gathers the rows into a vote and an options array
 * and dispatches both in one event, while endVote() dispatches only the end event. The model's
 * currentVote decides which of the two the send button does. The rows themselves hold the draft,
 * so there is no separate list to keep in step.
 */
#include "view/vote/UIVoteInfoWin.h"

#include "common/FramedInput.h"
#include "common/StringUtil.h"
#include "common/UIAlert.h"
#include "common/UIButton.h"
#include "event/VoteEvent.h"
#include "platform/events/EventDispatcher.h"
#include "skins/StyleClass.h"
#include "viewkit/ClickLabel.h"
#include "viewkit/SkinnedRadioButton.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"
#include "view/vote/UIVoteInfoItem.h"
#include "view/vote/UIVoteResultWin.h"
#include "view/vote/VoteRowList.h"
#include "vo/FieldSource.h"
#include "vo/Vote.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
using ViewSupport::model;
using ViewSupport::text;

// Limits for the height of the option list in pixels. At 35 a row, a tenth row (350) passes the
// upper one even without gaps between rows.
constexpr int kOptionAreaMin = 120;
constexpr int kOptionAreaMax = 330;

QHBoxLayout *formRow(QWidget *row, int height)
{
    row->setFixedHeight(height);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    return layout;
}

void alert(const QString &key)
{
    UIAlert::showAlert(text(key), 0, true, false);
}
} // namespace

UIVoteInfoWin::UIVoteInfoWin(QWidget *parent) : ToolWindow(QStringLiteral("UIVoteInfoWin_Title"), 420, parent)
{
    auto *bodyBox = new QWidget(this);
    auto *column = new QVBoxLayout(bodyBox);
    column->setContentsMargins(15, 15, 15, 0);
    column->setSpacing(0);
    body()->addWidget(bodyBox);

    auto *titleRow = new QWidget(bodyBox);
    auto *titleLayout = formRow(titleRow, 30);
    QLabel *titleLabel = UIVoteInfoItem::rowLabel(titleRow);
    titleLayout->addWidget(titleLabel);
    m_tiVoteTitle = FramedInput::make(titleRow, 300, titleLayout);
    m_tiVoteTitle->setObjectName(QStringLiteral("tiVoteTitle"));
    titleLayout->addStretch(1);
    column->addWidget(titleRow);

    auto *modeRow = new QWidget(bodyBox);
    auto *modeLayout = formRow(modeRow, 30);
    QLabel *modeLabel = UIVoteInfoItem::rowLabel(modeRow);
    modeLayout->addWidget(modeLabel);
    m_rbgVoteMode = new QButtonGroup(this);
    m_radio = new SkinnedRadioButton(modeRow);
    m_check = new SkinnedRadioButton(modeRow);
    for (QRadioButton *button : {m_radio, m_check}) {
        StyleClass::set(button, QStringLiteral("lw"));
        button->setCursor(Qt::PointingHandCursor);
        modeLayout->addWidget(button);
    }
    // The ids double as the vote mode: sendVote() turns checkedId() into "1" or "2", and getVote()
    // looks for "2". Another id here would change the value that is sent.
    m_rbgVoteMode->addButton(m_radio, 1);
    m_rbgVoteMode->addButton(m_check, 2);
    modeLayout->addStretch(1);
    column->addWidget(modeRow);

    // The options scroll once they pass the box's greatest height, so every row stays reachable.
    m_optionArea = new VoteRowList(35, kOptionAreaMin, kOptionAreaMax, bodyBox);
    m_optionArea->tile()->setObjectName(QStringLiteral("voteInfoTile"));
    column->addWidget(m_optionArea);

    m_addRow = new QWidget(bodyBox);
    auto *addLayout = formRow(m_addRow, 30);
    m_addOption = new ClickLabel(QStringLiteral("addLink"), m_addRow);
    m_addOption->setObjectName(QStringLiteral("addOption"));
    addLayout->addWidget(m_addOption, 0, Qt::AlignCenter);
    column->addWidget(m_addRow);
    connect(m_addOption, &ClickLabel::clicked, this, &UIVoteInfoWin::addNullOption);

    const QList<UIButton *> buttons = addButtonBar(
        column, 60, {QStringLiteral("btnSendVote"), QStringLiteral("btnResultVote"), QStringLiteral("btnCancelVote")});
    m_send = buttons.at(0);
    m_result = buttons.at(1);
    m_cancel = buttons.at(2);
    // The button chooses its job at the moment of the click, by the same test that picks its text
    // in followRunningVote().
    connect(m_send, &UIButton::clicked, this, [this] {
        if (model()->currentVote())
            endVote();
        else
            sendVote();
    });
    connect(m_result, &UIButton::clicked, this, [] { UIVoteResultWin::show(); });
    connect(m_cancel, &UIButton::clicked, this, [] { close(); });

    // The two captions are locals, so `=` copies their pointers into the handler. The send
    // button's text depends on the vote as well as on the language, so followRunningVote() sets
    // it.
    ViewBinding::onLang(this, [=, this] {
        titleLabel->setText(text(QStringLiteral("UIVoteInfoWin_VoteTitle")));
        modeLabel->setText(text(QStringLiteral("UIVoteInfoWin_SelectMode")));
        m_radio->setText(text(QStringLiteral("UIVoteInfoWin_Radio")));
        m_check->setText(text(QStringLiteral("UIVoteInfoWin_Check")));
        m_addOption->setText(text(QStringLiteral("UIVoteInfoWin_AddOptions")));
        m_result->setText(text(QStringLiteral("UIVoteInfoWin_ResultVote")));
        m_cancel->setText(text(QStringLiteral("Public_Cancel")));
        followRunningVote();
    });
    // A change of currentVote swaps only the button text, the add row and the results button;
    // title, mode and option rows wait for the next getVote().
    ViewBinding::onModel(this, {QStringLiteral("currentVote")}, [this] { followRunningVote(); });
}

void UIVoteInfoWin::followRunningVote()
{
    const bool running = model()->currentVote() != nullptr;
    m_send->setText(text(running ? QStringLiteral("UIVoteResultWin_EndVote") : QStringLiteral("UIVoteInfoWin_SendVote")));
    m_addRow->setVisible(!running);
    m_result->setVisible(running);
    // The add row takes 30 pixels, so the window is fitted again after its visibility may have
    // changed.
    fitToContent();
}

UIVoteInfoWin *UIVoteInfoWin::show(QWidget *parent)
{
    UIVoteInfoWin *window = open(parent);
    window->bringToFront();
    // Loads on each call, also when the window is already open: unsent input gives way to the
    // running vote or to an empty form.
    window->getVote();
    return window;
}

QList<UIVoteInfoItem *> UIVoteInfoWin::rows() const
{
    return m_optionArea->rows<UIVoteInfoItem>();
}

QScrollArea *UIVoteInfoWin::optionArea() const
{
    return m_optionArea;
}

void UIVoteInfoWin::getVote()
{
    // addOption() appends, so without this a second load would show the options twice.
    m_optionArea->clearRows();
    if (const auto vote = model()->currentVote()) {
        m_tiVoteTitle->setText(vote->voteTitle());
        (vote->voteMode() == QLatin1String("2") ? m_check : m_radio)->setChecked(true);
        const auto options = model()->voteOptionList();
        for (qsizetype i = 0; i < options->items().size(); ++i)
            addOption(VoteOption::parseObject(FieldSource(options->items().at(i))));
    } else {
        m_tiVoteTitle->clear();
        // The button group is exclusive by default, so checking one button clears the other. A new
        // form thus starts with a mode chosen.
        m_radio->setChecked(true);
    }
    fitToContent();
}

void UIVoteInfoWin::addOption(const std::shared_ptr<VoteOption> &option)
{
    auto *row = new UIVoteInfoItem(m_optionArea->tile());
    row->setItem(option);
    m_optionArea->append(row);
    // The row must already be in the list, because setOptionsNO() numbers what rows() returns.
    setOptionsNO();
    fitToContent();
}

void UIVoteInfoWin::addNullOption()
{
    auto option = std::make_shared<VoteOption>();
    // One random key serves as both id and rand. The delete link finds its row by rand, so options
    // need different keys, or one click would remove several.
    const QString key = StringUtil::randomText(QRandomGenerator::global()->generateDouble());
    option->setId(key);
    option->setRand(key);
    // generateDouble() is at least 0 and below 1, so the colour lies between 0 and 16777214; 0.5
    // gives 8388607.
    option->setOptionColor(int(QRandomGenerator::global()->generateDouble() * 16777215));
    addOption(option);
}

void UIVoteInfoWin::setOptionsNO()
{
    int number = 0;
    for (UIVoteInfoItem *row : rows()) {
        // Counted before the item test, so a row without an option still uses up a number: if the
        // second of three has none, the others get 1 and 3.
        ++number;
        if (row->item()) {
            row->item()->setNO(QString::number(number));
            row->showNumber();
        }
    }
}

void UIVoteInfoWin::removeOptionByRand(const QString &rand)
{
    // rows() returns a list by value, so taking rows out of the area does not disturb the loop.
    // The numbers close up afterwards: removing the second of 1, 2, 3 leaves 1, 2.
    for (UIVoteInfoItem *row : rows())
        if (row->item() && row->item()->rand() == rand)
            m_optionArea->removeRow(row);
    setOptionsNO();
    fitToContent();
}

void UIVoteInfoWin::sendVote()
{
    // The checks follow the form from top to bottom. The first failure shows its alert and
    // returns, with nothing sent and the window still open.
    if (m_tiVoteTitle->text().isEmpty())
        return alert(QStringLiteral("UIVoteInfoWin_NotVoteTitle"));
    // checkedId() is -1 when no button is checked.
    if (m_rbgVoteMode->checkedId() < 0)
        return alert(QStringLiteral("UIVoteInfoWin_NotSelectMode"));
    const QList<UIVoteInfoItem *> optionRows = rows();
    if (optionRows.isEmpty())
        return alert(QStringLiteral("UIVoteInfoWin_NotOptions"));
    auto vote = std::make_shared<Vote>();
    vote->setId(StringUtil::randomText(QRandomGenerator::global()->generateDouble()));
    vote->setVoteTitle(m_tiVoteTitle->text());
    vote->setVoteMode(QString::number(m_rbgVoteMode->checkedId()));
    platform::Value options = platform::Value::array();
    for (UIVoteInfoItem *row : optionRows) {
        if (!row->item())
            continue;
        // The typed text enters the option here and must do so before toEventValue() takes the
        // values to send. One empty text stops the whole vote; rows above it already hold their
        // new text by then, and the next try simply writes it again.
        row->item()->setOption(row->tiVoteOption()->text());
        if (row->item()->option().isEmpty())
            return alert(QStringLiteral("UIVoteInfoWin_NotOneOptions"));
        options.append(row->item()->toEventValue());
    }
    auto event = std::make_shared<VoteEvent>(VoteEvent::SEND_VOTE_EVENT);
    event->vote = vote->toEventValue();
    event->voteOptions = options;
    platform::events::EventDispatcher::instance().dispatchEvent(event);
    close();
}

void UIVoteInfoWin::endVote()
{
    // This only announces the end; currentVote is not touched here, and followRunningVote() reacts
    // once the model changes it.
    platform::events::EventDispatcher::instance().dispatchEvent(std::make_shared<VoteEvent>(VoteEvent::END_VOTE_EVENT));
    close();
}
