#pragma once

#include <QPointer>
#include <QWidget>

// The single instance of a pop-up window class: made on its first opening, then shown and
// hidden through the class-level operations. A window class derives from it with itself as W
// and befriends it, so that only the opening makes an instance.
template <typename W>
class SingleWindow
{
public:
    static W *win() { return s_win.data(); }
    // Hides the window when it exists.
    static void close()
    {
        if (s_win)
            s_win->setVisible(false);
    }
    // Whether the window exists and is shown.
    static bool isShown() { return s_win && !s_win->isHidden(); }

protected:
    // The instance, made on `parent` the first time, shown.
    static W *open(QWidget *parent = nullptr)
    {
        if (!s_win) {
            s_win = new W(parent);
            // A window that settles itself over its parent once (joins the pop-up layer, takes
            // its first place) does it here, after it is fully made.
            if constexpr (requires(W *w, QWidget *p) { w->madeOver(p); })
                s_win->madeOver(parent);
        }
        s_win->setVisible(true);
        return s_win;
    }

private:
    static inline QPointer<W> s_win;
};
