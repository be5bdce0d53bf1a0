#include "FrameRunCatalogue.h"

#include "FormFields.h"
#include "FrameRunAction.h"
#include "FrameRunChecker.h"
#include "FrameRunModel.h"
#include "FrameRunTexts.h"
#include "FrameRunWorld.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>

namespace framerun {
namespace {

using View = FrameRunModel::View;
using Alert = FrameRunModel::Alert;

const QString kLogin = QStringLiteral("UILogin");
const QString kRoomPasswordView = QStringLiteral("UIRoomPassword");
const QString kAlert = QStringLiteral("UIAlert");
// Credentials the fields hold but the run does not know (after the way back from a second login).
constexpr int kUnknownCredentials = -2;

using Action = FrameRunAction;

// An action after which the program should end: it may end before it answers.
QStringList refusedUnlessEnded(const QString &what, const HookAnswer &answer, const FrameRunModel &m)
{
    if (!answer && m.view == View::Ended && answer.why() == QLatin1String("no answer from the client"))
        return {};
    return refused(what, answer);
}

bool closable(const FrameRunModel &m)
{
    return m.shown() && !m.question();
}

// The window's close box: outside the room the program ends; in it, the question, or the kept
// choice.
QStringList closed(FrameRunWorld &w, FrameRunModel &m, int)
{
    if (m.view != View::Room) {
        m.view = View::Ended;
    } else if (const Alert question = m.closingQuestion(); question != Alert::None) {
        m.alert = question;
    } else {
        m.view = m.closeToTray ? View::InTray : View::Ended;
    }
    return refusedUnlessEnded(QStringLiteral("close box"), w.user().closeWindow(), m);
}

bool atLoginForm(const FrameRunModel &m)
{
    return m.view == View::Login && m.alert == Alert::None;
}

// What an entry with the login view's fields leads to, as the user knows the rooms and accounts.
void entered(FrameRunModel &m)
{
    const auto refuse = [&m](const char *key) { m.refuse(key); };
    if (m.roomField.isEmpty())
        return refuse("noRoomNumber");
    if (m.credentials < 0)
        return refuse("noAccount");
    // The room was looked up when the user left its field: the program knows it does not exist.
    if (m.roomField == QLatin1String("9999"))
        return refuse("noRoom");
    ++m.webRequests;
    const framerun::Credentials &who = framerun::kAccounts[m.credentials];
    if (!who.right)
        return refuse("wrongLogin");
    m.inRoomAs = QString::fromLatin1(who.account);
    m.room = m.roomField;
    m.view = m.roomField == QLatin1String("1002") ? View::RoomPassword : View::Room;
}

// The window's places the seed draws from: maximised, then places of its corner and size
// (the room's least size fits each): on the large monitor, spread over both (as low as the
// small one), on the small one, and a middle size.
const QRect kPlaces[] = {{},
                         {100, 40, 883, 900},
                         {800, 24, 1300, 575},
                         {1604, 24, 792, 575},
                         {300, 150, 1000, 700},
                         {1100, 24, 1000, 575},
                         {500, 24, 1500, 575}};
bool needsSecondMonitor(int place)
{
    return place == 2 || place == 3 || place == 5 || place == 6;
}

// The room's least width on a monitor wide enough for it.
constexpr int kRoomLeastWidth = 883;

// The tool windows and menus of the room and what opens them.
struct Tool
{
    const char *opener;         // "View/child"
    const char *window;         // the class of what opens
    bool presenterOnly;
    bool menu;                  // a drop-down: it opens beside its opener
};
const Tool kTools[] = {{"UIRight/boxRoomSettings", "UIManageRoomWin", true, false},
                       {"UIRight/boxSettings", "UISettingWin", false, false},
                       {"UIRight/boxShareFile", "UIShareFileWin", false, false},
                       {"UIRoom/naviEntry4", "UIAppMenu", true, true}};

QList<int> toolsFor(const FrameRunModel &m)
{
    QList<int> out;
    for (int i = 0; i < int(std::size(kTools)); ++i)
        if (!kTools[i].presenterOnly || m.presenter())
            out << i;
    return out;
}

// Answers the message box with a key or a click: 0 Return, 1 OK, 2 Escape, 3 its close box.
HookAnswer answerBox(ClientProcess &client, int way)
{
    switch (way) {
    case 0: return client.press(QStringLiteral("Return"));
    case 1: return client.click(kAlert, 0, QStringLiteral("btnOk"));
    case 2: return client.press(QStringLiteral("Escape"));
    default: return client.click(kAlert, 0, QStringLiteral("closeBox"));
    }
}

} // namespace

const QList<FrameRunAction> &frameActions()
{
    static const QList<FrameRunAction> all{
        // The room number typed, and Tab to the next field: the program looks the room up.
        {"room", 5, atLoginForm, [](const FrameRunModel &) { return upTo(framerun::kRoomCount); },
         [](FrameRunWorld &w, FrameRunModel &m, int arg) {
             const QString room = QString::fromLatin1(framerun::kRooms[arg].id);
             if (QStringList no = refused(QStringLiteral("room field"), e2e::fill(w.user(), kLogin, QStringLiteral("tiRoomID"), room)); !no.isEmpty())
                 return no;
             m.roomField = room;
             if (room == QLatin1String("9999"))
                 m.refuse("noRoom");
             return refused(QStringLiteral("Tab"), w.user().press(QStringLiteral("Tab")));
         }},
        // The room field emptied, and Tab: no room to look up.
        {"clearRoom", 2, atLoginForm, {},
         [](FrameRunWorld &w, FrameRunModel &m, int) {
             if (QStringList no = refused(QStringLiteral("room field"), e2e::fill(w.user(), kLogin, QStringLiteral("tiRoomID"), QString())); !no.isEmpty())
                 return no;
             m.roomField.clear();
             return refused(QStringLiteral("Tab"), w.user().press(QStringLiteral("Tab")));
         }},
        // The account and password typed.
        {"account", 6, atLoginForm, [](const FrameRunModel &) { return upTo(framerun::kAccountCount); },
         [](FrameRunWorld &w, FrameRunModel &m, int arg) {
             const framerun::Credentials &who = framerun::kAccounts[arg];
             QStringList no = refused(QStringLiteral("account field"),
                                      e2e::fill(w.user(), kLogin, QStringLiteral("tiAccount"), QString::fromLatin1(who.account)));
             if (no.isEmpty())
                 no = refused(QStringLiteral("password field"),
                              e2e::fill(w.user(), kLogin, QStringLiteral("tiPassword"), QString::fromLatin1(who.password)));
             m.credentials = arg;
             return no;
         }},
        // Login: its button, or Return in the password field.
        {"enter", 6, [](const FrameRunModel &m) { return atLoginForm(m) && m.credentials != kUnknownCredentials; },
         [](const FrameRunModel &) { return upTo(2); },
         [](FrameRunWorld &w, FrameRunModel &m, int arg) {
             entered(m);
             if (arg == 0)
                 return refused(QStringLiteral("Login"), w.user().click(kLogin, 0, QStringLiteral("userLogin")));
             if (QStringList no = refused(QStringLiteral("password field"), w.user().typeInto(kLogin, QStringLiteral("tiPassword"), QString()));
                 !no.isEmpty())
                 return no;
             return refused(QStringLiteral("Return"), w.user().press(QStringLiteral("Return")));
         }},
        // The language switch: 简体中文 is the first button, English the second.
        {"language", 2, atLoginForm, [](const FrameRunModel &m) { return QList<int>{m.chinese ? 1 : 0}; },
         [](FrameRunWorld &w, FrameRunModel &m, int arg) {
             m.chinese = arg == 0;
             return refused(QStringLiteral("language"), w.user().click(QStringLiteral("SkinnedRadioButton"), arg));
         }},
        // The room password: right or wrong, sent with Return or the confirm button.
        {"roomPassword", 5, [](const FrameRunModel &m) { return m.view == View::RoomPassword && m.alert == Alert::None; },
         [](const FrameRunModel &) { return upTo(4); },
         [](FrameRunWorld &w, FrameRunModel &m, int arg) {
             const bool right = arg < 2;
             ++m.webRequests;
             if (right) {
                 m.view = View::Room;
             } else {
                 m.refuse("wrongRoomPassword");
             }
             const QString typed = right ? QString::fromLatin1(framerun::kRoomPassword) : QStringLiteral("wrong-%1").arg(arg);
             if (QStringList no = refused(QStringLiteral("room password field"),
                                          e2e::fill(w.user(), kRoomPasswordView, QStringLiteral("tiRoomPassword"), typed));
                 !no.isEmpty())
                 return no;
             return arg % 2 == 0 ? refused(QStringLiteral("Return"), w.user().press(QStringLiteral("Return")))
                                 : refused(QStringLiteral("confirm"), w.user().click(kRoomPasswordView, 0, QStringLiteral("btnConfirm")));
         }},
        // Back to the login view from the room password: Cancel or the close box.
        {"cancel", 3, [](const FrameRunModel &m) { return m.view == View::RoomPassword && m.alert == Alert::None; },
         [](const FrameRunModel &) { return upTo(2); },
         [](FrameRunWorld &w, FrameRunModel &m, int arg) {
             m.view = View::Login;
             m.inRoomAs.clear();
             return refused(QStringLiteral("cancel"),
                            w.user().click(kRoomPasswordView, 0, arg == 0 ? QStringLiteral("btnCancel") : QStringLiteral("closeBox")));
         }},
        // A refusal answered: Return, OK, Escape or its close box.
        {"dismiss", 8, [](const FrameRunModel &m) { return m.alert == Alert::Refusal && m.shown(); },
         [](const FrameRunModel &) { return upTo(4); },
         [](FrameRunWorld &w, FrameRunModel &m, int arg) {
             m.alert = Alert::None;
             m.refusal.clear();
             return refused(QStringLiteral("the message"), answerBox(w.user(), arg));
         }},
        // The window's close box, from the login view or the room; from the room-password view
        // and from the connection-error view (actions of their own, so that a run may leave
        // them out).
        {"close", 2, [](const FrameRunModel &m) { return closable(m) && (m.view == View::Login || m.view == View::Room); }, {}, closed},
        {"closeRoomPassword", 1, [](const FrameRunModel &m) { return closable(m) && m.view == View::RoomPassword; }, {}, closed},
        {"closeSentOut", 1, [](const FrameRunModel &m) { return closable(m) && m.view == View::ConnectError; }, {}, closed},
        // The question closing asks, answered: 0 Return (Yes), 1 Yes, 2 No, 3 Escape, 4 its close
        // box, 5 "Don't ask again" and No, 6 "Don't ask again" and Yes.
        {"answer", 6, [](const FrameRunModel &m) { return m.question(); },
         [](const FrameRunModel &m) { return m.alert == Alert::TrayOrLeave ? upTo(7) : upTo(5); },
         [](FrameRunWorld &w, FrameRunModel &m, int arg) {
             const bool trayOrLeave = m.alert == Alert::TrayOrLeave;
             m.alert = Alert::None;
             const bool yes = arg == 0 || arg == 1 || arg == 6;
             const bool no = arg == 2 || arg == 5;
             if (yes)
                 m.view = View::Ended;
             else if (no && trayOrLeave && m.tray)
                 m.view = View::InTray;      // (a tray gone since the question leaves the window shown)
             if (arg >= 5) {
                 m.dontAsk = true;
                 m.closeToTray = !yes;
             }
             if (arg >= 5)
                 if (QStringList no = refused(QStringLiteral("don't ask again"), w.user().click(kAlert, 0, QStringLiteral("rememberBox")));
                     !no.isEmpty())
                     return no;
             const int way = arg == 0 ? 0 : yes ? 1 : arg == 3 ? 2 : arg == 4 ? 3 : -1;
             if (way >= 0)
                 return refusedUnlessEnded(QStringLiteral("the question"), answerBox(w.user(), way), m);
             return refused(QStringLiteral("No"), w.user().click(kAlert, 0, QStringLiteral("btnClose")));
         }},
        // The program started again: after it ended, at the login view; from the tray, the window
        // comes back.
        {"start", 6, [](const FrameRunModel &m) { return !m.shown(); }, {},
         [](FrameRunWorld &w, FrameRunModel &m, int) {
             if (m.view == View::InTray) {
                 m.view = View::Room;
                 return w.user().startAgain(QString(), w.x().clientEnvironment()) == 0
                            ? QStringList()
                            : couldNotAct(QStringLiteral("a second start did not hand over"));
             }
             m.startedAgain();
             w.startUser();
             return QStringList();
         }, 30000},
        // Her account logs in a second time elsewhere: her program is sent out of the room.
        // (Into room 1001: the link of a room with a room password stops at its view.)
        {"secondLogin", 2, [](const FrameRunModel &m) { return m.view == View::Room && m.alert == Alert::None && m.room == QLatin1String("1001"); }, {},
         [](FrameRunWorld &w, FrameRunModel &m, int) {
             ++m.webRequests;
             m.view = View::ConnectError;
             for (const framerun::Credentials &who : framerun::kAccounts)
                 if (who.right && m.inRoomAs == QLatin1String(who.account)) {
                     const bool in = w.logInElsewhere(QString::fromLatin1(who.account), QString::fromLatin1(who.password));
                     w.endElsewhere();
                     if (!in)
                         return couldNotAct(QStringLiteral("the second login did not enter"));
                 }
             return QStringList();
         }, 30000},
        // Back to login from the connection-error view.
        {"backToLogin", 4, [](const FrameRunModel &m) { return m.view == View::ConnectError && m.alert == Alert::None; }, {},
         [](FrameRunWorld &w, FrameRunModel &m, int) {
             m.view = View::Login;
             m.inRoomAs.clear();
             m.credentials = kUnknownCredentials;
             QStringList no = refused(QStringLiteral("back to login"), w.user().click(QStringLiteral("UIConnectError"), 0, QStringLiteral("loginButton")));
             // What the fields hold now is the program's to keep; the password is not, unless
             // "Remember me" was ticked (the run never ticks it).
             if (no.isEmpty() && !w.user().waitFor([&](const QJsonObject &) { return !w.user().text(kLogin, QStringLiteral("tiRoomID")).isNull(); }, 15000))
                 no = QStringList{QStringLiteral("view"), QStringLiteral("no login view after back to login")};
             if (no.isEmpty()) {
                 m.roomField = w.user().text(kLogin, QStringLiteral("tiRoomID"));
                 if (const QString kept = w.user().text(kLogin, QStringLiteral("tiPassword")); !kept.isEmpty())
                     no = QStringList{QStringLiteral("password kept"),
                                      QStringLiteral("the password field holds %1 characters though \"Remember me\" was never ticked").arg(kept.size())};
             }
             return no;
         }},
        // The window manager's hand: maximised, or put at a place and size of the seed's.
        {"window", 5, [](const FrameRunModel &m) { return m.shown() && m.alert != Alert::Refusal; },
         [](const FrameRunModel &m) {
             QList<int> out;
             for (int i = 0; i < int(std::size(kPlaces)); ++i)
                 if (m.secondMonitor || !needsSecondMonitor(i))
                     out << i;
             return out;
         },
         [](FrameRunWorld &w, FrameRunModel &m, int arg) {
             m.window.reset();
             const QString why = arg == 0 ? w.maximise() : w.place(kPlaces[arg]);
             if (!why.isEmpty())
                 return couldNotAct(why);
             // The window manager and the program settle the window; then it is the user's.
             const bool maximised = arg == 0;
             m.window = FrameRunModel::windowOf(settledWindow(w.user(), [&](const QJsonObject &now) {
                 return now.value(QStringLiteral("maximized")).toBool() == maximised
                        && (maximised || (now.value(QStringLiteral("width")).toInt() == kPlaces[arg].width()
                                          && now.value(QStringLiteral("height")).toInt() == kPlaces[arg].height()));
             }, 5000));
             return QStringList();
         }},
        // The second monitor unplugged, or plugged back in: the window lands whole where it can.
        {"monitor", 2, [](const FrameRunModel &m) { return m.shown() && m.alert != Alert::Refusal; }, [](const FrameRunModel &m) { return QList<int>{m.secondMonitor ? 0 : 1}; },
         [](FrameRunWorld &w, FrameRunModel &m, int arg) {
             m.secondMonitor = arg == 1;
             w.plugSecondMonitor(m.secondMonitor);
             // The program's screens follow; the window's size is then the landing's.
             w.user().waitFor([&](const QJsonObject &) {
                 return w.user().request({{QStringLiteral("op"), QStringLiteral("frame")}}).value(QStringLiteral("screens")).toArray().size()
                        == (m.secondMonitor ? 2 : 1);
             }, 10000);
             if (m.window) {
                 const QJsonObject window = w.user().state().value(QStringLiteral("window")).toObject();
                 m.window->size = QSize(window.value(QStringLiteral("width")).toInt(), window.value(QStringLiteral("height")).toInt());
             }
             return QStringList();
         }},
        // A tray on the desktop, or none (its panel ended): a window kept in the tray comes back.
        {"tray", 2, [](const FrameRunModel &m) { return m.view != View::Ended && m.alert != Alert::Refusal; }, [](const FrameRunModel &m) { return QList<int>{m.tray ? 0 : 1}; },
         [](FrameRunWorld &w, FrameRunModel &m, int arg) {
             m.tray = arg == 1;
             if (!m.tray && m.view == View::InTray)
                 m.view = View::Room;
             if (!w.setTray(m.tray))
                 return couldNotAct(QStringLiteral("the tray did not start"));
             // The program sees the desktop's tray come and go (and closes by it) while it
             // shows its icon there: in the room. (Without the icon Qt may learn of it later.)
             const bool watched = m.view == View::Room || m.view == View::InTray;
             if (watched && !w.user().waitFor([&](const QJsonObject &state) { return state.value(QStringLiteral("tray")).toBool() == m.tray; }, 15000))
                 return QStringList{QStringLiteral("tray followed"),
                                    QStringLiteral("tray followed: the program still sees %1").arg(m.tray ? QStringLiteral("no tray") : QStringLiteral("a tray"))};
             return QStringList();
         }},
        // A tool window or the Apps menu opened from the room, looked at and closed again.
        {"tool", 6, [](const FrameRunModel &m) { return m.inRoom(); }, toolsFor,
         [](FrameRunWorld &w, FrameRunModel &, int arg) {
             const Tool &tool = kTools[arg];
             const QStringList opener = QString::fromLatin1(tool.opener).split(QLatin1Char('/'));
             const QString window = QString::fromLatin1(tool.window);
             ClientProcess &client = w.user();
             // A room narrower than its least size (on the small monitor) has no room for the
             // Apps entry and hides it.
             if (tool.menu && !client.shows(opener.at(0), opener.at(1))
                 && client.state().value(QStringLiteral("window")).toObject().value(QStringLiteral("width")).toInt() < kRoomLeastWidth)
                 return QStringList();
             QJsonObject shown;
             if (QStringList no = openFrom(client, QString::fromLatin1(tool.opener), window, &shown); !no.isEmpty())
                 return no;
             const QStringList placed = FrameRunChecker::besideItsOpener(client, FrameRunChecker::rectOf(shown), client.geometry(opener.at(0), opener.at(1)),
                                                                        tool.menu ? FrameRunChecker::kMenuReach : -1, window);
             closeAgain(client, window, tool.menu);
             return placed;
         }},
    };
    return all;
}

namespace {

// Both families, the frame's first.
const QList<FrameRunAction> &table()
{
    static const QList<FrameRunAction> all = frameActions() + roomActions();
    return all;
}

const Action *entry(const QString &name)
{
    for (const Action &each : table())
        if (name == QLatin1String(each.name))
            return &each;
    return nullptr;
}

QList<int> argsOf(const Action &action, const FrameRunModel &m)
{
    return action.args ? action.args(m) : QList<int>{0};
}

} // namespace
} // namespace framerun


