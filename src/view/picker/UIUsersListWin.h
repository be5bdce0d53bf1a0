#pragma once

#include "common/SingleWindow.h"
#include "view/picker/UserPickerWin.h"

// The video-wall picker: one window, opened and closed through the class-level operations; its
// rows tick the users the video-wall area shows.
class UIUsersListWin : public UserPickerWin, public SingleWindow<UIUsersListWin>
{
    Q_OBJECT
public:
    static UIUsersListWin *show(QWidget *parent = nullptr) { return open(parent); }
    using SingleWindow<UIUsersListWin>::close;
    using SingleWindow<UIUsersListWin>::win;

protected:
    bool isShownInArea(const QString &id) const override;

private:
    friend class SingleWindow<UIUsersListWin>;
    // Registers itself on the model.
    explicit UIUsersListWin(QWidget *parent);
};
