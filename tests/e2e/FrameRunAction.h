#pragma once

#include "HookAnswer.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ClientProcess;
class FrameRunModel;
class FrameRunWorld;

// One user action a frame run may draw: whether the model allows it now, the numbers it may take
// (one 0 unless it says otherwise), how it is done and what it changes in the model (what went
// wrong: empty when done, its first line the name of the check that failed), and how long the
// program may take to show its outcome.
struct FrameRunAction
{
    const char *name;
    int weight;
    std::function<bool(const FrameRunModel &)> allowed;
    std::function<QList<int>(const FrameRunModel &)> args;
    std::function<QStringList(FrameRunWorld &, FrameRunModel &, int)> perform;
    int settleMs = 15000;
};

namespace framerun {

// The families of actions, each in a file of its own; the catalogue draws from both.
// The login view, closing, the window, the desktop and the room's tool windows.
const QList<FrameRunAction> &frameActions();
// The room's own controls: the room settings' switches, the screenshot, the layout menus, the
// whiteboard's zoom list, a shared file's menu and the tips.
const QList<FrameRunAction> &roomActions();

QList<int> upTo(int count);
// The user could not do what the step does (the first line names that as the check).
QStringList couldNotAct(const QString &why);
QStringList refused(const QString &what, const HookAnswer &answer);
QStringList refused(const QString &what, const ::testing::AssertionResult &result);
// The shown window (pop-up, menu, list, tip) of that class, as the frame state gives it.
std::optional<QJsonObject> shownWindow(ClientProcess &client, const QString &className);
// Opens `window` by a click on `opener` ("View/child") and waits for it to show: its frame
// state in `shown`; failures otherwise.
QStringList openFrom(ClientProcess &client, const QString &opener, const QString &window, QJsonObject *shown = nullptr);
// Closes the shown `window` again: a menu (or a tip) with Escape, a tool window with its close box.
void closeAgain(ClientProcess &client, const QString &window, bool menu);
// The main window once the window manager and the program have settled it (the same for a few
// looks) and `there` holds, or what it is after `timeoutMs`.
QJsonObject settledWindow(ClientProcess &client, const std::function<bool(const QJsonObject &)> &there, int timeoutMs);

} // namespace framerun
