#pragma once

#include "common/SingleWindow.h"
#include "model/PickerView.h"
#include "platform/value/Value.h"
#include "viewkit/ToolWindow.h"
#include "view/picker/PickerRows.h"
#include "view/picker/UIPollingItem.h"

#include <QString>

#include <functional>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class UIButton;
class User;

// The presenter's polling set-up: every participant of the room in a row with a box, the period
// in seconds, and the button that starts the polling with the ticked participants or ends the
// running one. It builds the room model's running polling list, least recently shown first; the
// room's polling task takes the participants from that list. It can shrink to a bar at the
// bottom-left corner of the room.
//
// The rows are found by the participant's id, as the pickers' are. Every change to a participant (polling time, bans, name)
// goes through the window into its list, the running polling list and the row at once.
class UIPollingWin : public ToolWindow, public SingleWindow<UIPollingWin>, public PickerView
{
    Q_OBJECT
public:
    static UIPollingWin *show(QWidget *parent = nullptr);
    // Hides the window and drops its rows; the running polling list stays.
    static void close();
    using SingleWindow<UIPollingWin>::win;
    using SingleWindow<UIPollingWin>::isShown;

    static constexpr int kWinW = 285;
    static constexpr int kWinH = 300;
    // Periods in whole seconds: at least 10, and no longer than the event's 32-bit field holds.
    static constexpr int kMinPollingLength = 10;
    static constexpr qint64 kMaxPollingLength = 2147483647;

    // The window's own list from the room's participants, then one row each in that order.
    void getUserList();
    void addListItems();
    void startPolling();
    void endPolling();
    // The running polling list again from the ticked rows, participants held by hand left out;
    // during a run, candidates out of the room keep their entries.
    void getTmpPollingList();
    void selectAll();
    void deselectAll();
    // Each row ticked exactly when its participant is in the running polling list.
    void resetSelect() override;

    // A row for who enters (ticked when she is a candidate coming back), none for who leaves;
    // a leaver keeps her place in the running list.
    void addUser(const platform::Value &user);
    void removeUser(const QString &userID);
    void renameUser(const QString &userID, const QString &name);
    void changeSelect(const QString &userID, bool selected);
    void changePollingTime(const QString &userID, const QString &pollingTime);
    void showPollingTime(const QString &userID, const QString &pollingTime) override { changePollingTime(userID, pollingTime); }
    void changeLimitMessageFlag(const QString &userID, double flag);
    void changeLimitAudioFlag(const QString &userID, double flag);
    void changeLimitVideoFlag(const QString &userID, double flag);
    void changeAllLimitMessageFlag(double flag);
    void changeAllLimitAudioFlag(double flag);
    void changeAllLimitVideoFlag(double flag);

    // Whether the room runs a video polling (the start button ends it then).
    static bool pollingRuns();
    // The period typed, or -1 when it is missing or out of range (after telling the user why).
    int checkedPollingLength();

    QList<UIPollingItem *> rows() const { return m_rows.inOrder(); }
    UIPollingItem *rowOf(const QString &userID) const { return m_rows.rowOf(userID); }
    // What a participant's row shows, for the notification handlers' tests.
    struct Row {
        QString pollingTime;
        double limitMessageFlag = 0;
    };
    Row row(const QString &userID) const;
    QLineEdit *tiLen() const { return m_tiLen; }
    UIButton *startButton() const { return m_start; }
    UIButton *selectAllButton() const { return m_selectAll; }
    UIButton *deselectAllButton() const { return m_deselectAll; }
    QScrollArea *tileScroller() const { return m_tileScroller; }

private:
    friend class SingleWindow<UIPollingWin>;
    explicit UIPollingWin(QWidget *parent);
    void closeBoxClicked() override { close(); }
    // Writes `change` into the participant's entry of the window's list and shows it in the
    // first row of that participant.
    void showUser(const QString &userID, const std::function<void(User &)> &change);
    // As `showUser`, and into her entry of the running polling list too.
    void changeUser(const QString &userID, const std::function<void(User &)> &change);
    void changeAllUsers(const std::function<void(User &)> &change);
    // A row for the participant at the end, unless he has one.
    void addRow(const platform::Value &user);
    void followRoom();

    QWidget *m_body;
    QScrollArea *m_tileScroller;
    QWidget *m_userWinTile;
    QVBoxLayout *m_tileColumn;
    PickerRows<UIPollingItem> m_rows;
    QLineEdit *m_tiLen;
    UIButton *m_start;
    UIButton *m_selectAll;
    UIButton *m_deselectAll;
};
