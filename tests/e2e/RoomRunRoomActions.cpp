#include "RoomRunAction.h"

#include "RoomRunActing.h"
#include "RoomRunModel.h"
#include "RoomRunWorld.h"
#include "UserListRows.h"

#include "support/WaitUntil.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

#include <csignal>

using namespace roomrun;

namespace {

const QStringList kStageLayouts{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("9")};
// The wall's whole family; its menu shows four rows at a time, and the presenter's wheel
// brings the others into view.
const QStringList kWallLayouts{QStringLiteral("1"), QStringLiteral("2"),  QStringLiteral("4"),  QStringLiteral("6"),
                               QStringLiteral("8"), QStringLiteral("9"),  QStringLiteral("12"), QStringLiteral("15"),
                               QStringLiteral("16"), QStringLiteral("25")};

// The layouts (as their numbers) of a family that hold the cells' occupants, but for the one shown.
QList<int> layoutsFor(const RoomRunModel &model, const QStringList &family, int mode)
{
    // Polling's turns may fill every cell of the layout shown: its menu refuses fewer places.
    const qsizetype least = model.polling() && model.mode() == mode ? model.cellCount() : model.cells().size();
    QList<int> out;
    for (const QString &layout : family)
        if (layout.toInt() >= least && !(model.mode() == mode && model.layout() == layout))
            out << layout.toInt();
    return out;
}

// The presenter picks a layout from the menu his button opens.
QString pickLayout(ClientProcess &teacher, const QString &button, int layout)
{
    if (const QString refused = refusal(teacher.click(QStringLiteral("UIRight"), 0, button), button); !refused.isEmpty())
        return refused;
    return refusal(teacher.clickOnceReachable(QStringLiteral("UIVideoLayoutMenu"), 0, QStringLiteral("vl%1Box").arg(layout), kActMs),
                   QStringLiteral("layout %1").arg(layout));
}

// The presenter ticks or unticks the participant in the picker of the stage or of the wall.
QString tickInPicker(RoomRunWorld &world, const RoomRunModel &model, const QString &account)
{
    ClientProcess &teacher = clientOf(world, kTeacher);
    const bool wall = model.mode() == 2;
    const QString button = wall ? QStringLiteral("boxInvite") : QStringLiteral("daButton");
    const QString window = wall ? QStringLiteral("UIUsersListWin") : QStringLiteral("UIUserListWin");
    const QString row = (wall ? QStringLiteral("usersWinItem_%1/cbID") : QStringLiteral("userWinItem_%1/cbID")).arg(RoomRunModel::userId(account));
    if (const QString refused = refusal(teacher.click(QStringLiteral("UIRight"), 0, button), button); !refused.isEmpty())
        return refused;
    if (const QString refused = refusal(teacher.clickOnceReachable(window, 0, row, kActMs), window + QStringLiteral(" row of ") + account);
        !refused.isEmpty())
        return refused;
    return refusal(teacher.click(window, 0, QStringLiteral("closeBox")), window + QStringLiteral(" close box"));
}

// Her own switch in her media settings, opened from the panel of the room's mode.
QString ownSwitch(RoomRunWorld &world, const RoomRunModel &model, const QString &account, const QString &box)
{
    ClientProcess &client = clientOf(world, account);
    const QString button = model.mode() == 2 ? QStringLiteral("boxVSettings") : QStringLiteral("boxSettings");
    if (const QString refused = refusal(client.click(QStringLiteral("UIRight"), 0, button), button); !refused.isEmpty())
        return refused;
    return flipSwitch(client, QStringLiteral("UISettingWin"), box);
}

// She presses her own switch while a room-wide ban locks it: the switch is greyed and takes no
// press (the hook refuses a press on a disabled control, as the control ignores a user's),
// and keeps its mark.
QString pressGreyedSwitch(RoomRunWorld &world, const RoomRunModel &model, const QString &account, const QString &box)
{
    ClientProcess &client = clientOf(world, account);
    const QString window = QStringLiteral("UISettingWin");
    const QString button = model.mode() == 2 ? QStringLiteral("boxVSettings") : QStringLiteral("boxSettings");
    if (const QString refused = refusal(client.click(QStringLiteral("UIRight"), 0, button), button); !refused.isEmpty())
        return refused;
    std::optional<bool> before;
    if (!testsupport::waitUntil([&] { return (before = client.checked(window, box)).has_value(); }, kActMs))
        return QStringLiteral("%1 never showed %2").arg(window, box);
    const HookAnswer pressed = client.click(window, 0, box);
    if (pressed)
        return QStringLiteral("%1 took her press while the room's ban locks it").arg(box);
    if (pressed.reason() != QLatin1String("disabled"))
        return refusal(pressed, box);
    if (client.checked(window, box) != before)
        return QStringLiteral("%1 changed its mark while greyed").arg(box);
    return refusal(client.click(window, 0, QStringLiteral("closeBox")), window + QStringLiteral(" close box"));
}

// The presenter's user list, opened with its arrow where it is closed.
QString openUserList(ClientProcess &teacher)
{
    if (teacher.shows(QStringLiteral("UIUserListItem")))
        return {};
    return refusal(teacher.click(QStringLiteral("UIUserList"), 0, QStringLiteral("listDown")), QStringLiteral("user list arrow"));
}

QString handButton(RoomRunWorld &world, const RoomRunModel &model, const QString &account)
{
    const QString button = model.mode() == 2 ? QStringLiteral("boxHand") : QStringLiteral("boxHand1");
    return refusal(clientOf(world, account).click(QStringLiteral("UIRight"), 0, button), button);
}

// Who may switch her own device: everybody in the room, but for participants while the room's
// ban on it holds (their switch is locked then).
QStringList switchable(const RoomRunModel &model, bool banned)
{
    QStringList out;
    for (const QString &account : model.present())
        if (RoomRunModel::manages(account) || !banned)
            out << account;
    return out;
}

QStringList participantsWithout(const RoomRunModel &model, const std::function<bool(const QString &)> &excluded)
{
    QStringList out;
    for (const QString &account : model.presentParticipants())
        if (!excluded(account))
            out << account;
    return out;
}

} // namespace

