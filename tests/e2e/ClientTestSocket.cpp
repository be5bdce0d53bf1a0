/*
 * Drives a running client from the test's side: each call becomes one JSON object on a line of its
 * own, sent over a local socket, and blocks until the client's one-line answer or the time-out.
 * Every exchange goes through `request`, which opens the connection on first use, keeps it for
 * later calls and drops it on failure. Actions go through `act`, which turns the reply into a
 * `HookAnswer`, while queries read the fields of the reply themselves. The waiting calls rest on
 * `waitFor`, which polls the state and runs the test's events in between.
 */
#include "ClientTestSocket.h"

#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>

namespace {

// Lets the test's own events run between two polls of another process, for 50 ms at most.
void runEventsBriefly()
{
    testsupport::runEventsUntilNextEvent(50);
}

} // namespace

ClientTestSocket::ClientTestSocket(const QString &path) : m_path(path) {}

ClientTestSocket::~ClientTestSocket()
{
    disconnect();
}

// Sets the pointer back to null because `request` takes a null socket as the sign to connect anew.
// It may be called repeatedly, since deleting null does nothing.
void ClientTestSocket::disconnect()
{
    delete m_socket;
    m_socket = nullptr;
}

// Answers carry no number that ties them to a request; they are matched by order alone, one line
// out and one line back. An answer that isn't a JSON object comes back as an empty one, just like
// a missing answer.
QJsonObject ClientTestSocket::request(const QJsonObject &request, int timeoutMs)
{
    // One clock covers both connecting and waiting for the answer: with 5000 ms allowed and 1200
    // ms spent connecting, 3800 ms are left for the reply.
    QElapsedTimer elapsed;
    elapsed.start();
    if (!m_socket) {
        m_socket = new QLocalSocket;
        m_socket->connectToServer(m_path);
        if (!m_socket->waitForConnected(timeoutMs)) {
            disconnect();
            return {};
        }
    }
    // Compact JSON holds no raw line break, even when a text value does (it is escaped), so the
    // newline marks the end of the request.
    m_socket->write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    // Data may arrive in pieces, so this goes on until a whole line is there. The line is looked
    // for before the connection's state, so an answer that came in just before the client hung up
    // is still read.
    while (!m_socket->canReadLine()) {
        const qint64 left = timeoutMs - elapsed.elapsed();
        if (left <= 0 || m_socket->state() != QLocalSocket::ConnectedState || !m_socket->waitForReadyRead(int(left))) {
            // Dropping the connection keeps a late answer from being read as the answer to the
            // next request, which starts on a fresh one.
            disconnect();
            return {};
        }
    }
    return QJsonDocument::fromJson(m_socket->readLine()).object();
}

QJsonObject ClientTestSocket::state(int timeoutMs)
{
    return request({{QStringLiteral("op"), QStringLiteral("state")}}, timeoutMs);
}

// `done` also gets an empty object, when the socket doesn't exist yet or the client gave no
// answer, so it must cope with missing fields.
bool ClientTestSocket::waitFor(const std::function<bool(const QJsonObject &)> &done, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (running() && elapsed.elapsed() < timeoutMs) {
        // A client still starting has no socket yet: ask again after a pause.
        const QJsonObject answer = QFile::exists(m_path) ? state() : QJsonObject();
        if (done(answer))
            return true;
        // Besides pausing, this lets a `QProcess` in a derived class notice that its program
        // ended, which is how `running()` can turn false during the wait.
        runEventsBriefly();
    }
    return false;
}

bool ClientTestSocket::waitInRoom(int timeoutMs)
{
    return waitFor([](const QJsonObject &answer) {
        return answer.value(QStringLiteral("inRoom")).toBool() && answer.value(QStringLiteral("view")).toString() == QLatin1String("UIRoom");
    }, timeoutMs);
}

QStringList ClientTestSocket::users()
{
    QStringList accounts;
    for (const QJsonValue &account : state().value(QStringLiteral("users")).toArray())
        accounts << account.toString();
    return accounts;
}

QStringList ClientTestSocket::chatTexts()
{
    QStringList texts;
    for (const QJsonValue &line : state().value(QStringLiteral("chat")).toArray())
        texts << line.toObject().value(QStringLiteral("text")).toString();
    return texts;
}

