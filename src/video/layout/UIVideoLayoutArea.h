#pragma once

#include "video/layout/VideoCellArea.h"

// The stage video area of discussion mode: the cells of the room's `roomLayout` ("4", "6" and
// "9" cells, one for any other layout). It registers itself as the model's `uiVideoLayoutArea`.
class UIVideoLayoutArea : public VideoCellArea
{
    Q_OBJECT
public:
    explicit UIVideoLayoutArea(QWidget *parent = nullptr);

    void addVideoUser(const platform::Value &user) { addUser(user); }
    void removeVideoUser(const QString &id) { removeUser(id); }
    void removeAllVideoUser() { removeAllUsers(); }
    bool checkExistVideoUser(const QString &id) const { return checkExistUser(id); }
    int countVideoUsers() const { return countUsers(); }
    platform::Value getVideoUser(const QString &id) const { return getUser(id); }
    UIVideoListItem *getUIVideoListItem(int cell) const { return getListItem(cell); }
    void changeVideoLayout() { changeLayout(); }

protected:
    void resetPickerTicks() override;
};
