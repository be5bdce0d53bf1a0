#pragma once

#include "model/PickerView.h"
#include "model/QvliveModelTypes.h"
#include "viewkit/ToolWindow.h"
#include "view/picker/PickerRows.h"
#include "view/picker/UserPickerItem.h"

#include <QList>
#include <QString>

class QLabel;
class QScrollArea;
class QVBoxLayout;
struct PickerSide;

// A video picker: every participant of the room in a row with a box that stands for his video
// in a cell of the stage or the wall (the side). Rows act on their own click; the window derives
// their ticks from the cells when it is filled and keeps them in step with the server's answers
// while it is shown (a hidden picker is filled again when it is next shown). While shown it also
// follows the room's participant list: arrivals get a row, leavers lose theirs. Rows are found by
// the participant's id.
class UserPickerWin : public ToolWindow, public PickerView
{
    Q_OBJECT
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 235;

    const PickerSide &side() const { return m_side; }

    // Rebuilds the rows from the room's participant list and derives their ticks.
    void addListItems();
    // Every tick again from the cells: ticked when a cell shows the participant and his video is
    // held there (polling time "0"); a participant the polling rotation shows is not ticked.
    // Nothing changes while the model has no area of this side.
    void resetSelect() override;
    // The same for one participant's row.
    void resetRow(const QString &userID);
    // Whether more rows are ticked than the side's cells hold.
    bool judgeOverMaxVideos() const;

    // The participant's row takes the polling time, then its tick ("0" always ticks).
    void changeSelectAndPollingTime(const QString &userID, bool selected, const QString &pollingTime);
    void changePollingTime(const QString &userID, const QString &pollingTime);
    void changeSelect(const QString &userID, bool selected);
    void renameUser(const QString &userID, const QString &name);
    // A row for a participant who has none yet, at the end.
    void addUser(const qvlive::UserPtr &user);
    void removeUser(const QString &userID);
    // The rows leave (the window hides).
    void clearRows();

    void showPollingTime(const QString &userID, const QString &pollingTime) override
    {
        changeSelectAndPollingTime(userID, false, pollingTime);
    }

    // The participant's row, or null.
    UserPickerItem *rowOf(const QString &userID) const { return m_rows.rowOf(userID); }
    // The rows in display order.
    QList<UserPickerItem *> rows() const { return m_rows.inOrder(); }
    QLabel *layoutLabel() const { return m_layoutLabel; }
    QScrollArea *listArea() const { return m_listArea; }

protected:
    UserPickerWin(const PickerSide &side, QWidget *parent);
    // Made, filled from the room and brought to the front: what the class-level show does.
    void fill();

private:
    const PickerSide &m_side;
    QLabel *m_layoutLabel;
    QScrollArea *m_listArea;
    QWidget *m_tile;
    QVBoxLayout *m_tileLayout;
    PickerRows<UserPickerItem> m_rows;
};
