#pragma once

#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QLocalSocket;

// The test socket of a running classroom client (a development build started with
// CLASSROOM_TEST_HOOK naming the socket): what the client shows, typing into its chat, grabs and
// clicks. Requests block for at most their time-out; `waitFor` polls, never sleeps.
class ClientTestSocket
{
public:
    explicit ClientTestSocket(const QString &path);
    virtual ~ClientTestSocket();
    ClientTestSocket(const ClientTestSocket &) = delete;
    ClientTestSocket &operator=(const ClientTestSocket &) = delete;

    // The client's state: "inRoom", "account", "roomMode" (-1 without a room), "users" (accounts
    // in the user list's order), "chat" (lines with "sender" and "text"), "room" (roomMode,
    // pollingFlag, pollingLength, lock), "cells" (the account each cell of the stage, or of the
    // wall in wall mode, shows; empty for an empty cell); empty when it does not answer.
    QJsonObject state(int timeoutMs = 5000);
    // Polls the state until `done` holds, for at most `timeoutMs` (less when the client ends).
    bool waitFor(const std::function<bool(const QJsonObject &)> &done, int timeoutMs = 30000);
    bool waitInRoom(int timeoutMs = 60000);

    QStringList users();
    QStringList chatTexts();
    // Types `text` into the chat input key by key and presses Return.
    bool typeChat(const QString &text);
    // A picture of the main window, or of the `index`-th visible widget of that class.
    QImage grab(const QString &widgetClass = QString(), int index = 0);
    // A left click in the middle of that widget (or of its child of that object name); with
    // `deepest`, on the innermost widget there that takes the pointer, as a real click lands.
    bool click(const QString &widgetClass, int index = 0, const QString &childName = QString(), bool deepest = false);
    // A right click in the middle of that widget, which asks for its context menu.
    bool secondaryClick(const QString &widgetClass, int index = 0, const QString &childName = QString());
    // Types `text` key by key into the `index`-th such widget (or its child of that object name),
    // then Return when asked.
    bool typeInto(const QString &widgetClass, const QString &childName, const QString &text, int index = 0,
                  bool pressReturn = false);
    // Puts `text` into that input at once, as a paste does, then Return when asked.
    bool paste(const QString &widgetClass, const QString &childName, const QString &text, int index = 0,
               bool pressReturn = false);
    // What the `index`-th such widget (or its child of that name) shows: a label's, an input's or
    // a button's text; null when no such widget is shown.
    QString text(const QString &widgetClass, const QString &childName = QString(), int index = 0);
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
    static QJsonObject typeRequest(const QString &widgetClass, const QString &childName, const QString &text, int index,
                                   bool pressReturn);

    QString m_path;
    QLocalSocket *m_socket = nullptr;
    int m_grabs = 0;
};
