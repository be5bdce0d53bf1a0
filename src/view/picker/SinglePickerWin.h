#pragma once

#include "common/SingleWindow.h"
#include "view/picker/UserPickerWin.h"

// The class-level opening and closing of a picker window class W (one instance each): opening
// makes it over the parent the first time and fills it from the room; closing hides it and lets
// its rows go.
template <typename W>
class SinglePickerWin : public UserPickerWin, public SingleWindow<W>
{
public:
    static W *show(QWidget *parent = nullptr)
    {
        W *window = SingleWindow<W>::open(parent);
        window->fill();
        return window;
    }
    static void close()
    {
        if (W *window = SingleWindow<W>::win())
            window->clearRows();
        SingleWindow<W>::close();
    }
    using SingleWindow<W>::win;
    using SingleWindow<W>::isShown;

protected:
    using UserPickerWin::UserPickerWin;
    void closeBoxClicked() override { close(); }
};