// The time-out is the default of `request`, so a whole action, such as a drag with all its steps
// or a long text typed key by key, has to be answered within 5000 ms.
HookAnswer ClientTestSocket::act(const QJsonObject &request)
{
    const QJsonObject answer = this->request(request);
    if (answer.isEmpty())
        return HookAnswer::refused(QStringLiteral("no answer from the client"));
    return answer.value(QStringLiteral("ok")).toBool() ? HookAnswer::done()
                                                       : HookAnswer::refused(answer.value(QStringLiteral("refused")).toString(),
                                                                             answer.value(QStringLiteral("reason")).toString());
}

HookAnswer ClientTestSocket::press(const QString &key, bool ctrl)
{
    return act({{QStringLiteral("op"), QStringLiteral("key")}, {QStringLiteral("key"), key}, {QStringLiteral("ctrl"), ctrl}});
}

HookAnswer ClientTestSocket::closeWindow()
{
    return act({{QStringLiteral("op"), QStringLiteral("closeWindow")}});
}

HookAnswer ClientTestSocket::typeChat(const QString &text)
{
    return act({{QStringLiteral("op"), QStringLiteral("type")}, {QStringLiteral("text"), text}});
}

// The picture travels as a file: the client is given a path, and its "ok" means the picture can be
// loaded from there. The counter gives each grab its own name, grab-1.png and then grab-2.png, and
// moves on even when a grab is refused.
QImage ClientTestSocket::grab(const QString &widgetClass, int index)
{
    // Next to the socket: a folder of the client's own profile.
    const QString path = QFileInfo(m_path).dir().filePath(QStringLiteral("grab-%1.png").arg(++m_grabs));
    const QJsonObject answer = request({{QStringLiteral("op"), QStringLiteral("grab")}, {QStringLiteral("path"), path},
                                        {QStringLiteral("widget"), widgetClass}, {QStringLiteral("index"), index}});
    if (!answer.value(QStringLiteral("ok")).toBool())
        return {};
    // Loaded into memory first, so the file can go right after.
    QImage picture(path);
    QFile::remove(path);
    return picture;
}

HookAnswer ClientTestSocket::pointer(const char *op, const QString &widgetClass, int index, const QString &childName)
{
    return act({{QStringLiteral("op"), QString::fromLatin1(op)}, {QStringLiteral("widget"), widgetClass},
                {QStringLiteral("index"), index}, {QStringLiteral("child"), childName}});
}

HookAnswer ClientTestSocket::click(const QString &widgetClass, int index, const QString &childName)
{
    return pointer("click", widgetClass, index, childName);
}

HookAnswer ClientTestSocket::secondaryClick(const QString &widgetClass, int index, const QString &childName)
{
    return pointer("secondaryClick", widgetClass, index, childName);
}

HookAnswer ClientTestSocket::drag(const QString &widgetClass, int index, const QString &childName, int dx, int dy, int steps)
{
    return act({{QStringLiteral("op"), QStringLiteral("drag")}, {QStringLiteral("widget"), widgetClass},
                {QStringLiteral("index"), index}, {QStringLiteral("child"), childName}, {QStringLiteral("dx"), dx},
                {QStringLiteral("dy"), dy}, {QStringLiteral("steps"), steps}});
}

HookAnswer ClientTestSocket::hover(const QString &widgetClass, int index, const QString &childName)
{
    return pointer("hover", widgetClass, index, childName);
}

// False also stands for a client that didn't answer, so it doesn't prove by itself that the widget
// is hidden.
bool ClientTestSocket::shows(const QString &widgetClass, const QString &childName, int index)
{
    const QJsonObject answer = request({{QStringLiteral("op"), QStringLiteral("text")}, {QStringLiteral("widget"), widgetClass},
                                        {QStringLiteral("index"), index}, {QStringLiteral("child"), childName}});
    return answer.value(QStringLiteral("ok")).toBool();
}

HookAnswer ClientTestSocket::onceReachable(const std::function<HookAnswer()> &action, int timeoutMs)
{
    // Stays the result when the wait ends before its first poll, for instance because the client
    // is no longer running.
    HookAnswer answer = HookAnswer::refused(QStringLiteral("not tried"));
    // The polled state is ignored; the action's own answer decides whether to stop. A missing
    // answer counts as a refusal too, so `action` must bear being repeated.
    waitFor([&](const QJsonObject &) { return answer = action(); }, timeoutMs);
    return answer;
}