FrameRunCatalogue::FrameRunCatalogue(FrameRunWorld &world, FrameRunModel &model) : m_world(world), m_model(model)
{
}

QStringList FrameRunCatalogue::actions()
{
    QStringList out;
    for (const framerun::Action &each : framerun::table())
        out << QString::fromLatin1(each.name);
    return out;
}

RunStep FrameRunCatalogue::draw(std::mt19937_64 &random) const
{
    QList<const framerun::Action *> open;
    quint64 total = 0;
    for (const framerun::Action &each : framerun::table())
        if (!m_leftOut.contains(QLatin1String(each.name)) && each.allowed(m_model) && !framerun::argsOf(each, m_model).isEmpty()) {
            open << &each;
            total += quint64(each.weight);
        }
    if (total == 0)
        return {};
    quint64 ticket = random() % total;
    const framerun::Action *chosen = open.last();
    for (const framerun::Action *each : std::as_const(open)) {
        if (ticket < quint64(each->weight)) {
            chosen = each;
            break;
        }
        ticket -= quint64(each->weight);
    }
    const QList<int> args = framerun::argsOf(*chosen, m_model);
    return RunStep{QString::fromLatin1(chosen->name), user(), args.at(int(random() % quint64(args.size())))};
}

bool FrameRunCatalogue::allows(const RunStep &step) const
{
    const framerun::Action *each = framerun::entry(step.action);
    return each && each->allowed(m_model) && framerun::argsOf(*each, m_model).contains(step.arg);
}

QStringList FrameRunCatalogue::perform(const RunStep &step)
{
    const framerun::Action *each = framerun::entry(step.action);
    if (!each)
        return {QStringLiteral("no such action"), step.action};
    return each->perform(m_world, m_model, step.arg);
}

int FrameRunCatalogue::settleMs(const RunStep &step) const
{
    const framerun::Action *each = framerun::entry(step.action);
    return each ? each->settleMs : 15000;
}
