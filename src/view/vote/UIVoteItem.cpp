/*
 * Shows one option of the running vote as a row with a radio button or a check box, depending on
 * the vote's mode. setItem() gives the row its option and follows that record, while followMode()
 * picks the control from the model's currentVote. No Qt group joins the radio buttons, so
 * selectRadio() goes through the rows of UIVoteWin.
 */
#include "view/vote/UIVoteItem.h"

#include "skins/StyleClass.h"
#include "viewkit/SkinnedCheckBox.h"
#include "viewkit/SkinnedRadioButton.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"
#include "view/vote/UIVoteWin.h"
#include "vo/Vote.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

UIVoteItem::UIVoteItem(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(35);
    StyleClass::fill(this, QStringLiteral("paleRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 0, 2, 0);
    m_rbID = new SkinnedRadioButton(this);
    m_rbID->setObjectName(QStringLiteral("rbID"));
    // Each row's button stands alone; selectRadio keeps one selected across the rows, and a
    // selected button clicked again stays selected.
    m_rbID->setAutoExclusive(false);
    m_cbID = new SkinnedCheckBox(this);
    m_cbID->setObjectName(QStringLiteral("cbID"));
    for (QAbstractButton *button : {static_cast<QAbstractButton *>(m_rbID), static_cast<QAbstractButton *>(m_cbID)}) {
        button->setCursor(Qt::PointingHandCursor);
        row->addWidget(button);
    }
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("optionLabel"));
    m_label->setTextFormat(Qt::PlainText);
    // With the Ignored policy a long text is cut to the space left and does not widen the row.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_label, 1);
    connect(m_rbID, &QRadioButton::clicked, this, &UIVoteItem::selectRadio);

    ViewBinding::onRecord(
        this, QStringLiteral("currentVote"), [] { return ViewSupport::model()->currentVote().get(); },
        {QStringLiteral("voteMode")}, [this] { followMode(); });
}

void UIVoteItem::followMode()
{
    const auto vote = ViewSupport::model()->currentVote();
    if (!vote)
        return;     // no vote: the row keeps the control it shows
    // Mode "1" shows the radio button and any other value the check box, so exactly one of them is
    // offered.
    const bool one = vote->voteMode() == QLatin1String("1");
    m_rbID->setVisible(one);
    m_cbID->setVisible(!one);
}

void UIVoteItem::setItem(const std::shared_ptr<VoteOption> &item)
{
    m_item = item;
    // The watch gets a raw pointer; m_item, set just before, keeps that record alive.
    m_itemWatch.follow(m_item.get());
    showOption();
}

void UIVoteItem::showOption()
{
    m_label->setText(m_item ? m_item->option() : QString());
}

void UIVoteItem::selectRadio()
{
    UIVoteWin *window = UIVoteWin::win();
    if (!window || !m_item)
        return;
    // Options are compared by id: with rows a, b and c, a click on b leaves only b checked.
    // setChecked() does not emit clicked, so the loop cannot call this method again.
    for (UIVoteItem *row : window->rows())
        if (row->item())
            row->rbID()->setChecked(row->item()->id() == m_item->id());
}
