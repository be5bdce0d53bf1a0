/*
 * Acts on the clients of a room run through their windows and reports each action as text: an
 * empty string means it worked, anything else says what went wrong. refusal turns the answer to
 * one click into that text, and flipSwitch and roomSwitch chain such steps, stopping at the first
 * that fails. The other helpers find a client or tell who is in the room.
 */
#include "RoomRunActing.h"

#include "ClientProcess.h"
#include "RoomRunModel.h"
#include "RoomRunWorld.h"

#include "support/WaitUntil.h"

#include <QJsonArray>

namespace roomrun {

QString refusal(const HookAnswer &answer, const QString &what)
{
    return answer ? QString() : QStringLiteral("%1: %2").arg(what, answer.why());
}

QString flipSwitch(ClientProcess &client, const QString &window, const QString &box)
{
    // Read before the click, because success means the opposite mark: true must become false.
    std::optional<bool> before;
    if (!testsupport::waitUntil([&] { return (before = client.checked(window, box)).has_value(); }, kActMs))
        return QStringLiteral("%1 never showed %2").arg(window, box);
    if (const QString refused = refusal(client.click(window, 0, box), box); !refused.isEmpty())
        return refused;
    // A box that is gone gives an empty optional, which equals neither true nor false, so it does
    // not pass as flipped.
    if (!testsupport::waitUntil([&] { return client.checked(window, box) == !*before; }, kActMs))
        return QStringLiteral("%1 kept its mark").arg(box);
    return refusal(client.click(window, 0, QStringLiteral("closeBox")), window + QStringLiteral(" close box"));
}

QString roomSwitch(RoomRunWorld &world, const RoomRunModel &model, const QString &box)
{
    ClientProcess &teacher = clientOf(world, kTeacher);
    // In mode 2, the video wall, the settings open from a different button.
    const QString button = model.mode() == 2 ? QStringLiteral("boxVRoomSettings") : QStringLiteral("boxRoomSettings");
    if (const QString refused = refusal(teacher.click(QStringLiteral("UIRight"), 0, button), button); !refused.isEmpty())
        return refused;
    return flipSwitch(teacher, QStringLiteral("UIManageRoomWin"), box);
}

// The account must have a client in this world, since the result is dereferenced directly.
ClientProcess &clientOf(RoomRunWorld &world, const QString &account)
{
    return *world.client(account);
}

bool clientInRoom(ClientProcess &client)
{
    return client.state().value(QStringLiteral("inRoom")).toBool();
}

bool serverLists(RoomRunWorld &world, const QString &account)
{
    for (const QJsonValue &member : world.server().roomState(RoomRunWorld::room()).value(QStringLiteral("members")).toArray())
        if (member.toObject().value(QStringLiteral("account")).toString() == account)
            return true;
    return false;
}

QStringList teacherIf(bool allowed)
{
    return allowed ? QStringList{kTeacher} : QStringList{};
}

} // namespace roomrun
