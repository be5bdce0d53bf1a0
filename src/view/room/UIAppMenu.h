#pragma once

#include "common/ResizeWindow.h"

#include <QList>

class QLabel;

// The applications menu under the room view's applications entry: vote, roll call and video
// polling. A row the current user has no right to use shows a grey icon and caption and does
// nothing; the right is tested again at the moment of the press. Hidden by a press outside it and
// after each row action; one instance for the run, kept as the model's `uiAppMenu`.
class UIAppMenu : public ResizeWindow
{
    Q_OBJECT
public:
    enum RowId { Vote, Rollcall, Polling };

    explicit UIAppMenu(QWidget *parent = nullptr);

    void close();
    void showVote();
    void showRollcallWin();
    void showPollingWin();

    // Whether the current user may use the row now.
    static bool isActive(RowId row);
    // The press on a row's click area.
    void clickRow(RowId row);

    int menuHeight() const { return m_menuHeight; }
    QWidget *rowBox(RowId row) const { return m_rows.at(row).box; }
    QWidget *rowClickArea(RowId row) const { return m_rows.at(row).area; }
    QLabel *rowImage(RowId row) const { return m_rows.at(row).image; }
    QLabel *rowLabel(RowId row) const { return m_rows.at(row).label; }
    // Whether the row's icon is drawn grey.
    bool rowGrey(RowId row) const { return m_rows.at(row).grey; }

private:
    struct Row
    {
        QWidget *box = nullptr;
        QWidget *area = nullptr;
        QLabel *image = nullptr;
        QLabel *label = nullptr;
        bool grey = false;
    };
    void refreshRows();

    int m_menuHeight = 40;
    QList<Row> m_rows;
};