namespace roomrun {

const QList<RoomRunAction> &roomActions()
{
    static const QList<RoomRunAction> table{
        {"teaching", 3, [](const RoomRunModel &m) { return teacherIf(m.mode() != 0); }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &) {
             const QString button = m.mode() == 2 ? QStringLiteral("boxHome") : QStringLiteral("tBox");
             m.setMode(0, QString());
             return refusal(clientOf(w, kTeacher).click(QStringLiteral("UIRight"), 0, button), button);
         }},
        {"discussion", 4, [](const RoomRunModel &m) { return teacherIf(m.mode() != 2 && !layoutsFor(m, kStageLayouts, 1).isEmpty()); },
         [](const RoomRunModel &m, const QString &) { return layoutsFor(m, kStageLayouts, 1); },
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &step) {
             m.setMode(1, QString::number(step.arg));
             return pickLayout(clientOf(w, kTeacher), QStringLiteral("dmButton"), step.arg);
         }},
        {"wall", 4, [](const RoomRunModel &m) { return teacherIf(!layoutsFor(m, kWallLayouts, 2).isEmpty()); },
         [](const RoomRunModel &m, const QString &) { return layoutsFor(m, kWallLayouts, 2); },
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &step) {
             // On the wall its own tools hold the layouts; elsewhere the mode row's wall button.
             const QString button = m.mode() == 2 ? QStringLiteral("boxLayout") : QStringLiteral("vmBox");
             // Entering the wall while polling runs opens his polling window.
             const bool opensPolling = m.polling() && m.mode() != 2;
             m.setMode(2, QString::number(step.arg));
             const QString done = pickLayout(clientOf(w, kTeacher), button, step.arg);
             if (!done.isEmpty() || !opensPolling)
                 return done;
             return refusal(clientOf(w, kTeacher).clickOnceReachable(QStringLiteral("UIPollingWin"), 0, QStringLiteral("closeBox"), kActMs),
                            QStringLiteral("the polling window the wall opened"));
         }},
        {"invite", 8,
         [](const RoomRunModel &m) {
             // While polling runs, its turns take the free cells.
             if (m.mode() == 0 || m.polling() || m.cells().size() >= m.cellCount())
                 return QStringList{};
             return participantsWithout(m, [&](const QString &a) { return m.cells().contains(a); });
         }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &step) {
             const QString done = tickInPicker(w, m, step.who);
             m.invite(step.who);
             return done;
         }},
        {"uninvite", 4, [](const RoomRunModel &m) { return m.mode() == 0 ? QStringList{} : m.cells(); }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &step) {
             const QString done = tickInPicker(w, m, step.who);
             m.removeFromCell(step.who);
             return done;
         }},
        {"camera", 6,
         [](const RoomRunModel &m) { return switchable(m, m.noVideos()); }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &step) {
             m.toggleCamera(step.who);
             return ownSwitch(w, m, step.who, QStringLiteral("pVideo"));
         }},
        {"microphone", 3,
         [](const RoomRunModel &m) { return switchable(m, m.noSound()); }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &step) {
             m.toggleMicrophone(step.who);
             return ownSwitch(w, m, step.who, QStringLiteral("pAudio"));
         }},
        // A participant presses the switch a room-wide ban locks (1: the camera's, 2: the
        // microphone's).
        {"pressGreyed", 2,
         [](const RoomRunModel &m) {
             if (!m.noVideos() && !m.noSound())
                 return QStringList{};
             return participantsWithout(m, [](const QString &a) { return RoomRunModel::manages(a); });
         },
         [](const RoomRunModel &m, const QString &) {
             QList<int> out;
             if (m.noVideos())
                 out << 1;
             if (m.noSound())
                 out << 2;
             return out;
         },
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &step) {
             return pressGreyedSwitch(w, m, step.who, step.arg == 1 ? QStringLiteral("pVideo") : QStringLiteral("pAudio"));
         }},
        {"noVideos", 3, [](const RoomRunModel &) { return QStringList{kTeacher}; }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &) {
             m.setNoVideos(!m.noVideos());
             return roomSwitch(w, m, QStringLiteral("UIUserListItem_BanAllVideo"));
         }},
        {"noSound", 2, [](const RoomRunModel &) { return QStringList{kTeacher}; }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &) {
             m.setNoSound(!m.noSound());
             return roomSwitch(w, m, QStringLiteral("UIUserListItem_BanAllAudio"));
         }},
        {"lock", 2, [](const RoomRunModel &) { return QStringList{kTeacher}; }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &) {
             m.setLock(!m.locked());
             return roomSwitch(w, m, QStringLiteral("UIManageRoomWin_Lock"));
         }},
        {"raiseHand", 4,
         [](const RoomRunModel &m) {
             if (m.mode() != 0)
                 return QStringList{};
             return participantsWithout(m, [&](const QString &a) {
                 return RoomRunModel::manages(a) || m.queue().contains(a) || m.speaker() == a;
             });
         }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &step) {
             m.raiseHand(step.who);
             if (!w.waitOutHandsUpInterval(step.who))
                 return QStringLiteral("the hands-up interval did not pass");
             const QString done = handButton(w, m, step.who);
             w.noteHandsUp(step.who);
             return done;
         }},
        {"lowerHand", 2, [](const RoomRunModel &m) { return m.queue(); }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &step) {
             m.lowerHand(step.who);
             return handButton(w, m, step.who);
         }},
        {"giveFloor", 4, [](const RoomRunModel &m) { return m.queue(); }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &step) {
             ClientProcess &teacher = clientOf(w, kTeacher);
             m.giveFloor(step.who);
             if (const QString refused = openUserList(teacher); !refused.isEmpty())
                 return refused;
             return e2e::clickRowIcon(teacher, RoomRunModel::shownName(step.who), "handIcon", kActMs)
                        ? QString() : QStringLiteral("no hand mark in the row of %1").arg(step.who);
         }},
        {"takeFloor", 2, [](const RoomRunModel &m) { return m.speaker().isEmpty() ? QStringList{} : QStringList{m.speaker()}; }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &step) {
             ClientProcess &teacher = clientOf(w, kTeacher);
             m.endSpeech();
             if (const QString refused = openUserList(teacher); !refused.isEmpty())
                 return refused;
             if (!e2e::clickRowIcon(teacher, RoomRunModel::shownName(step.who), "speakerIcon", kActMs))
                 return QStringLiteral("no speaker mark in the row of %1").arg(step.who);
             return refusal(teacher.clickOnceReachable(QStringLiteral("UIAlert"), 0, QStringLiteral("btnOk"), kActMs),
                            QStringLiteral("the question's Yes"));
         }},
        {"speakerLowers", 2, [](const RoomRunModel &m) { return m.speaker().isEmpty() ? QStringList{} : QStringList{m.speaker()}; }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &step) {
             m.endSpeech();
             return handButton(w, m, step.who);
         }},
        // She closes her window and answers the question; the program ends.
        {"leave", 3, [](const RoomRunModel &m) { return participantsWithout(m, [](const QString &) { return false; }); }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &step) {
             ClientProcess &client = clientOf(w, step.who);
             m.leave(step.who);
             if (const QString refused = refusal(client.closeWindow(), QStringLiteral("the window's close box")); !refused.isEmpty())
                 return refused;
             // The program may end before it answers the click.
             const HookAnswer yes = client.clickOnceReachable(QStringLiteral("UIAlert"), 0, QStringLiteral("btnOk"), kActMs);
             const bool ended = testsupport::waitUntil([&] { return !client.running(); }, kActMs);
             if (!yes && !ended)
                 return refusal(yes, QStringLiteral("the leave question's Yes"));
             if (!ended)
                 return QStringLiteral("the program did not end after the leave question");
             w.forget(step.who);
             return QString();
         }},
        // Somebody starts the program and enters: late for the first time, or again after leaving.
        {"arrive", 3, [](const RoomRunModel &m) { return m.absent(); }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &step) {
             m.arrive(step.who);
             ClientProcess &client = w.startClient(step.who, step.who);
             return client.waitInRoom(60000) ? QString() : QStringLiteral("never entered the room");
         }, 30000},
        // Somebody the lock keeps out starts the program: the room refuses her, she reads why on
        // the connection-error view and closes the program.
        {"lockedOut", 2, [](const RoomRunModel &m) { return m.locked() ? m.lockedOut() : QStringList{}; }, {},
         [](RoomRunWorld &w, RoomRunModel &, const RoomRunStep &step) {
             ClientProcess &client = w.startClient(step.who, step.who);
             const QString reason = QStringLiteral("The room is locked.");
             QString shown;
             bool entered = false;
             const bool refused = testsupport::waitUntil([&] {
                 entered = clientInRoom(client);
                 shown = client.text(QStringLiteral("UIConnectError"), QStringLiteral("reasonLine"));
                 return entered || shown == reason;
             }, 60000);
             if (entered)
                 return QStringLiteral("the locked room let her in");
             if (!refused)
                 return QStringLiteral("no refusal of the locked room (view %1, reason \"%2\")")
                     .arg(client.state().value(QStringLiteral("view")).toString(), shown);
             if (serverLists(w, step.who))
                 return QStringLiteral("the server lists her although it refused her");
             client.close();
             w.forget(step.who);
             return QString();
         }},
        // Her network breaks every connection at once; the client comes back by itself.
        {"drop", 2, [](const RoomRunModel &m) { return m.present(); }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &step) {
             m.loseConnection(step.who);
             return w.server().dropConnections(step.who) > 0 ? QString() : QStringLiteral("the server ended no connection");
         }, 60000, true},
        // Her program freezes past the server's ping and thaws once the room has dropped her.
        {"freeze", 2, [](const RoomRunModel &m) { return m.presentParticipants(); }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &step) {
             m.loseConnection(step.who);
             const pid_t pid = pid_t(clientOf(w, step.who).processId());
             if (pid <= 0 || ::kill(pid, SIGSTOP) != 0)
                 return QStringLiteral("could not freeze the program");
             const bool dropped = testsupport::waitUntil([&] { return !serverLists(w, step.who); }, 30000);
             ::kill(pid, SIGCONT);
             return dropped ? QString() : QStringLiteral("the server kept the frozen client for 30 s");
         }, 60000, true},
        // The account logs in from another program; the first goes back to the login view and
        // enters again, which sends the other out.
        {"secondLogin", 2, [](const RoomRunModel &m) { return participantsWithout(m, [](const QString &) { return false; }); }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &step) {
             // Each entry takes her record from the login anew: her camera and microphone are on
             // again, whatever she had switched off before; her earlier stay's place goes.
             m.loseConnection(step.who);
             m.arrive(step.who);
             ClientProcess &first = clientOf(w, step.who);
             const QString elsewhere = step.who + QStringLiteral("-elsewhere");
             ClientProcess &second = w.startClient(elsewhere, step.who);
             if (!second.waitInRoom(60000))
                 return QStringLiteral("the second login never entered");
             const QString error = QStringLiteral("UIConnectError");
             const QString login = QStringLiteral("UILogin");
             if (const QString refused = refusal(first.clickOnceReachable(error, 0, QStringLiteral("loginButton"), 30000),
                                                 QStringLiteral("Back to login after the second login"));
                 !refused.isEmpty())
                 return refused;
             if (!testsupport::waitUntil([&] { return !first.text(login, QStringLiteral("tiPassword")).isNull(); }, kActMs))
                 return QStringLiteral("no login view after Back to login");
             // The field may keep what was typed before: select it and type anew.
             if (const QString refused = refusal(first.typeInto(login, QStringLiteral("tiPassword"), QString()), QStringLiteral("password field"));
                 !refused.isEmpty())
                 return refused;
             first.press(QStringLiteral("A"), true);
             if (const QString refused = refusal(first.typeInto(login, QStringLiteral("tiPassword"), step.who + QStringLiteral("-pass"), 0, true),
                                                 QStringLiteral("password and Enter"));
                 !refused.isEmpty())
                 return refused;
             if (!first.waitInRoom(30000))
                 return QStringLiteral("the new entry after Back to login never reached the room (view %1)")
                     .arg(first.state().value(QStringLiteral("view")).toString());
             if (!testsupport::waitUntil([&] { return !clientInRoom(second); }, 30000))
                 return QStringLiteral("the other login stayed in the room");
             w.forget(elsewhere);
             return QString();
         }, 60000, true},
        // The server stops at once and starts again on the same ports.
        {"restart", 1, [](const RoomRunModel &) { return QStringList{kTeacher}; }, {},
         [](RoomRunWorld &w, RoomRunModel &m, const RoomRunStep &) {
             m.restartServer();
             // The server has every change on the disk before its news reaches a client; the
             // kill waits until the room has been quiet a moment, so that no call still on its
             // way from a client is lost with it (the snapshot and the journal have had no write
             // for a while).
             const QString kept = w.server().roomStateFile();
             const QString journal = kept.chopped(QStringLiteral("state").size()) + QStringLiteral("journal");
             if (!testsupport::waitUntil([&] {
                     const QDateTime last = std::max(QFileInfo(kept).lastModified(), QFileInfo(journal).lastModified());
                     return QFileInfo::exists(kept) && last.msecsTo(QDateTime::currentDateTime()) > 300;
                 }, kActMs))
                 return QStringLiteral("the server never finished writing its rooms");
             w.server().kill();
             return w.server().start() ? QString() : QStringLiteral("the server did not start again");
         }, 90000, true},
    };
    return table;
}

} // namespace roomrun