HookAnswer ClientTestSocket::clickOnceReachable(const QString &widgetClass, int index, const QString &childName, int timeoutMs)
{
    return onceReachable([&] {
        const HookAnswer clicked = click(widgetClass, index, childName);
        // Cut away by something around it: where that is a list, the wheel brings it closer.
        if (!clicked && clicked.why().startsWith(QLatin1String("outside ")))
            wheelTowards(widgetClass, index, childName);
        // The click's refusal is returned even after the wheel has turned, which keeps the wait
        // going. For a row two notches away: refused, wheel, refused, wheel, then the third click
        // lands.
        return clicked;
    }, timeoutMs);
}

HookAnswer ClientTestSocket::wheel(const QString &widgetClass, int index, const QString &childName, int notches)
{
    return act({{QStringLiteral("op"), QStringLiteral("wheel")}, {QStringLiteral("widget"), widgetClass},
                {QStringLiteral("index"), index}, {QStringLiteral("child"), childName}, {QStringLiteral("notches"), notches}});
}

HookAnswer ClientTestSocket::wheelTowards(const QString &widgetClass, int index, const QString &childName)
{
    return act({{QStringLiteral("op"), QStringLiteral("wheel")}, {QStringLiteral("widget"), widgetClass},
                {QStringLiteral("index"), index}, {QStringLiteral("child"), childName}, {QStringLiteral("towards"), true}});
}

HookAnswer ClientTestSocket::typeInto(const QString &widgetClass, const QString &childName, const QString &text, int index,
                                      bool pressReturn)
{
    return act(typeRequest(widgetClass, childName, text, index, pressReturn));
}

HookAnswer ClientTestSocket::paste(const QString &widgetClass, const QString &childName, const QString &text, int index,
                                   bool pressReturn)
{
    // Differs from typing only by the "paste" mark, so both name their target the same way.
    QJsonObject pasted = typeRequest(widgetClass, childName, text, index, pressReturn);
    pasted.insert(QStringLiteral("paste"), true);
    return act(pasted);
}

QJsonObject ClientTestSocket::typeRequest(const QString &widgetClass, const QString &childName, const QString &text,
                                          int index, bool pressReturn)
{
    return {{QStringLiteral("op"), QStringLiteral("type")}, {QStringLiteral("widget"), widgetClass},
            {QStringLiteral("index"), index}, {QStringLiteral("child"), childName}, {QStringLiteral("text"), text},
            {QStringLiteral("enter"), pressReturn}};
}

std::optional<bool> ClientTestSocket::checked(const QString &widgetClass, const QString &childName)
{
    const QJsonObject answer = request({{QStringLiteral("op"), QStringLiteral("text")}, {QStringLiteral("widget"), widgetClass},
                                        {QStringLiteral("child"), childName}});
    // A shown widget without a mark, such as a label, answers "ok" but has no "checked" field;
    // without the second test it would pass for an unchecked box.
    if (!answer.value(QStringLiteral("ok")).toBool() || !answer.contains(QStringLiteral("checked")))
        return std::nullopt;
    return answer.value(QStringLiteral("checked")).toBool();
}

std::optional<QRect> ClientTestSocket::geometry(const QString &widgetClass, const QString &childName, int index)
{
    const QJsonObject answer = request({{QStringLiteral("op"), QStringLiteral("geometry")}, {QStringLiteral("widget"), widgetClass},
                                        {QStringLiteral("index"), index}, {QStringLiteral("child"), childName}});
    if (!answer.value(QStringLiteral("ok")).toBool())
        return std::nullopt;
    return QRect(answer.value(QStringLiteral("x")).toInt(), answer.value(QStringLiteral("y")).toInt(),
                 answer.value(QStringLiteral("width")).toInt(), answer.value(QStringLiteral("height")).toInt());
}

QString ClientTestSocket::text(const QString &widgetClass, const QString &childName, int index)
{
    const QJsonObject answer = request({{QStringLiteral("op"), QStringLiteral("text")}, {QStringLiteral("widget"), widgetClass},
                                        {QStringLiteral("index"), index}, {QStringLiteral("child"), childName}});
    return answer.value(QStringLiteral("ok")).toBool() ? answer.value(QStringLiteral("text")).toString() : QString();
}
