#pragma once

#include <QString>

class QWidget;

// A user's pointer and keyboard on the client's windows: every move, press and key goes through
// the window system to the window, at the point where a pointer would press the widget, so what
// happens is what a user's hand would make happen (the window picks the widget under the point,
// pointer-enter events show what shows under the pointer, an open pop-up or a modal window takes
// its share). A widget no user could reach is left alone. Each call answers the rule that refused
// it (PointerTarget), empty when done.
class UserInput
{
public:
    // The pointer moves onto the middle of the widget's shown part.
    static QString hover(QWidget *widget);
    // The pointer moves there, and the button goes down and up.
    static QString click(QWidget *widget, bool secondary = false);
    // The button goes down on the middle of the widget's shown part, the pointer moves by
    // (dx, dy) in `steps` even steps with the button held, and the button comes up there.
    static QString drag(QWidget *widget, int dx, int dy, int steps);
    // The pointer moves onto the middle of the widget's shown part and the wheel turns there by
    // `notches` notches: positive towards the user (what lies further down comes into view),
    // negative away. The window hands each notch to the widget under the pointer, and on to the
    // widgets around it while they leave it (a row passes it to its list).
    static QString wheel(QWidget *widget, int notches);
    // A user's way to a row that a list has scrolled out of view: one notch of the wheel over the
    // list that cuts the widget away (the nearest scroll area around it), towards the widget.
    // Refused when no list around the widget hides it, or when the list did not move.
    static QString scrollTowards(QWidget *widget);
    // A click into the widget gives it the keyboard (unless it has it already); the text is typed
    // key by key, then Return when asked.
    static QString type(QWidget *widget, const QString &text, bool pressReturn);
    // As `type`, but the whole text is pasted from the clipboard at once (Ctrl+V).
    static QString paste(QWidget *widget, const QString &text, bool pressReturn);
    // One key ("Return", "Backspace", "Escape", "Tab", "Space", or a letter), with Ctrl when asked, pressed
    // wherever the keyboard is: the active window and its focus, as a user's hand presses it
    // without clicking first.
    static QString press(const QString &key, bool ctrl);
};
