#pragma once

#include "platform/value/Value.h"

#include <QString>
#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class ToolTipHost;
class User;
class UserHead;

// One participant in the polling set-up window: head, name, and either the box that puts the
// participant into the polling or, while the participant's video is held by hand, a label that
// says so. The row shows the record the window gives it and keeps only the participant's id as
// its own: the window writes every change to the participant into its list, into the running
// polling list and into the row alike, so the three never disagree.
class UIPollingItem : public QWidget
{
    Q_OBJECT
public:
    explicit UIPollingItem(QWidget *parent = nullptr);

    // Shows `record` (a user-list entry).
    void setUser(const platform::Value &record);
    QString userId() const;
    // The record shown; null before the first setUser.
    const std::shared_ptr<User> &user() const { return m_user; }
    // Whether the record's video is held by hand (polling time "0"): never polled.
    bool fixed() const;

    // The box's click: during a polling run, puts the participant into the running polling list
    // or takes the first entry with its id out; outside a run only the tick changes.
    void selectMe();

    QCheckBox *cbID() const { return m_cbID; }
    QWidget *cbBox() const { return m_cbBox; }
    QLabel *fvLabel() const { return m_fvLabel; }
    QLabel *account() const { return m_account; }
    UserHead *imgHead() const { return m_imgHead; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    // The name's width: the row's less 45 and the shown right-hand part's.
    void placeName();

    std::shared_ptr<User> m_user;
    UserHead *m_imgHead;
    QLabel *m_account;
    ToolTipHost *m_accountTip = nullptr;
    QLabel *m_fvLabel;
    QWidget *m_cbBox;
    QCheckBox *m_cbID;
};
