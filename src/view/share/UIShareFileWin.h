#pragma once

#include <QPointer>
#include <QWidget>

// The shared-file window: one instance, opened and closed through the class-level operations.
// This first form only opens and closes; its list and actions come with the sharing views.
class UIShareFileWin : public QWidget
{
    Q_OBJECT
public:
    static UIShareFileWin *show(QWidget *parent = nullptr);
    // Closes the window when it is open.
    static void close();
    static UIShareFileWin *win() { return s_win.data(); }

private:
    explicit UIShareFileWin(QWidget *parent);
    static inline QPointer<UIShareFileWin> s_win;
};
