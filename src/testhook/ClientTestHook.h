#pragma once

#include <QJsonObject>
#include <QObject>

class QLocalServer;
class QLocalSocket;

// A local socket through which the end-to-end tests watch and drive a running client: what the
// room shows (user list, chat lines), typing into the chat, grabs of the window or of one of
// its views. Compiled only into development builds (CMake option CLASSROOM_TEST_HOOK, which
// the release preset leaves off) and opened only when CLASSROOM_TEST_HOOK names the socket.
//
// One JSON object per line each way; every request gets exactly one answer:
//   {"op":"state"}                       -> {"view":N,"inRoom":b,"account":"…","users":[…],"chat":[{"sender","text"}…],
//                                            "cells":[account…],"cellVideo":[{"live":b,"pictures":N}…],
//                                            "rings":[{"url","sounded","finished","error"}…]}
//   {"op":"type","text":"…"}             -> keys into the chat input, then Return -> {"ok":true}
//   {"op":"grab","path":"…","widget":"ClassName","index":N}
//                                        -> saves a PNG of the window (or of the N-th visible
//                                           widget of that class) -> {"ok":b,"width":w,"height":h}
//   {"op":"click","widget":"ClassName","index":N,"child":"objectName"}
//                                        -> the pointer enters that widget (and the widgets around
//                                           it), then a left click in its middle -> {"ok":b}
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
};
