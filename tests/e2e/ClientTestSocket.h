#pragma once

#include "HookAnswer.h"

#include <QImage>
#include <QJsonObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QLocalSocket;

// The test socket of a running classroom client (a development build started with
// CLASSROOM_TEST_HOOK naming the socket): what the client shows, grabs, and a user's pointer and
// keyboard on it. Requests block for at most their time-out; `waitFor` polls, never sleeps.
class ClientTestSocket
{
public:
    explicit ClientTestSocket(const QString &path);
    virtual ~ClientTestSocket();
    ClientTestSocket(const ClientTestSocket &) = delete;
    ClientTestSocket &operator=(const ClientTestSocket &) = delete;

    // The client's state: "inRoom" (connected, with the room's data), "view" (the root view on
    // screen: "UILogin", "UIRoom", "UIRoomPassword", "UIConnectError"), "account", "roomMode" (-1 without a room), "users" (accounts
    // in the user list's order), "userRoles" (each entry's "account", "userType" and
    // "roomAdmin"), "presenter" (the account the presenter area shows, empty for none), "chat" (lines with "sender", "text" and "fits": whether the text stays inside the line), "room" (roomMode,
    // pollingFlag, pollingLength, lock), "cells" (the account each cell of the stage, or of the
    // wall in wall mode, shows; empty for an empty cell), "focus" (the name of the widget that has
    // the keyboard), "window" (the main window's x, y, width, height, minWidth, minHeight, the
    // name of its screen, and whether it is "visible", "maximized" and "active", also while
    // hidden), "tray" (whether the client sees a system tray), "player" (the room's shared file as
    // the client holds it, "fileId" and "fileName", and the shared player's engine: "open" while
    // it holds a file, "state" as it last reported it, "time" and "duration" in seconds),
    // "boards" (each whiteboard tab's page and strokes, the tab shown and the room's current one),
    // "chatRules" (the own and the room-wide chat ban, what the chat input holds), "publishWaits"
    // (the own publishing still has a wait before it), "pending" (how many calls and records the
    // client sent the media server and has had no answer to yet); empty when it does not answer.
    QJsonObject state(int timeoutMs = 5000);
    // Polls the state until `done` holds, for at most `timeoutMs` (less when the client ends).
    bool waitFor(const std::function<bool(const QJsonObject &)> &done, int timeoutMs = 30000);
    // Until the client is in the room and shows it.
    bool waitInRoom(int timeoutMs = 60000);

    QStringList users();
    QStringList chatTexts();
    // Clicks into the chat input, types `text` key by key and presses Return.
    HookAnswer typeChat(const QString &text);
    // A picture of the main window, or of the `index`-th visible widget of that class.
    QImage grab(const QString &widgetClass = QString(), int index = 0);
    // What a user's hand does to the `index`-th shown widget of that class, or to its child of
    // that object name ("a/b": b inside a): the pointer moves to the middle of its shown part
    // and presses there (left, or right for the context menu), or only moves there. The client
    // refuses, and the answer says why, where no user could: a hidden, disabled, clipped or
    // covered widget.
    HookAnswer click(const QString &widgetClass, int index = 0, const QString &childName = QString());
    HookAnswer secondaryClick(const QString &widgetClass, int index = 0, const QString &childName = QString());
    HookAnswer hover(const QString &widgetClass, int index = 0, const QString &childName = QString());
    // Presses on the middle of that widget's shown part, moves by (dx, dy) in `steps` with the
    // button held and lets go there, as a hand drags.
    HookAnswer drag(const QString &widgetClass, int index, const QString &childName, int dx, int dy, int steps = 10);
    // The pointer moves to the middle of that widget's shown part and the wheel turns `notches`
    // notches there (positive: towards the user, what lies below comes into view).
    HookAnswer wheel(const QString &widgetClass, int index, const QString &childName, int notches);
    // One notch of the wheel over the list that has scrolled that widget out of view, towards it.
    HookAnswer wheelTowards(const QString &widgetClass, int index, const QString &childName);
    // Whether the `index`-th widget of that class (or its child of that name) is shown.
    bool shows(const QString &widgetClass, const QString &childName = QString(), int index = 0);
    // Repeats `action` (a click, say) until the client takes it, as a user waits for a menu that
    // is still opening, a window not yet laid out or a notice that closes itself, for at most
    // `timeoutMs`; the last refusal otherwise.
    HookAnswer onceReachable(const std::function<HookAnswer()> &action, int timeoutMs = 30000);
    // The same for a click; a widget that a list has scrolled out of view is brought into it
    // with the wheel over the list, a notch at a time, as a user scrolls to a row.
    HookAnswer clickOnceReachable(const QString &widgetClass, int index = 0, const QString &childName = QString(),
                                  int timeoutMs = 30000);
    // Clicks into that input and types `text` key by key, then Return when asked.
    HookAnswer typeInto(const QString &widgetClass, const QString &childName, const QString &text, int index = 0,
                        bool pressReturn = false);
    // Clicks the main window's close box (the window manager's close request).
    HookAnswer closeWindow();
    // Presses one key ("Return", "Backspace", "Escape", "Tab", "Space", a letter; with Ctrl when asked) where the keyboard
    // is, without a click first.
    HookAnswer press(const QString &key, bool ctrl = false);
    // Clicks into that input and pastes `text` at once (Ctrl+V), then Return when asked.
    HookAnswer paste(const QString &widgetClass, const QString &childName, const QString &text, int index = 0,
                     bool pressReturn = false);
    // What the `index`-th such widget (or its child of that name) shows: a label's, an input's or
    // a button's text; null when no such widget is shown.
    QString text(const QString &widgetClass, const QString &childName = QString(), int index = 0);
    // Where the `index`-th such shown widget (or its child of that name) lies on the desktop;
    // none when no such widget is shown.
    std::optional<QRect> geometry(const QString &widgetClass, const QString &childName = QString(), int index = 0);
    // The mark of that check box (or its child of that name); none when no such checkable
    // widget is shown.
    std::optional<bool> checked(const QString &widgetClass, const QString &childName = QString());

    // A raw request; empty when there is no answer within `timeoutMs`.
    QJsonObject request(const QJsonObject &request, int timeoutMs = 5000);

    // Whether the client may still answer (a process that ended will not).
    virtual bool running() const { return true; }

protected:
    QString socketPath() const { return m_path; }
    void disconnect();

private:
    HookAnswer act(const QJsonObject &request);
    HookAnswer pointer(const char *op, const QString &widgetClass, int index, const QString &childName);
    static QJsonObject typeRequest(const QString &widgetClass, const QString &childName, const QString &text, int index,
                                   bool pressReturn);

    QString m_path;
    QLocalSocket *m_socket = nullptr;
    int m_grabs = 0;
};
