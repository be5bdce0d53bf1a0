#pragma once

#include "common/SingleWindow.h"
#include "viewkit/ToolWindow.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <optional>

class PanelBindings;
class QCheckBox;
class QLineEdit;
class QVHSlider;
class SpeedTestUtil;

namespace platform::device {
class Timer;
}

// The room settings window of the people who run a class: listening and its time, the room
// password, the buffer time, the room-wide bans and chat rules, the locks, the player, call,
// screen-share, handwriting, monitoring and synchronisation switches, and this device's own
// preferences. Room switches leave as classroom events or web requests and the boxes follow
// the room record when the server's echo changes it; every text, mark, enabled state and
// visibility is one binding of the window's table. One instance, opened from the right-hand
// panel's room-settings buttons.
class UIManageRoomWin : public ToolWindow, public SingleWindow<UIManageRoomWin>
{
    Q_OBJECT
public:
    static UIManageRoomWin *show(QWidget *parent = nullptr);
    using SingleWindow<UIManageRoomWin>::close;
    using SingleWindow<UIManageRoomWin>::win;
    using SingleWindow<UIManageRoomWin>::isShown;

    // A room switch's new value: 1 when it is 0, else 0 (so 1, 2 and NaN turn it off).
    static double toggled(double value);
    // The listening time a text of digits stands for; empty text is 0; none above the signed
    // 32-bit range.
    static std::optional<int> listenTimeOf(const QString &text);
    // The buffer slider counts tenths of a second: 25 reads "2.5".
    static QString setHSliderFormatFunction(double value);

    // ---- operations of the controls
    void setListen();
    void setListenTime();
    // Fetches the room's password for the field (a manager's, in a room that has one to manage).
    void getRoomPassword();
    // Stores the field's text as the room's password; an empty field asks before it removes it.
    void setRoomPassword();
    void btHSliderRelease(int value);
    void setForbidPrivateChat();
    void setApprovalChatFlag();
    void setOnlyToAdminChatFlag();
    void setLock();
    void sysLock();
    void setDibbling();
    void setCall();
    void setControlVideo(const QString &type);
    void setMonitor();
    void setSystemInfoFlag();
    void setMessageRemindingFlag();
    void setScreenShotHideFlag();
    void setTurnoverFlag();
    void setEnterSoundFlag();
    void setDissolve();
    void getAutomaticLogin();
    void speedTest();

    // ---- children, by the names of their check boxes ("cbSysLock", "UIManageRoomWin_Lock", ...)
    QCheckBox *checkBox(const QString &name) const { return m_boxes.value(name); }
    QWidget *cell(const QString &name) const { return m_cells.value(name); }
    // "L", "B", "R1" ... "R8"; the password cell is "passwordCell".
    QWidget *row(const QString &name) const { return m_rows.value(name); }
    QStringList boxNames() const;
    QLineEdit *tiListenTime() const { return m_tiListenTime; }
    QLineEdit *tiRoomPassword() const { return m_tiRoomPassword; }
    QWidget *confirmButton() const { return m_confirm; }
    QVHSlider *btHSlider() const { return m_btHSlider; }
    PanelBindings *bindings() const { return m_bindings; }

    // The dissolve confirmation; when unset, the dissolve message window.
    static inline std::function<void()> confirmDissolve;

    // How long a flipped room switch waits for the server's echo before it shows the room's
    // value again.
    static constexpr int kEchoTimeoutMs = 10000;
    static constexpr int kWidth = 600;
    // A check-box cell: 33 % of what the frame (1 each side) and the padding (10 each side) leave.
    static constexpr int kCellWidth = int((kWidth - 2 - 20) * 0.33);
    // The longest listening time, in digits.
    static constexpr int kListenTimeDigits = 10;

private:
    friend class SingleWindow<UIManageRoomWin>;
    explicit UIManageRoomWin(QWidget *parent);
    void closeBoxClicked() override { close(); }
    bool eventFilter(QObject *watched, QEvent *event) override;
    void build();
    void bindModel();
    QWidget *addRow(const QString &name, int height, int gap);
    // The box shows the room's value again once no echo came in time; `silent` skips the message
    // (a dissolve the user may still be confirming).
    void awaitEcho(QCheckBox *box, bool silent = false);
    void showRoomValue(QCheckBox *box);
    void dropPending(QCheckBox *box);
    // Sends a room switch while there is a room.
    void dispatchSwitch(const std::function<void()> &send);
    // The call and player switches: stored on the web application first when the user's rights
    // are kept there.
    void editRoomSwitch(QCheckBox *box, const QString &editType, double value, const std::function<void()> &send);
    void flipDeviceFlag(const char *name);
    void resetLines();

    PanelBindings *m_bindings;
    QHash<QString, QCheckBox *> m_boxes;
    QHash<QString, QWidget *> m_cells;
    QHash<QString, QWidget *> m_rows;
    QHash<QCheckBox *, QPointer<platform::device::Timer>> m_pending;
    QLineEdit *m_tiListenTime = nullptr;
    QLineEdit *m_tiRoomPassword = nullptr;
    QWidget *m_confirm = nullptr;
    QVHSlider *m_btHSlider = nullptr;
    QPointer<SpeedTestUtil> m_speedTestUtil;
};
