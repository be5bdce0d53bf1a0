#pragma once

#include <QHash>
#include <QLayoutItem>
#include <QList>
#include <QString>
#include <QVBoxLayout>

// The participant rows of a picker or of the polling window: one row per participant, found by
// the participant's id and named after it, in display order in the window's column (before the
// column's closing stretch, when it has one).
template <typename Row>
class PickerRows
{
public:
    // The column the rows stand in, and the prefix of their names; set once, before any row.
    void setColumn(QVBoxLayout *column, const QString &namePrefix)
    {
        m_column = column;
        m_prefix = namePrefix;
    }

    Row *rowOf(const QString &userID) const { return m_rows.value(userID); }
    bool contains(const QString &userID) const { return m_rows.contains(userID); }
    // Takes `row` in at the end as the participant's row; a participant who has one already keeps
    // it and `row` is deleted. Returns the participant's row.
    Row *add(const QString &userID, Row *row)
    {
        if (Row *kept = m_rows.value(userID)) {
            delete row;
            return kept;
        }
        row->setObjectName(m_prefix + userID);
        const int count = m_column->count();
        const bool closed = count > 0 && m_column->itemAt(count - 1)->spacerItem();
        m_column->insertWidget(closed ? count - 1 : count, row);
        row->show();        // at once, also in a window on screen
        m_rows.insert(userID, row);
        return row;
    }
    void remove(const QString &userID) { delete m_rows.take(userID); }
    void clear()
    {
        for (Row *row : std::as_const(m_rows))
            delete row;
        m_rows.clear();
    }
    // The ids of every row, in no particular order.
    QList<QString> ids() const { return m_rows.keys(); }
    // The rows in display order.
    QList<Row *> inOrder() const
    {
        QList<Row *> out;
        for (int i = 0; i < m_column->count(); ++i)
            if (auto *row = qobject_cast<Row *>(m_column->itemAt(i)->widget()))
                out << row;
        return out;
    }

private:
    QVBoxLayout *m_column = nullptr;
    QString m_prefix;
    QHash<QString, Row *> m_rows;
};
