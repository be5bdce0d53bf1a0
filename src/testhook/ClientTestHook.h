#pragma once

#include <QJsonObject>
#include <QObject>

class PlaybackWatch;
class QLocalServer;
class QLocalSocket;

// A local socket through which the end-to-end tests watch and drive a running client: what the
// room shows (user list, chat lines), typing into the chat, grabs of the window or of one of
// its views. Compiled only into development builds (CMake option CLASSROOM_TEST_HOOK, which
// the release preset leaves off) and opened only when CLASSROOM_TEST_HOOK names the socket.
//
// One JSON object per line each way; every request gets exactly one answer:
//   {"op":"state"}                       -> {"view":"UIRoom","inRoom":b,"account":"…","users":[…],"chat":[{"sender","text"}…],
//                                            "userRoles":[{"account",…,"mark" (absent: the list has no row of hers)}…],
//                                            "notices":["the chat's system lines"…],"noticeNumbers":[N…],
//                                            "cells":[account…],"cellVideo":[{"live":b,"pictures":N,"sinceLastPictureMs":N,"stream","level":N}…],
//                                            "panels":[{"account","live":b,"pictures":N,"sinceLastPictureMs":N,"stream"}…],
//                                            "publishing":"the own stream's name",
//                                            "rings":[{"url","sounded","finished","error"}…],
//                                            "boards":{"tabs":[{"tab","page","strokes":N}…],"shown","current"},
//                                            "focus":"the widget that has the keyboard",
//                                            "pending":N (calls and records sent, not yet answered)}
//   {"op":"frame"}                       -> the screens, the shown pop-ups, menus and tool windows, the
//                                           shown view's controls and the message box (FrameState.h)
//   {"op":"type","text":"…"}             -> types into the chat input, then Return
//   {"op":"type","widget":"ClassName","index":N,"child":"a/b","text":"…","enter":b,"paste":b}
//                                        -> clicks into that input, types the text key by key (or
//                                           pastes it whole), then Return when asked
//   {"op":"grab","path":"…","widget":"ClassName","index":N}
//                                        -> saves a PNG of the window (or of the N-th visible
//                                           widget of that class) -> {"ok":b,"width":w,"height":h}
//   {"op":"closeWindow"}                 -> the window manager's close box on the shown main window
//   {"op":"click"|"secondaryClick"|"hover","widget":"ClassName","index":N,"child":"a/b"}
//                                        -> the pointer moves to the middle of that widget's shown
//                                           part and (but for hover) presses and lets go there
//   {"op":"drag","widget":…,"index":N,"child":…,"dx":N,"dy":N,"steps":N}
//                                        -> presses on the middle of that widget's shown part, moves
//                                           by (dx, dy) in steps with the button held, lets go there
//   {"op":"wheel","widget":…,"index":N,"child":…,"notches":N}
//                                        -> the pointer moves to the middle of that widget's shown
//                                           part and the wheel turns N notches there (positive:
//                                           towards the user, what lies below comes into view)
//   {"op":"wheel","widget":…,"index":N,"child":…,"towards":true}
//                                        -> one notch over the list that has scrolled that widget
//                                           out of view, towards it
//   {"op":"text","widget":…,"index":N,"child":…} -> {"ok":b,"text":"…","checked":b} of a shown widget
//   {"op":"watchPlayback"}               -> follows the shown views of the participants' streams from now
//   {"op":"playback"}                    -> {"ok":true,"views":[…]} since then (see PlaybackWatch)
// A child path "a/b" names b inside a (a shown one where several have that name). Clicks, hovers,
// the wheel and typing act only as a user's pointer and keyboard can (see UserInput): on a widget that is
// shown and enabled with all its ancestors, inside its window, and the one its window finds under
// the point pressed. Otherwise nothing happens and the answer says which rule failed:
//   {"ok":false,"refused":"hidden (vmBox)" | "disabled (…)" | "outside window" | "covered by …" | …,
//    "reason":"hidden" | "disabled" | "outside" | "covered" | … (the rule alone, PointerTarget::ruleOf;
//    absent for a refusal of an action's own)}
class ClientTestHook : public QObject
{
    Q_OBJECT
public:
    explicit ClientTestHook(QObject *parent = nullptr);

    // Opens the socket the environment names; false (and nothing listening) without one.
    bool listenFromEnvironment();

private:
    void onConnection();
    QJsonObject answer(const QJsonObject &request);

    QLocalServer *m_server;
    PlaybackWatch *m_playback;
};
