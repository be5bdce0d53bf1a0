/*
 * Builds the row that edits one vote option and leaves changes to the option to UIVoteInfoWin.
 * setItem() loads the option's text and number; after that the typed text lives only in the input
 * until the window reads it for sending. The window calls showNumber() when it renumbers, and the
 * delete link hands the option's key back to the window.
 */
#include "view/vote/UIVoteInfoItem.h"

#include "common/FramedInput.h"
#include "skins/StyleClass.h"
#include "viewkit/ClickLabel.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"
#include "view/vote/UIVoteInfoWin.h"

#include <QHBoxLayout>
#include <QLineEdit>

QLabel *UIVoteInfoItem::rowLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFixedWidth(80);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StyleClass::set(label, QStringLiteral("lw"));
    return label;
}

UIVoteInfoItem::UIVoteInfoItem(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(35);
    StyleClass::fill(this, QStringLiteral("paleRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 0, 0, 0);
    row->setSpacing(2);
    m_number = rowLabel(this);
    row->addWidget(m_number);
    // The input is 250 wide where the row has room for it and its link, and narrower where the
    // list's scroll bar takes part of the row: the delete link stays whole in every language.
    m_tiVoteOption = FramedInput::make(this, 250, row);
    m_tiVoteOption->setObjectName(QStringLiteral("tiVoteOption"));
    // The row lays out the frame around the input, not the input itself, so the width limits have
    // to be set on the frame.
    QWidget *inputFrame = m_tiVoteOption->parentWidget();
    inputFrame->setMinimumWidth(kLeastInputWidth);
    inputFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->setStretchFactor(inputFrame, 1);
    m_delete = new ClickLabel(QStringLiteral("deleteLink"), this);
    row->addWidget(m_delete);
    row->addStretch(0);
    // m_delete is declared as a plain QLabel, so the cast is needed to reach the clicked signal;
    // it holds because the object was made as a ClickLabel above.
    connect(static_cast<ClickLabel *>(m_delete), &ClickLabel::clicked, this, &UIVoteInfoItem::deleteOptions);
    ViewBinding::onLang(this, [this] {
        m_delete->setText(ViewSupport::text(QStringLiteral("Public_Delete")));
        showNumber();
    });
}

void UIVoteInfoItem::setItem(const std::shared_ptr<VoteOption> &item)
{
    m_item = item;
    // A null item leaves the previous text and number standing.
    if (m_item)
        m_tiVoteOption->setText(m_item->option());
    showNumber();
}

void UIVoteInfoItem::showNumber()
{
    if (m_item)
        m_number->setText(ViewSupport::text(QStringLiteral("UIVoteInfoWin_Options"), {platform::Value(m_item->NO())}));
}

void UIVoteInfoItem::deleteOptions()
{
    if (UIVoteInfoWin *window = UIVoteInfoWin::win(); window && m_item)
        window->removeOptionByRand(m_item->rand());
}
