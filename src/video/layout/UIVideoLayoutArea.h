#pragma once

#include "video/layout/VideoLayoutArea.h"

class VideoLayoutGrid;

// The stage video area of discussion mode: the stage layout of the room's `roomLayout` ("4",
// "6" and "9" cells, one for any other value). It registers itself as the model's
// `uiVideoLayoutArea`.
class UIVideoLayoutArea : public VideoLayoutArea
{
    Q_OBJECT
public:
    explicit UIVideoLayoutArea(QWidget *parent = nullptr);

    void changeVideoLayout() { changeLayout(); }
    void addVideoUser(const platform::Value &user) { addUser(user); }
    void addVideoUser(const qvlive::UserPtr &user) { addUser(user); }
    void removeVideoUser(const QString &userID) { removeUser(userID); }
    void removeAllVideoUser() { removeAllUsers(); }
    UIVideoListItem *getUIVideoListItem(int number) const;
    qvlive::UserPtr getVideoUser(const QString &userID) const { return shownVideoUser(userID); }
    bool checkExistVideoUser(const QString &userID) const { return showsVideoUser(userID); }
    int countVideoUsers() const { return shownVideoCount(); }
};
