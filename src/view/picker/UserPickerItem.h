#pragma once

#include "model/QvliveModelTypes.h"

#include <QWidget>

class UserHead;
class QCheckBox;
class QLabel;
class ToolTipHost;
class UserPickerWin;
struct PickerSide;

// One participant in a video picker: head picture, assistant's badge, name (with the
// participant's card as its tip), and the box that stands for the participant's video in a cell
// of the picker's area. A click on the box asks the room model at once to put the video into a
// cell or take it out; a box set from outside asks nothing. During the polling rotation a label
// says so: on the wall it takes the box's place, on the stage it stands beside the box.
class UserPickerItem : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 180;
    static constexpr int kHeight = 35;

    UserPickerItem(const PickerSide &side, UserPickerWin *window, QWidget *parent = nullptr);

    // The participant shown; the row shows what its record says and follows its changes.
    void setUser(const qvlive::UserPtr &user);
    const qvlive::UserPtr &user() const { return m_user; }
    // Whether the participant takes part in the polling rotation (a polling time that is
    // neither empty nor "0").
    bool inRotation() const;

    QCheckBox *cbID() const { return m_cbID; }
    QLabel *account() const { return m_account; }
    QLabel *pvLabel() const { return m_pvLabel; }
    UserHead *imgHead() const { return m_head; }

    // The box's click: take the participant out, refuse, or ask the model to put him in.
    void selectMe();

private:
    void refresh();
    void refuse(const QString &text, int seconds);

    const PickerSide &m_side;
    UserPickerWin *m_window;
    qvlive::UserPtr m_user;
    QMetaObject::Connection m_userConnection;
    QWidget *m_boxUser;
    UserHead *m_head;
    QLabel *m_account;
    ToolTipHost *m_accountTip = nullptr;
    QLabel *m_pvLabel;
    QCheckBox *m_cbID;
};
