#pragma once

#include "video/layout/VideoCellArea.h"

// The video-wall area of wall mode: the cells of the room's `videosLayout` ("2", "4", "6",
// "8", "9", "12", "15", "16" and "25" cells, one for any other layout). It registers itself as
// the model's `uiVideosLayoutArea`.
class UIVideosLayoutArea : public VideoCellArea
{
    Q_OBJECT
public:
    explicit UIVideosLayoutArea(QWidget *parent = nullptr);

    void addVideosUser(const platform::Value &user) { addUser(user); }
    void removeVideosUser(const QString &id) { removeUser(id); }
    void removeAllVideosUser() { removeAllUsers(); }
    bool checkExistVideosUser(const QString &id) const { return checkExistUser(id); }
    int countVideosUsers() const { return countUsers(); }
    platform::Value getVideosUser(const QString &id) const { return getUser(id); }
    UIVideoListItem *getUIVideosListItem(int cell) const { return getListItem(cell); }
    void changeVideosLayout() { changeLayout(); }

protected:
    void resetPickerTicks() override;
};
