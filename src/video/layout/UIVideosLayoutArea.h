#pragma once

#include "video/layout/VideoLayoutArea.h"

// The video-wall area of wall mode: the wall layout of the room's `videosLayout` ("2", "4",
// "6", "8", "9", "12", "15", "16" and "25" cells, one for any other value). It registers
// itself as the model's `uiVideosLayoutArea`.
class UIVideosLayoutArea : public VideoLayoutArea
{
    Q_OBJECT
public:
    explicit UIVideosLayoutArea(QWidget *parent = nullptr);

    void changeVideosLayout() { changeLayout(); }
    void addVideosUser(const platform::Value &user) { addUser(user); }
    void addVideosUser(const qvlive::UserPtr &user) { addUser(user); }
    void removeVideosUser(const QString &userID) { removeUser(userID); }
    void removeAllVideosUser() { removeAllUsers(); }
    UIVideoListItem *getUIVideosListItem(int number) const;
    qvlive::UserPtr getVideosUser(const QString &userID) const { return shownVideoUser(userID); }
    bool checkExistVideosUser(const QString &userID) const { return showsVideoUser(userID); }
    int countVideosUsers() const { return shownVideoCount(); }
};
