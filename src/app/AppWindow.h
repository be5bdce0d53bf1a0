#pragma once

#include <QWidget>

#include <functional>

class QScreen;
class UIMain;

// The program's main window (the desktop's native window): it holds the root view, reports its
// closing request, display-state changes, resizes and keys to the application object, and is
// the top-level view the pop-ups are added to.
class AppWindow : public QWidget
{
    Q_OBJECT
public:
    explicit AppWindow(QWidget *parent = nullptr);

    // The smallest window at which every control of the room is whole and in reach: the
    // navigation shows its five entries only where its part is wider than 560 pixels, beside
    // the 322-pixel right-hand panel. The height holds the whiteboard's tool column above the
    // notice bar, the tallest tool window (the camera picture, 525 high), and four whole lines
    // of chat (19 pixels each) in teaching mode: under the title (35) the presenter's video and
    // its tool buttons (287 + 49), the chat's head (30), the user list's arrow band (17), the
    // four lines, the chat's input row (50) and the notice bar (31).
    static constexpr QSize kSmallestSize{883, 575};
    // The room's size on a screen whose part left to windows is `available`: what the window
    // starts with, a little inside it.
    static QSize startSizeOn(const QRect &available) { return available.size() - QSize(8, 20); }
    // Keeps the window at least kSmallestSize, or the size it starts with where the screen
    // leaves less: a window larger than its screen would put controls out of reach. Moved onto
    // another screen (or its screen's free part changes), the least size follows that screen
    // by the same rule.
    void keepSmallestSize(QSize startSize);
    // Puts the window whole on a screen that is there (WindowLanding), where the screens have
    // changed under it: a maximised window stays maximised and fills that screen's free part.
    void landWhole();

    // True once the user has taken the window out of its maximised state (restored it, or
    // resized it, which a window manager does by restoring it first), until it is maximised
    // again: what the user sized keeps its size and state.
    bool sizedByUser() const { return m_sizedByUser; }

    // The application object decides what a close does; without a handler the window closes.
    void setClosingHandler(std::function<void()> handler) { m_closing = std::move(handler); }
    // Closes for good (the program is ending), without asking the closing handler.
    void closeForExit();
    // Makes `view` (the root view) fill the window. The view's size never limits the window's:
    // the room is laid out for the window's size after each resize, so a window the user or the
    // window manager makes smaller than the room is followed instead of refused.
    void setRootView(QWidget *view);

Q_SIGNALS:
    void displayStateChanged(Qt::WindowStates state);
    void resized(QSize size);
    // A key pressed, once per press: the repeats of a held key are not new presses.
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void followScreen(QScreen *screen);

    std::function<void()> m_closing;
    bool m_keepSmallest = false;
    QMetaObject::Connection m_screenWatch;
    QMetaObject::Connection m_screenAreaWatch;
    bool m_exiting = false;
    bool m_sizedByUser = false;
    // The last key let go and its moment: a press of that key at that moment is a repeat.
    struct {
        int key = 0;
        quint64 timestamp = 0;
    } m_lastRelease;
};
