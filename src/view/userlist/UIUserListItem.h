#pragma once

#include "platform/value/Value.h"

#include <QWidget>

#include <memory>

class QLabel;
class QStackedWidget;
class ToolTipHost;
class User;
class UserHead;

// One participant in the user list: head picture (with a wrench for assistants with management
// rights), name with the participant's details as its tip, and one state icon by room mode (the
// speaker or the raised hand while teaching, the stage in discussion, the wall on the video
// wall). The icon is the row's action: a viewer with management rights gives or takes the
// microphone, and takes participants (a participant himself) off the stage or the wall.
class UIUserListItem : public QWidget
{
    Q_OBJECT
public:
    explicit UIUserListItem(QWidget *parent = nullptr);

    // The list hands the row an entry; the row keeps its own copy.
    void setData(const platform::Value &entry);
    const std::shared_ptr<User> &user() const { return m_user; }

    enum Page { SpeakerPage = 0, HandPage = 1, StagePage = 2, WallPage = 3 };
    QWidget *boxUser() const { return m_boxUser; }
    QWidget *imgHead() const;
    QLabel *headPicture() const;
    QLabel *adminBadge() const;
    QLabel *account() const { return m_account; }
    QStackedWidget *videoStack() const { return m_videoStack; }
    QLabel *icon(Page page) const;
    // The registry name of the picture the head shows (a default picture), empty for a loaded one.
    QString headPictureName() const;
    ToolTipHost *accountTip() const { return m_accountTip; }

    // A click on the state icon of that page.
    void clickIcon(Page page);

private:
    void refresh();

    std::shared_ptr<User> m_user;
    QWidget *m_boxUser;
    UserHead *m_imgHead;
    QLabel *m_account;
    QStackedWidget *m_videoStack;
    QLabel *m_icons[4];
    ToolTipHost *m_accountTip = nullptr;
};
