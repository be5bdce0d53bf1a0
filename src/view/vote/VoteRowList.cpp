/*
 * Stacks option rows above a stretch in a scroll area and resets its fixed height after a row is
 * added or removed.
 */
#include "view/vote/VoteRowList.h"

#include <QVBoxLayout>

VoteRowList::VoteRowList(int rowHeight, int minHeight, int maxHeight, QWidget *parent)
    : QScrollArea(parent), m_rowHeight(rowHeight), m_minHeight(minHeight), m_maxHeight(maxHeight)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    auto *tile = new QWidget(this);
    m_column = new QVBoxLayout(tile);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addStretch(1);
    setWidget(tile);
    fit();
}

QList<QWidget *> VoteRowList::rowWidgets() const
{
    QList<QWidget *> out;
    for (int i = 0; i < m_column->count(); ++i)
        if (QWidget *row = m_column->itemAt(i)->widget())
            out << row;
    return out;
}

void VoteRowList::append(QWidget *row)
{
    row->setParent(tile());
    // Inserted before the last item, the stretch, which keeps the rows at the top.
    m_column->insertWidget(m_column->count() - 1, row);
    row->setVisible(true);
    fit();
}

void VoteRowList::removeRow(QWidget *row)
{
    m_column->removeWidget(row);
    row->setParent(nullptr);
    row->deleteLater();
    fit();
}

void VoteRowList::clearRows()
{
    // rowWidgets() returns a list of its own, so removing rows does not disturb the loop.
    for (QWidget *row : rowWidgets())
        removeRow(row);
}

void VoteRowList::fit()
{
    // With 35 a row between 120 and 250, two rows give 120, five 175 and ten 250.
    setFixedHeight(std::clamp(int(rowWidgets().size()) * m_rowHeight, m_minHeight, m_maxHeight));
}
