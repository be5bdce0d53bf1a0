#pragma once

#include "HookAnswer.h"

#include <QString>
#include <QStringList>

class ClientProcess;
class RoomRunModel;
class RoomRunWorld;

// What the actions of a room run share in doing what users do.
namespace roomrun {

// How long a user's control may take to appear or to answer.
constexpr int kActMs = 15000;
inline const QString kTeacher = QStringLiteral("teacher");

// Empty when the hook did what was asked, else what and why not.
QString refusal(const HookAnswer &answer, const QString &what);
// Waits until the client shows `box` of `window`, reads its mark, clicks it and waits until the
// mark flips; closes the window afterwards with its close box.
QString flipSwitch(ClientProcess &client, const QString &window, const QString &box);
// A switch of the presenter's room settings, from the panel of the room's mode.
QString roomSwitch(RoomRunWorld &world, const RoomRunModel &model, const QString &box);
ClientProcess &clientOf(RoomRunWorld &world, const QString &account);
bool clientInRoom(ClientProcess &client);
// Whether the server's room lists the account among its members.
bool serverLists(RoomRunWorld &world, const QString &account);
// The presenter alone, where `allowed`.
QStringList teacherIf(bool allowed);

} // namespace roomrun
