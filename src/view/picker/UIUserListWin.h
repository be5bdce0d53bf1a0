#pragma once

#include "common/SingleWindow.h"
#include "view/picker/UserPickerWin.h"

// The stage picker: one window, opened and closed through the class-level operations; its
// rows tick the users the stage area shows.
class UIUserListWin : public UserPickerWin, public SingleWindow<UIUserListWin>
{
    Q_OBJECT
public:
    static UIUserListWin *show(QWidget *parent = nullptr) { return open(parent); }
    using SingleWindow<UIUserListWin>::close;
    using SingleWindow<UIUserListWin>::win;

protected:
    bool isShownInArea(const QString &id) const override;

private:
    friend class SingleWindow<UIUserListWin>;
    // Registers itself on the model.
    explicit UIUserListWin(QWidget *parent);
};
