#include "RoomRunAction.h"

#include "RoomRunActing.h"
#include "RoomRunModel.h"
#include "RoomRunWorld.h"

#include "support/WaitUntil.h"

using namespace roomrun;

namespace {

// What her chat input holds.
QString chatInputText(ClientProcess &client)
{
    return client.state().value(QStringLiteral("chatRules")).toObject().value(QStringLiteral("input")).toString();
}

// Her line typed into the chat panel and sent with Return. A ban refuses it as the panel does:
// nothing is shown or sent and the text stays in the input, which she then empties herself.
QString sayInChat(RoomRunWorld &world, RoomRunModel &model, const QString &account)
{
    ClientProcess &client = clientOf(world, account);
    const QString line = model.chat().nextLine(account);
    const bool mayChat = model.chat().mayChat(account);
    if (mayChat)
        model.chat().said(line, model.present());
    else
        model.chat().refused(line);
    if (const QString refused = refusal(client.typeChat(line), QStringLiteral("the chat input")); !refused.isEmpty())
        return refused;
    if (mayChat)
        return testsupport::waitUntil([&] { return chatInputText(client).isEmpty(); }, kActMs)
                   ? QString() : QStringLiteral("the chat input kept the line after Return");
    if (chatInputText(client) != line)
        return QStringLiteral("the banned line did not stay in the chat input (it shows \"%1\")").arg(chatInputText(client));
    if (const QString refused = refusal(client.press(QStringLiteral("A"), true), QStringLiteral("Ctrl+A in the chat input"));
        !refused.isEmpty())
        return refused;
    if (const QString refused = refusal(client.press(QStringLiteral("Backspace")), QStringLiteral("Backspace in the chat input"));
        !refused.isEmpty())
        return refused;
    return chatInputText(client).isEmpty() ? QString() : QStringLiteral("the chat input kept the banned line");
}

} // namespace

namespace roomrun {

const QList<RoomRunAction> &chatActions()
{
    static const QList<RoomRunAction> table{
        // Somebody in the room says a line: every client shows it, or her ban keeps it back.
        {"chatLine", 5, [](const RoomRunModel &m) { return m.present(); }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &step) { return sayInChat(w, m, step.who); }},
        // The presenter bans the room's chat, or lifts the ban, in his room settings.
        {"chatBanAll", 2, [](const RoomRunModel &) { return QStringList{kTeacher}; }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &) {
             m.chat().setRoomBan(!m.chat().roomBanned(), m.present());
             return roomSwitch(w, m, QStringLiteral("UIUserListItem_BanAllMessage"));
         }},
        // The school's office bans one participant's chat, or allows it again (no control of
        // the client does: the server tells the room).
        {"chatBan", 2, [](const RoomRunModel &m) { return m.presentParticipants(); }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &step) {
             m.chat().toggleBan(step.who);
             return w.server().limitChat(RoomRunWorld::room(), step.who, m.chat().banned(step.who)) > 0
                        ? QString() : QStringLiteral("the server lists no connection of %1").arg(step.who);
         }},
    };
    return table;
}

} // namespace roomrun
