#pragma once

#include <QScrollArea>

#include <algorithm>

class QVBoxLayout;

// The column of option rows in the vote windows: rows stacked top to bottom with no gap, as
// tall as they are between a least and a greatest height, scrolling past the greatest.
class VoteRowList : public QScrollArea
{
    Q_OBJECT
public:
    VoteRowList(int rowHeight, int minHeight, int maxHeight, QWidget *parent);

    // The widget that holds the rows (the scrolled one).
    QWidget *tile() const { return widget(); }
    // Adds a row at the bottom, shown at once so the window is measured with it.
    void append(QWidget *row);
    // Takes a row out and deletes it once control is back in the event loop (a row may ask for
    // its own removal).
    void removeRow(QWidget *row);
    void clearRows();

    template <typename Row>
    QList<Row *> rows() const
    {
        QList<Row *> out;
        for (QWidget *row : rowWidgets())
            if (auto *typed = qobject_cast<Row *>(row))
                out << typed;
        return out;
    }

private:
    QList<QWidget *> rowWidgets() const;
    void fit();

    int m_rowHeight;
    int m_minHeight;
    int m_maxHeight;
    QVBoxLayout *m_column;
};
