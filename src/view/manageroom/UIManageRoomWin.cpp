/*
 * Builds the room settings window from a table of check boxes and a table of bindings, and turns
 * clicks into room events, web requests or changes of the model. For a room switch control runs in
 * a circle: the click flips the box, the operation sends the new value, and the binding marks the
 * box again when the room's value comes back. Meanwhile m_pending holds a timer that restores the
 * room's value if nothing comes. Rules answer with an optional, where nullopt means that the user
 * or the room they ask about is not there.
 */
#include "view/manageroom/UIManageRoomWin.h"

#include "app/WebConfig.h"
#include "common/RequestUtil.h"
#include "common/UIAlert.h"
#include "common/UIButton.h"
#include "event/ControlVideoEvent.h"
#include "event/EditRoomEvent.h"
#include "event/ForbidPrivateChatEvent.h"
#include "event/ListenEvent.h"
#include "event/LockEvent.h"
#include "event/MonitorEvent.h"
#include "event/SysLockEvent.h"
#include "event/BufferEvent.h"
#include "event/CallEvent.h"
#include "event/DibblingEvent.h"
#include "model/ManagementRight.h"
#include "model/QvliveModelLocator.h"
#include "model/SpeedTestUtil.h"
#include "model/WebReply.h"
#include "platform/device/Timer.h"
#include "platform/device/TrayHost.h"
#include "platform/events/EventDispatcher.h"
#include "skins/QVHSlider.h"
#include "skins/StyleClass.h"
#include "viewkit/PlainLabel.h"
#include "viewkit/SkinnedCheckBox.h"
#include "viewkit/ToolTipHost.h"
#include "viewkit/ViewSupport.h"
#include "view/right/PanelBindings.h"
#include "view/right/UIRight.h"
#include "view/setting/UIDissolveWin.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

using Bound = std::optional<QVariant>;
using BoundRule = std::function<Bound()>;

QvliveModelLocator *roomModel()
{
    return QvliveModelLocator::getInstance();
}
// Borrowed from the model's shared pointer and null without a current room. Fetch it again in a
// callback instead of keeping it, since the model may hold another room by then.
Room *theRoom()
{
    return roomModel()->currentRoom().get();
}
User *theUser()
{
    return roomModel()->currentUser().get();
}
// Looks the text up at the moment of the call, so a message or a binding run after a language
// change gets the new language.
QString settingsText(const char *key)
{
    return ViewSupport::text(QString::fromLatin1(key));
}

void dispatchRoomEvent(const platform::events::EventPtr &event)
{
    platform::events::EventDispatcher::instance().dispatchEvent(event);
}

// The user type that the events carry as operatorType; empty while no user is there, so callers
// need no check of their own.
QString selfType()
{
    return theUser() ? theUser()->userType() : QString();
}

// Who may see or use a control.
enum class Who {
    Always,
    RoomAdmin,          // the management right (ManagementRight)
    RoomAdminUnlimited, // ... unless the configuration limits room edits
    Presenter,
    Administrator,
    Browser,
    Desktop,
    DesktopWithTray,    // a choice to keep the room in the tray needs a tray to keep it in
    DesktopOrAdministrator,
    AutomaticLoginOffered,
    RoomPasswordManaged,
    TurnoverOffered,
};

// The configuration hides the turnover choice with exactly one `shieldTurnoverFlag` reading 1.
bool turnoverHiddenByConfig()
{
    // Without a configuration nothing is hidden, and the turnover choice is offered.
    if (!WebConfig::exists())
        return false;
    // The path takes the flag directly below the root element, whatever the root is called. A
    // value of " 1 " counts after trimming, "true" does not, and two such elements hide nothing.
    const auto nodes = WebConfig::getInstance()->select(QStringLiteral("/*/shieldTurnoverFlag"));
    return nodes.size() == 1 && QString::fromUtf8(nodes.first().node().text().get()).trimmed() == QLatin1String("1");
}

// Answers yes, no or not known. A rule that needs the user gives nullopt while there is none,
// which lets the binding use its own empty value instead of treating the missing user as a
// refusal. linksOf() must name the properties read here, or a control keeps a stale state after a
// change.
Bound allowed(Who who)
{
    const QString type = theUser() ? theUser()->userType() : QString();
    switch (who) {
    case Who::Always:
        return true;
    case Who::RoomAdmin:
        return theUser() ? Bound(ManagementRight::holds(theUser())) : std::nullopt;
    case Who::RoomAdminUnlimited:
        // The limit is asked before the user: with limitEditRoomFlag at 1 the answer is a firm no,
        // also while no user is there.
        if (roomModel()->limitEditRoomFlag() == 1)
            return false;
        return theUser() ? Bound(ManagementRight::holds(theUser())) : std::nullopt;
    case Who::Presenter:
        return theUser() ? Bound(type == User::USER_TYPE_ISSERVER()) : std::nullopt;
    case Who::Administrator:
        return theUser() ? Bound(type == User::USER_TYPE_ISADMIN()) : std::nullopt;
    case Who::Browser:
        return roomModel()->currentPlatform() == QLatin1String("0");
    case Who::Desktop:
        return roomModel()->currentPlatform() == QLatin1String("1");
    case Who::DesktopWithTray:
        return roomModel()->currentPlatform() == QLatin1String("1") && platform::device::TrayHost::instance().available();
    case Who::DesktopOrAdministrator:
        // On the desktop the user's type does not matter. Elsewhere it decides, and a missing user
        // leaves the answer open.
        if (roomModel()->currentPlatform() == QLatin1String("1"))
            return true;
        return theUser() ? Bound(type == User::USER_TYPE_ISADMIN()) : std::nullopt;
    case Who::AutomaticLoginOffered:
        return roomModel()->automaticLoginFlag();
    case Who::RoomPasswordManaged:
        return roomModel()->roomPwd() != -1;     // NaN is not -1
    case Who::TurnoverOffered:
        return !turnoverHiddenByConfig();
    }
    // The enumerators above all return, so this serves the compiler. Because the switch has no
    // default, a compiler can point out a new Who value that lacks a case.
    return std::nullopt;
}

// The counterpart of allowed(): the names of the model properties whose change makes a rule worth
// asking again. A new Who value needs a case in both functions. Always has no links because
// bindModel() adds no enabled or visible binding for it.
QStringList linksOf(Who who)
{
    switch (who) {
    case Who::Always:
        return {};
    case Who::RoomAdmin:
        return ManagementRight::fields(QStringLiteral("user."));
    case Who::RoomAdminUnlimited:
        return ManagementRight::fields(QStringLiteral("user.")) << QStringLiteral("limitEditRoomFlag");
    case Who::Presenter:
    case Who::Administrator:
        return {QStringLiteral("user.userType")};
    case Who::Browser:
    case Who::Desktop:
        return {QStringLiteral("currentPlatform")};
    case Who::DesktopWithTray:
        // The desktop's tray has no property to follow: each opening asks (show()).
        return {QStringLiteral("currentPlatform"), QStringLiteral("tray")};
    case Who::DesktopOrAdministrator:
        return {QStringLiteral("currentPlatform"), QStringLiteral("user.userType")};
    case Who::AutomaticLoginOffered:
        return {QStringLiteral("automaticLoginFlag")};
    case Who::RoomPasswordManaged:
        return {QStringLiteral("roomPwd")};
    case Who::TurnoverOffered:
        return {QStringLiteral("config")};
    }
    return {};
}

// What marks a check box: a room switch equal to 1, a device flag of the model, or nothing
// bound.
struct Mark {
    // At most one of the two getters is set. With neither but a link, bindModel() takes the
    // exitType rule; without a link the box gets no mark binding.
    double (Room::*roomFlag)() const = nullptr;
    bool (QvliveModelLocator::*modelFlag)() const = nullptr;
    const char *link = nullptr;
};
// For a switch kept in the room record. The roomFlag it sets also makes a click on the box wait
// for the server's echo, see build().
Mark roomIs1(double (Room::*flag)() const, const char *link)
{
    return {flag, nullptr, link};
}
// For a flag kept in the model. It has no echo to wait for, since the operation changes the model
// itself.
Mark modelIs(bool (QvliveModelLocator::*flag)() const, const char *link)
{
    return {nullptr, flag, link};
}

// One check box of the window, in the window's order.
struct BoxSpec {
    // The key under which addRow() stored the row. It has to be one that build() creates, because
    // the lookup gives null for another name.
    const char *row;
    const char *name;       // the box's name: its label key unless it has a name of its own
    const char *label;
    const char *tip;        // the tool tip of its cell
    Mark mark;
    Who enabled;
    Who shown;              // the cell's own rule, inside its row's
    // Called after the click has flipped the box, with the window and that box.
    std::function<void(UIManageRoomWin *, QCheckBox *)> click;
};

// The table from which build() makes the cells and bindModel() their bindings. It is built on the
// first call and shared afterwards. The order of entries with the same row is their order from
// left to right, and the name keys the maps of boxes and cells, so it has to be unique.
const QList<BoxSpec> &boxSpecs()
{
    using W = UIManageRoomWin;
    // Fits an operation without parameters to the click signature. The member pointer is captured
    // by value because the resulting function outlives this call.
    const auto op = [](void (W::*fn)()) { return [fn](W *w, QCheckBox *) { (w->*fn)(); }; };
    // The ban boxes ask for what the click made of them: ticked sets the ban, unticked lifts it
    // (the room's flag may not have followed an earlier click yet).
    const auto ban = [](void (QvliveModelLocator::*allow)(), void (QvliveModelLocator::*forbid)()) {
        return [=](W *, QCheckBox *box) {
            if (box->isChecked())
                (roomModel()->*forbid)();
            else
                (roomModel()->*allow)();
        };
    };
    // The rows R1 to R8 take three boxes apiece, which matches the cell width of a third.
    // UIManageRoomWin_Lock and UIManageRoomWin_DissolveRoom follow the same room.lock, so a change
    // of the lock marks both.
    static const QList<BoxSpec> specs = {
        {"L", "UIManageRoomWin_ListenFlag", "UIManageRoomWin_ListenFlag", "UIManageRoomWin_ListenFlagTip",
         roomIs1(&Room::listenFlag, "room.listenFlag"), Who::Always, Who::Always, op(&W::setListen)},
        {"R1", "UIUserListItem_BanAllVideo", "UIUserListItem_BanAllVideo", "UIUserListItem_BanAllVideo",
         roomIs1(&Room::limitAllVideoFlag, "room.limitAllVideoFlag"), Who::Always, Who::Always,
         ban(&QvliveModelLocator::allowAllVideoHandle, &QvliveModelLocator::forbidAllVideoHandle)},
        {"R1", "UIUserListItem_BanAllAudio", "UIUserListItem_BanAllAudio", "UIUserListItem_BanAllAudio",
         roomIs1(&Room::limitAllAudioFlag, "room.limitAllAudioFlag"), Who::Always, Who::Always,
         ban(&QvliveModelLocator::allowAllAudioHandle, &QvliveModelLocator::forbidAllAudioHandle)},
        {"R1", "UIUserListItem_BanAllMessage", "UIUserListItem_BanAllMessage", "UIUserListItem_BanAllMessage",
         roomIs1(&Room::limitAllMessageFlag, "room.limitAllMessageFlag"), Who::Always, Who::Always,
         ban(&QvliveModelLocator::allowAllMessageHandle, &QvliveModelLocator::forbidAllMessageHandle)},
        {"R2", "UIManageRoomWin_ForbidPrivateChat", "UIManageRoomWin_ForbidPrivateChat", "UIManageRoomWin_ForbidPrivateChatTip",
         roomIs1(&Room::forbidPrivateChatFlag, "room.forbidPrivateChatFlag"), Who::RoomAdmin, Who::Always,
         op(&W::setForbidPrivateChat)},
        {"R2", "UIManageRoomWin_ApprovalChatFlag", "UIManageRoomWin_ApprovalChatFlag", "UIManageRoomWin_ApprovalChatFlagTip",
         roomIs1(&Room::approvalChatFlag, "room.approvalChatFlag"), Who::RoomAdmin, Who::Always, op(&W::setApprovalChatFlag)},
        {"R2", "UIManageRoomWin_OnlyToAdminChatFlag", "UIManageRoomWin_OnlyToAdminChatFlag",
         "UIManageRoomWin_OnlyToAdminChatFlagTip", roomIs1(&Room::onlyToAdminChatFlag, "room.onlyToAdminChatFlag"),
         Who::RoomAdmin, Who::Always, op(&W::setOnlyToAdminChatFlag)},
        {"R3", "UIManageRoomWin_Lock", "UIManageRoomWin_Lock", "UIManageRoomWin_LockTip", roomIs1(&Room::lock, "room.lock"),
         Who::RoomAdmin, Who::Always, op(&W::setLock)},
        {"R3", "cbBandwidthMode", "Public_SaveBandwidth", "Public_SaveBandwidthTip",
         modelIs(&QvliveModelLocator::cbBandwidthMode, "cbBandwidthMode"), Who::Always, Who::Always,
         [](W *, QCheckBox *box) {
             // When the model holds no UIRight the cast gives null and the click changes nothing
             // but the box.
             if (auto *right = qobject_cast<UIRight *>(roomModel()->uiRight().data()))
                 right->setBandwidthMode(box->isChecked());
         }},
        {"R3", "UIRoom_AutoHands", "UIRoom_AutoHands", "UIRoom_AutoHandsTip", roomIs1(&Room::autoMic, "room.autoMic"),
         Who::RoomAdmin, Who::Always, [](W *, QCheckBox *) { roomModel()->setAutoMic(); }},
        {"R4", "cbSysLock", "UIManageRoomWin_LockScreen", "UIManageRoomWin_LockScreenTip", roomIs1(&Room::sysLock, "room.sysLock"),
         Who::RoomAdmin, Who::Always, op(&W::sysLock)},
        {"R4", "UIManageRoomWin_OpenPlayer", "UIManageRoomWin_OpenPlayer", "UIManageRoomWin_OpenPlayerTip",
         roomIs1(&Room::dibbling, "room.dibbling"), Who::RoomAdminUnlimited, Who::Always, op(&W::setDibbling)},
        {"R4", "UIManageRoomWin_OpenCall", "UIManageRoomWin_OpenCall", "UIManageRoomWin_OpenCallTip",
         roomIs1(&Room::callFlag, "room.callFlag"), Who::RoomAdminUnlimited, Who::Always, op(&W::setCall)},
        {"R5", "UIManageRoomWin_ShieldSystemInfoFlag", "UIManageRoomWin_ShieldSystemInfoFlag",
         "UIManageRoomWin_ShieldSystemInfoFlagTip", modelIs(&QvliveModelLocator::shieldSystemInfoFlag, "shieldSystemInfoFlag"),
         Who::Always, Who::Always, op(&W::setSystemInfoFlag)},
        {"R5", "UIManageRoomWin_ShareScreenVideoFlag", "UIManageRoomWin_ShareScreenVideoFlag",
         "UIManageRoomWin_ShareScreenVideoFlagTip", roomIs1(&Room::ssVideoFlag, "room.ssVideoFlag"), Who::RoomAdmin, Who::Always,
         [](W *w, QCheckBox *) { w->setControlVideo(QStringLiteral("ss")); }},
        {"R5", "UIManageRoomWin_HandwriteVideoFlag", "UIManageRoomWin_HandwriteVideoFlag",
         "UIManageRoomWin_HandwriteVideoFlagTip", roomIs1(&Room::hwVideoFlag, "room.hwVideoFlag"), Who::RoomAdmin, Who::Always,
         [](W *w, QCheckBox *) { w->setControlVideo(QStringLiteral("hw")); }},
        {"R6", "UIManageRoomWin_MonitoringFlag", "UIManageRoomWin_MonitoringFlag", "UIManageRoomWin_MonitoringFlagTip",
         roomIs1(&Room::monitoringFlag, "room.monitoringFlag"), Who::Presenter, Who::Always, op(&W::setMonitor)},
        {"R6", "cbSynchOperate", "UIRoom_Synch", "UIRoom_SynchTip", roomIs1(&Room::synch, "room.synch"), Who::Presenter,
         Who::Always, [](W *, QCheckBox *box) { roomModel()->setSynchOperate(box->isChecked()); }},
        {"R6", "UIManageRoomWin_MessageReminding", "UIManageRoomWin_MessageReminding", "UIManageRoomWin_MessageRemindingTip",
         modelIs(&QvliveModelLocator::messageRemindingFlag, "messageRemindingFlag"), Who::Browser, Who::Always,
         op(&W::setMessageRemindingFlag)},
        {"R7", "UIManageRoomWin_ScreenShotHideFlag", "UIManageRoomWin_ScreenShotHideFlag",
         "UIManageRoomWin_ScreenShotHideFlagTip", modelIs(&QvliveModelLocator::screenShotHideFlag, "screenShotHideFlag"),
         Who::Always, Who::Always, op(&W::setScreenShotHideFlag)},
        {"R7", "UIManageRoomWin_ShieldTurnover", "UIManageRoomWin_ShieldTurnover", "UIManageRoomWin_ShieldTurnoverTip",
         modelIs(&QvliveModelLocator::shieldTurnoverFlag, "shieldTurnoverFlag"), Who::Presenter, Who::TurnoverOffered,
         op(&W::setTurnoverFlag)},
        {"R7", "UIManageRoomWin_ShieldEnterSound", "UIManageRoomWin_ShieldEnterSound", "UIManageRoomWin_ShieldEnterSoundTip",
         modelIs(&QvliveModelLocator::shieldEnterSoundFlag, "shieldEnterSoundFlag"), Who::Presenter, Who::Always,
         op(&W::setEnterSoundFlag)},
        {"R8", "cbExitMinTray", "UIManageRoomWin_ExitMinTray", "UIManageRoomWin_ExitMinTrayTip", {nullptr, nullptr, "exitType"},
         Who::Always, Who::DesktopWithTray, [](W *, QCheckBox *box) { roomModel()->setCloseToTray(box->isChecked()); }},
        {"R8", "cbAutomaticLogin", "UIManageRoomWin_AutomaticLogin", "UIManageRoomWin_AutomaticLoginTip", {},
         Who::AutomaticLoginOffered, Who::Desktop, [](W *, QCheckBox *box) { roomModel()->setAutomaticLogin(box->isChecked()); }},
        {"R8", "UIManageRoomWin_DissolveRoom", "UIManageRoomWin_DissolveRoom", "UIManageRoomWin_DissolveRoomTip",
         roomIs1(&Room::lock, "room.lock"), Who::Administrator, Who::Administrator, op(&W::setDissolve)},
    };
    return specs;
}

// Shown and counted in the layout together: a hidden row or cell leaves no gap.
void showInLayout(QWidget *widget, bool shown)
{
    ViewSupport::setShownInLayout(widget, shown, shown);
}

QLabel *lwLabel(QWidget *parent)
{
    QLabel *label = plainLabel(parent);
    StyleClass::set(label, QStringLiteral("lw"));
    return label;
}

// An input with the window's bordered white box around it.
QLineEdit *borderedInput(QWidget *parent, QHBoxLayout *into, int width, int height, const QString &name)
{
    auto *box = new QFrame(parent);
    box->setObjectName(name + QStringLiteral("Box"));
    StyleClass::set(box, QStringLiteral("whiteBorderBox"));
    box->setFixedWidth(width);
    // A height of 0 or less leaves the height to the layout.
    if (height > 0)
        box->setFixedHeight(height);
    auto *inside = new QHBoxLayout(box);
    // One pixel on each side keeps the box's border visible around the frameless input.
    inside->setContentsMargins(1, 1, 1, 1);
    auto *input = new QLineEdit(box);
    input->setObjectName(name);
    input->setFrame(false);
    StyleClass::set(input, QStringLiteral("lw"));
    inside->addWidget(input);
    into->addWidget(box);
    return input;
}

} // namespace

// ---------------------------------------------------------------- window

UIManageRoomWin::UIManageRoomWin(QWidget *parent)
    : ToolWindow(QStringLiteral("UIRoom_RoomSettings"), kWidth, parent), m_bindings(new PanelBindings(this))
{
    setObjectName(QStringLiteral("UIManageRoomWin"));
    // The order matters: bindModel() looks up the rows, cells and boxes that build() creates, and
    // the first run of the bindings needs the complete table.
    build();
    bindModel();
    m_bindings->followRoomModel();
    m_bindings->runAll();
}

// Opens the window and refreshes what the bindings do not bring up to date by themselves. The
// password is requested here and arrives later, so the window comes to the front without waiting
// for it.
UIManageRoomWin *UIManageRoomWin::show(QWidget *parent)
{
    UIManageRoomWin *window = open(parent);
    // What may change between openings: the speed test's results, the room's password, the
    // remembered login and the desktop's tray.
    roomModel()->setSpeedTestTip(QString());
    // The tip was emptied just above, which lets speedTest() start again; the figures of the last
    // test go with it.
    window->resetLines();
    window->getRoomPassword();
    window->getAutomaticLogin();
    // The tray may have come or gone since the last opening.
    window->m_bindings->changed(QStringLiteral("tray"));
    window->bringToFront();
    return window;
}

QStringList UIManageRoomWin::boxNames() const
{
    QStringList names;
    for (const BoxSpec &spec : boxSpecs())
        names << QString::fromLatin1(spec.name);
    return names;
}

// Makes a row of fixed height and stores it under its bare name, while the object name gets the
// prefix "row". The caller still has to put it into the column. The layout is a QHBoxLayout, and
// the casts in build() rely on that.
QWidget *UIManageRoomWin::addRow(const QString &name, int height, int gap)
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("row") + name);
    row->setFixedHeight(height);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    m_rows.insert(name, row);
    return row;
}

// Creates the rows first, then the check boxes from boxSpecs(), then the special inputs of the
// rows L and B. Texts, tips, marks and visibility are left to bindModel(), which finds the widgets
// through m_rows, m_boxes, m_cells and their object names.
void UIManageRoomWin::build()
{
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(10, 5, 10, 10);
    column->setSpacing(0);
    body()->addWidget(content);

    // Row L: listening switch, listening time, room password.
    QWidget *rowL = addRow(QStringLiteral("L"), 50, 2);
    auto *rowLLayout = static_cast<QHBoxLayout *>(rowL->layout());
    column->addWidget(rowL);
    // Row B: the buffer time.
    QWidget *rowB = addRow(QStringLiteral("B"), 50, 0);
    column->addWidget(rowB);
    for (int i = 1; i <= 8; ++i)
        column->addWidget(addRow(QStringLiteral("R%1").arg(i), 40, 2));

    for (const BoxSpec &spec : boxSpecs()) {
        const QString name = QString::fromLatin1(spec.name);
        // A cell belongs to the row its entry names, so hiding the row hides its cells as well,
        // whatever their own rules say.
        QWidget *rowWidget = m_rows.value(QString::fromLatin1(spec.row));
        auto *cell = new QWidget(rowWidget);
        cell->setObjectName(name + QStringLiteral("Cell"));
        auto *cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->setSpacing(2);
        auto *box = new SkinnedCheckBox(cell);
        box->setObjectName(name);
        box->setCursor(Qt::PointingHandCursor);
        StyleClass::set(box, QStringLiteral("lw"));
        cellLayout->addWidget(box);
        cellLayout->addStretch(1);
        // The tip is on the cell, so it also shows over the free space beside the box. bindModel()
        // supplies its text.
        ToolTipHost::install(cell, ToolTipHost::textTip(200));
        m_boxes.insert(name, box);
        m_cells.insert(name, cell);
        if (QLatin1String(spec.row) == QLatin1String("L")) {
            // Held to the width its content needs, so the listening time and the password, both
            // added with stretch 1, share the rest of the row.
            cell->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
            rowLLayout->addWidget(cell);
        } else {
            // A third of the row's room each, also when a neighbour is hidden.
            cell->setFixedWidth(kCellWidth);
            static_cast<QHBoxLayout *>(rowWidget->layout())->addWidget(cell);
        }
        // The click has already flipped the box: the operations read its new state.
        // A room switch waits for the server's echo; the dissolve box quietly, since its
        // confirmation may be cancelled.
        const auto click = spec.click;
        // Covers the boxes whose mark comes from the room record. Flags of the model and choices
        // of the desktop have no echo and get no timer.
        const bool roomSwitch = spec.mark.roomFlag != nullptr;
        const bool silent = name == QLatin1String("UIManageRoomWin_DissolveRoom");
        // clicked comes from the user's action and not from setChecked(), so a mark set by a
        // binding does not send the switch out again.
        connect(box, &QCheckBox::clicked, this, [this, box, click, roomSwitch, silent] {
            // The wait starts before the operation runs. An operation that refuses, as setListen()
            // does for a time out of range, calls showRoomValue() and so drops this timer; in the
            // reverse order the timer would outlive the refusal and report it a second time.
            if (roomSwitch && theRoom())
                awaitEcho(box, silent);
            click(this, box);
        });
    }

    // The room the cells leave stays at the right of their rows.
    for (int i = 1; i <= 8; ++i)
        static_cast<QHBoxLayout *>(row(QStringLiteral("R%1").arg(i))->layout())->addStretch(1);

    // Listening time.
    auto *timeCell = new QWidget(rowL);
    timeCell->setObjectName(QStringLiteral("listenTimeCell"));
    auto *timeLayout = new QHBoxLayout(timeCell);
    timeLayout->setContentsMargins(4, 0, 0, 0);
    timeLayout->setSpacing(0);
    QLabel *timeText = lwLabel(timeCell);
    timeText->setObjectName(QStringLiteral("listenTimeText"));
    timeLayout->addWidget(timeText);
    m_tiListenTime = borderedInput(timeCell, timeLayout, 150, 30, QStringLiteral("tiListenTime"));
    // Digits only, and no more than the largest time has: a longer number never wraps round.
    m_tiListenTime->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_tiListenTime));
    m_tiListenTime->setMaxLength(kListenTimeDigits);
    // The listening time has no confirm button: the filter catches the loss of focus and hands the
    // text to setListenTime().
    m_tiListenTime->installEventFilter(this);
    timeLayout->addStretch(1);
    rowLLayout->addWidget(timeCell, 1);
    m_cells.insert(QStringLiteral("listenTimeCell"), timeCell);

    // Room password: the field shows the room's password, masked, as the web application gives
    // it to a manager, so the button beside it stores what the field holds.
    auto *passwordCell = new QWidget(rowL);
    passwordCell->setObjectName(QStringLiteral("passwordCell"));
    auto *passwordLayout = new QHBoxLayout(passwordCell);
    passwordLayout->setContentsMargins(4, 0, 0, 0);
    passwordLayout->setSpacing(0);
    QLabel *passwordText = lwLabel(passwordCell);
    passwordText->setObjectName(QStringLiteral("roomPasswordText"));
    passwordLayout->addWidget(passwordText);
    m_tiRoomPassword = borderedInput(passwordCell, passwordLayout, 100, 30, QStringLiteral("tiRoomPassword"));
    m_tiRoomPassword->setEchoMode(QLineEdit::Password);
    auto *confirm = new UIButton(passwordCell);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    confirm->setH(26);
    confirm->setMw(40);
    connect(confirm, &UIButton::clicked, this, &UIManageRoomWin::setRoomPassword);
    passwordLayout->addWidget(confirm);
    passwordLayout->addStretch(1);
    rowLLayout->addWidget(passwordCell, 1);
    // bindModel() looks the cell up under this name to hide it while roomPwd is -1.
    m_cells.insert(QStringLiteral("passwordCell"), passwordCell);
    // bindModel() casts this pointer back to UIButton to set its text, so it has to stay a
    // UIButton.
    m_confirm = confirm;

    // Buffer time.
    auto *rowBLayout = static_cast<QHBoxLayout *>(rowB->layout());
    QLabel *bufferText = lwLabel(rowB);
    bufferText->setObjectName(QStringLiteral("bufferTimeText"));
    rowBLayout->addWidget(bufferText);
    // The slider draws its thumb above and below its 15-pixel track: it sits in a holder that
    // leaves the thumb room.
    auto *holder = new QWidget(rowB);
    // 200 + 2 * 8 by 15 + 2 * 8, which leaves eight pixels on each side of the slider placed at
    // (8, 8).
    holder->setFixedSize(216, 31);
    m_btHSlider = new QVHSlider(holder);
    m_btHSlider->setObjectName(QStringLiteral("btHSlider"));
    m_btHSlider->setMinimum(0);
    m_btHSlider->setMaximum(50);
    // The slider counts in tenths: its range of 0 to 50 reads as 0 to 5, and one snap of 5 as a
    // step of 0.5.
    m_btHSlider->setSnapInterval(5);
    m_btHSlider->setGeometry(8, 8, 200, 15);
    m_btHSlider->setShowDataTip(true);
    m_btHSlider->setDataTipFormatFunction(&UIManageRoomWin::setHSliderFormatFunction);
    m_btHSlider->setThumbTop(-8);
    m_btHSlider->setCornerRadius(6);
    m_btHSlider->setTrackColor(0x666666);
    m_btHSlider->setTrackHighLightColor(0x6AC3ED);
    m_btHSlider->setStyle(QStringLiteral("liveDragging"), true);
    m_btHSlider->setCursor(Qt::PointingHandCursor);
    ToolTipHost::install(m_btHSlider, ToolTipHost::textTip(0));
    // The buffer time is sent when the thumb is let go, not at the steps of a drag, so one drag
    // makes one event.
    connect(m_btHSlider, &QVHSlider::thumbRelease, this, [this] { btHSliderRelease(int(m_btHSlider->value())); });
    // Tells the bindings about the slider's own value, which is no property of the model; the tool
    // tip depends on this link.
    connect(m_btHSlider, &QVHSlider::valueCommit, this, [this] { m_bindings->changed(QStringLiteral("btHSlider.value")); });
    rowBLayout->addWidget(holder);
    rowBLayout->addStretch(1);
}

// Leaving the listening-time field commits it. The event still goes on to the base class, so the
// field handles the loss of focus as usual.
bool UIManageRoomWin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tiListenTime && event->type() == QEvent::FocusOut)
        setListenTime();
    return ToolWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- bindings

void UIManageRoomWin::bindModel()
{
    struct Binding {
        // Object name and property joined by a dot. showRoomValue() and the operations pass the
        // part before the dot to childCreated(), so it has to match the name used there.
        QString destination;
        // The properties whose change runs the rule again.
        QStringList links;
        BoundRule rule;
        std::function<void(const QVariant &)> set;
        // The value for the time when the rule answers nullopt: false for a visibility, a mark or
        // an enabled state, an empty text for a label.
        QVariant empty;
    };
    QList<Binding> table;
    // Keeps just the pointer to the key, which is fine for the string literals passed here, as
    // they live as long as the program.
    const auto textOf = [](const char *key) -> BoundRule { return [key]() -> Bound { return settingsText(key); }; };
    const auto setText = [](QLabel *label) { return [label](const QVariant &v) { label->setText(v.toString()); }; };
    const auto setTip = [](QWidget *widget) { return [widget](const QVariant &v) { widget->setToolTip(v.toString()); }; };
    // The window measures its content: a row that hides or comes back changes its height.
    const auto shownBy = [this](QWidget *widget) {
        // Shows or hides the widget, then discards the cached sizes of the layouts from its parent
        // up to the window. Without that the window could be measured with the height it had
        // before the change.
        return [this, widget](const QVariant &v) {
            showInLayout(widget, v.toBool());
            for (QWidget *holder = widget->parentWidget(); holder; holder = holder->parentWidget()) {
                if (holder->layout())
                    holder->layout()->invalidate();
                if (holder == this)
                    break;
            }
            // The layouts take the change in on their next pass; the height follows then.
            QMetaObject::invokeMethod(this, [this] { resize(width(), sizeHint().height()); }, Qt::QueuedConnection);
        };
    };
    const auto rowRule = [](Who who) -> BoundRule { return [who] { return allowed(who); }; };

    // Rows and cells with a visibility rule of their own.
    // The listening and password row, like the room edits stored on the web application, follow
    // the right as it is now (given or taken during the class), not the login's copy of it.
    table.append({"L.visible", linksOf(Who::RoomAdmin), rowRule(Who::RoomAdmin), shownBy(row("L")), false});
    // The right governs the whole row, which is why the three ban boxes in it carry no enabled
    // rule of their own.
    table.append({"R1.visible", linksOf(Who::RoomAdmin), rowRule(Who::RoomAdmin), shownBy(row("R1")), false});
    // The row appears when at least one kind of its cells may be used, and the cells then decide
    // for themselves. An administrator in the browser sees just the dissolve box; on the desktop
    // another user sees automatic login and, where a tray is available, the tray choice.
    table.append({"R8.visible", linksOf(Who::DesktopOrAdministrator), rowRule(Who::DesktopOrAdministrator), shownBy(row("R8")),
                  false});
    // The cell sits in row L, so the password shows when the user holds the management right and
    // roomPwd is not -1.
    table.append({"passwordCell.visible", linksOf(Who::RoomPasswordManaged), rowRule(Who::RoomPasswordManaged),
                  shownBy(cell("passwordCell")), false});

    // The check boxes: label, tool tip of the cell, mark, enabled state, the cell's visibility.
    for (const BoxSpec &spec : boxSpecs()) {
        const QString name = QString::fromLatin1(spec.name);
        QCheckBox *box = checkBox(name);
        QWidget *boxCell = cell(name);
        table.append({name + ".label", {"lang"}, textOf(spec.label), [box](const QVariant &v) { box->setText(v.toString()); },
                      QString()});
        if (name == QLatin1String("UIManageRoomWin_DissolveRoom")) {
            // Only an administrator sees the cell, and only an administrator gets its tip.
            table.append({name + "Cell.toolTip", {"lang", "user.userType"},
                          [tip = spec.tip]() -> Bound {
                              const Bound admin = allowed(Who::Administrator);
                              // While the user is not known there is no answer about the tip
                              // either, and the empty text applies.
                              if (!admin)
                                  return std::nullopt;
                              return admin->toBool() ? settingsText(tip) : QString();
                          },
                          setTip(boxCell), QString()});
        } else {
            table.append({name + "Cell.toolTip", {"lang"}, textOf(spec.tip), setTip(boxCell), QString()});
        }
        const Mark mark = spec.mark;
        // cbAutomaticLogin has no link and so no binding for its mark; getAutomaticLogin() sets it
        // at each opening.
        if (mark.link) {
            // Picks the source of the mark: the room's flag, the model's flag, or exitType equal
            // to 0. The last is the fallback for a mark with a link alone, so another box of that
            // kind would need a branch here. A room flag counts when it is exactly 1; a missing
            // value (NaN) leaves the box unticked.
            BoundRule marked;
            if (mark.roomFlag)
                marked = [mark]() -> Bound { return theRoom() ? Bound((theRoom()->*mark.roomFlag)() == 1) : std::nullopt; };
            else if (mark.modelFlag)
                marked = [mark]() -> Bound { return (roomModel()->*mark.modelFlag)(); };
            else
                marked = []() -> Bound { return roomModel()->exitType() == 0; };
            table.append({name + ".selected", {QString::fromLatin1(mark.link)}, marked,
                          [this, box](const QVariant &v) {
                              box->setChecked(v.toBool());
                              // The room's value has come: nothing more to wait for.
                              dropPending(box);
                          },
                          false});
        }
        // Boxes with Always get no binding and stay enabled as created.
        if (spec.enabled != Who::Always)
            table.append({name + ".enabled", linksOf(spec.enabled), rowRule(spec.enabled),
                          [box](const QVariant &v) { box->setEnabled(v.toBool()); }, false});
        // This rule works inside the row's: a cell allowed here still stays out of sight in a
        // hidden row.
        if (spec.shown != Who::Always)
            table.append({name + "Cell.visible", linksOf(spec.shown), rowRule(spec.shown), shownBy(boxCell), false});
    }

    // Listening time, password line and buffer time.
    table.append({"listenTimeText.text", {"lang"}, textOf("UIManageRoomWin_ListenTime"),
                  setText(findChild<QLabel *>(QStringLiteral("listenTimeText"))), QString()});
    table.append({"tiListenTime.text", {"room.listenTime"},
                  []() -> Bound {
                      if (!theRoom())
                          return std::nullopt;
                      // A time the room record lacks shows as an empty box, not as "nan".
                      const double time = theRoom()->listenTime();
                      // Seventeen significant digits keep a whole number free of an exponent:
                      // 2147483647 appears in full, where the default six digits would give
                      // 2.14748e+09, which the digits-only field does not accept.
                      return std::isfinite(time) ? QString::number(time, 'g', 17) : QString();
                  },
                  [this](const QVariant &v) { m_tiListenTime->setText(v.toString()); }, QString()});
    table.append({"roomPasswordText.text", {"lang"}, textOf("UIManageRoomWin_RoomPassword"),
                  setText(findChild<QLabel *>(QStringLiteral("roomPasswordText"))), QString()});
    table.append({"tiRoomPassword.text", {"roomPassword"}, []() -> Bound { return roomModel()->roomPassword(); },
                  [this](const QVariant &v) { m_tiRoomPassword->setText(v.toString()); }, QString()});
    table.append({"confirmButton.text", {"lang"}, textOf("Public_Confirm"),
                  [this](const QVariant &v) { static_cast<UIButton *>(m_confirm)->setText(v.toString()); }, QString()});
    table.append({"bufferTimeText.text", {"lang"}, textOf("UIManageRoomWin_BufferTime"),
                  setText(findChild<QLabel *>(QStringLiteral("bufferTimeText"))), QString()});
    table.append({"btHSlider.enabled", linksOf(Who::RoomAdmin), rowRule(Who::RoomAdmin),
                  [this](const QVariant &v) { m_btHSlider->setEnabled(v.toBool()); }, false});
    // The tip follows the thumb (the slider's own value), before the value is sent.
    table.append({"btHSlider.toolTip", {"lang", "btHSlider.value"},
                  [this]() -> Bound {
                      // A slider value of 25 gives 2.5. The fraction is cut off first, as in
                      // setHSliderFormatFunction(), so the tip and the data tip agree.
                      const double tenths = std::trunc(m_btHSlider->value()) / 10;
                      return ViewSupport::text(QStringLiteral("UIManageRoomWin_BufferTimeTip"), {platform::Value(tenths)});
                  },
                  setTip(m_btHSlider), QString()});
    table.append({"btHSlider.value", {"room.bufferTime"},
                  []() -> Bound { return theRoom() ? Bound(theRoom()->bufferTime()) : std::nullopt; },
                  [this](const QVariant &v) {
                      const double value = v.toDouble();
                      // A buffer time the room record lacks puts the thumb at 0 instead of handing
                      // the slider a NaN.
                      m_btHSlider->setValue(std::isfinite(value) ? value : 0);
                  },
                  0.0});

    for (const Binding &b : table)
        m_bindings->add(b.destination, b.links, b.rule, b.set, b.empty);
}

// ---------------------------------------------------------------- rules

double UIManageRoomWin::toggled(double value)
{
    // 0 becomes 1 and everything else becomes 0, so 1 gives 0 and so does a missing value, since
    // NaN does not equal 0.
    return value == 0 ? 1 : 0;
}

// Turns the field's text into a time, or nullopt when it does not fit. An empty field means 0,
// "2147483647" is the largest time accepted, and "2147483648" is refused.
std::optional<int> UIManageRoomWin::listenTimeOf(const QString &digits)
{
    if (digits.isEmpty())
        return 0;
    if (digits.size() > kListenTimeDigits)
        return std::nullopt;
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok);
    // Compared while still 64 bits wide; after the narrowing below, a number that is too large
    // could no longer be told from a valid one.
    if (!ok || value > qulonglong(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return int(value);
}

// Writes a slider value as the buffer time shown: 25 gives "2.5", 50 gives "5", and 7.9 is cut to
// 7 and gives "0.7".
QString UIManageRoomWin::setHSliderFormatFunction(double value)
{
    return QString::number(std::trunc(value) / 10, 'g', 15);
}

// ---------------------------------------------------------------- operations

void UIManageRoomWin::dropPending(QCheckBox *box)
{
    // take() also removes the entry, so a box has at most one timer in the map. Without an entry,
    // or when the timer has already gone with its box, the pointer is null and there is nothing to
    // stop.
    if (QPointer<platform::device::Timer> timer = m_pending.take(box)) {
        timer->stop();
        // Deleted later and not at once, because this also runs from the timer's own timeout by
        // way of showRoomValue().
        timer->deleteLater();
    }
}

// Takes back what a click did to the box. The room's value has not changed, so no change notice
// would bring the old mark back; the box's bindings have to be run again by name.
void UIManageRoomWin::showRoomValue(QCheckBox *box)
{
    dropPending(box);
    m_bindings->childCreated(box->objectName());
}

// Gives the server kEchoTimeoutMs to send the value back. If the mark's binding runs in that time
// it drops the timer; otherwise the box returns to the room's value and, unless silent, the user
// is told. A second click replaces the timer, so the wait starts afresh.
void UIManageRoomWin::awaitEcho(QCheckBox *box, bool silent)
{
    dropPending(box);
    // The box is the timer's parent, so the timer cannot fire for a box that no longer exists.
    auto *timer = new platform::device::Timer(kEchoTimeoutMs, true, box);
    m_pending.insert(box, timer);
    connect(timer, &platform::device::Timer::timeout, this, [this, box, silent] {
        showRoomValue(box);
        if (!silent)
            UIAlert::showAlert(settingsText("UIManageRoomWin_NotApplied"), 2, true, false);
    });
    timer->start();
}

void UIManageRoomWin::dispatchSwitch(const std::function<void()> &send)
{
    // The send functions read the room without checking it; this is the check they rely on. They
    // run at once, within this call, so the room cannot be gone in between.
    if (theRoom())
        send();
}

// Switches listening on or off. One event carries both the flag and the time, so the field is
// checked first; a time out of range sends nothing and puts both the box and the field back. With
// the flag at 0 and an empty field the event carries flag 1 and time 0.
void UIManageRoomWin::setListen()
{
    QCheckBox *box = checkBox(QStringLiteral("UIManageRoomWin_ListenFlag"));
    const std::optional<int> time = listenTimeOf(m_tiListenTime->text());
    if (!time) {
        showRoomValue(box);
        m_bindings->childCreated(QStringLiteral("tiListenTime"));
        UIAlert::showAlert(settingsText("UIManageRoomWin_ListenTimeRange"), 2, true, false);
        return;
    }
    dispatchSwitch([time] {
        auto event = std::make_shared<ListenEvent>(ListenEvent::LISTEN_EVENT);
        event->operatorType = selfType();
        // Taken from the room's flag and not from the box, which the click has already flipped.
        event->listenFlag = toggled(theRoom()->listenFlag());
        event->listenTime = *time;
        dispatchRoomEvent(event);
    });
}

// Sends a time changed in the field and leaves the flag as the room has it. A text out of range is
// replaced by the room's time and reported.
void UIManageRoomWin::setListenTime()
{
    if (!theRoom())
        return;
    const std::optional<int> time = listenTimeOf(m_tiListenTime->text());
    if (!time) {
        m_bindings->childCreated(QStringLiteral("tiListenTime"));
        UIAlert::showAlert(settingsText("UIManageRoomWin_ListenTimeRange"), 2, true, false);
        return;
    }
    // Losing the focus without a change sends nothing; otherwise a mere pass through the field
    // would cause an event.
    if (*time == theRoom()->listenTime())
        return;
    auto event = std::make_shared<ListenEvent>(ListenEvent::LISTEN_EVENT);
    event->operatorType = selfType();
    event->listenFlag = theRoom()->listenFlag();
    event->listenTime = *time;
    dispatchRoomEvent(event);
}

// Asks the web application for the password at each opening, and just for a user with the
// management right in a room whose roomPwd is not -1. The answer goes into the model, from which
// the field's binding takes it. A request that fails altogether passes without a message and
// leaves the field as it was.
void UIManageRoomWin::getRoomPassword()
{
    const User *self = theUser();
    if (!self || !theRoom() || !ManagementRight::holds(self) || roomModel()->roomPwd() == -1)
        return;
    // The request carries the user's key and its answer the room's password: a POST form.
    platform::Value params = roomModel()->webRequestForm(QStringLiteral("getRoomPassword"));
    params.set(QStringLiteral("roomID"), theRoom()->id());
    params.set(QStringLiteral("userID"), self->id());
    params.set(QStringLiteral("account"), self->account());
    params.set(QStringLiteral("password"), self->password());
    RequestUtil::httpLoader(
        roomModel()->httpUrl(), params,
        [this](const QString &data) {
            const WebReply reply(data);
            if (!reply.succeeded()) {
                // The server's own reason is shown if it gave one, the general text otherwise.
                UIAlert::showAlert(reply.resultInfo().isEmpty() ? settingsText("Public_RequestFault") : reply.resultInfo(),
                                   2, true, false);
                return;
            }
            // Untrimmed: a password may begin or end with a space.
            roomModel()->setRoomPassword(
                QvliveModelLocator::replaceNull(QString::fromUtf8(reply.element("roomPassword").text().get())));
            // Also when the password is the one the model held: the field drops what was typed.
            m_bindings->childCreated(QStringLiteral("tiRoomPassword"));
        },
        [](const platform::http::HttpFault &) {}, QStringLiteral("POST"), false, this);
}

// A text in the field is stored at once. An empty field goes through a question first, and the
// edit is sent from the answer's callback with an empty password.
void UIManageRoomWin::setRoomPassword()
{
    const QString password = m_tiRoomPassword->text();
    if (!password.isEmpty()) {
        roomModel()->httpEditRoom(QStringLiteral("roomPassword"), password);
        return;
    }
    // An empty field removes the room's password and lets everybody in: only when asked twice.
    UIAlert::showYesAndNo(settingsText("UIManageRoomWin_RemoveRoomPassword"), QString(),
                          [] { roomModel()->httpEditRoom(QStringLiteral("roomPassword"), QString()); });
}

// The event carries the slider's number, so 25 goes out for a shown 2.5. No timer waits for an
// echo here; the slider moves again when room.bufferTime changes.
void UIManageRoomWin::btHSliderRelease(int value)
{
    auto event = std::make_shared<BufferEvent>(BufferEvent::BUFFER_EVENT);
    event->operatorType = selfType();
    event->bufferTime = value;
    dispatchRoomEvent(event);
}

// The new value comes from the room's flag at the moment of sending. Two clicks before the echo
// therefore send the same value: with the flag at 0, both ask for 1.
void UIManageRoomWin::setForbidPrivateChat()
{
    dispatchSwitch([] {
        auto event = std::make_shared<ForbidPrivateChatEvent>(ForbidPrivateChatEvent::FORBID_PRIVATE_CHAT_EVENT);
        event->operatorType = selfType();
        event->forbidPrivateChatFlag = toggled(theRoom()->forbidPrivateChatFlag());
        dispatchRoomEvent(event);
    });
}

namespace {

// Sends a room edit as the name of the field and a text. It follows the rule of toggled(), with
// "1" for 0 and "0" for everything else, a missing value included.
void sendEditRoom(const QString &type, double current)
{
    auto event = std::make_shared<EditRoomEvent>(EditRoomEvent::EDIT_ROOM_EVENT);
    event->editType = type;
    event->editData = current == 0 ? QStringLiteral("1") : QStringLiteral("0");
    dispatchRoomEvent(event);
}

} // namespace

void UIManageRoomWin::setApprovalChatFlag()
{
    dispatchSwitch([] { sendEditRoom(QStringLiteral("approvalChatFlag"), theRoom()->approvalChatFlag()); });
}

void UIManageRoomWin::setOnlyToAdminChatFlag()
{
    dispatchSwitch([] { sendEditRoom(QStringLiteral("onlyToAdminChatFlag"), theRoom()->onlyToAdminChatFlag()); });
}

// Sends the opposite of room.lock. The dissolve box reads the same flag but takes another way,
// through setDissolve().
void UIManageRoomWin::setLock()
{
    dispatchSwitch([] {
        auto event = std::make_shared<LockEvent>(LockEvent::LOCK_EVENT);
        event->operatorType = selfType();
        event->lock = toggled(theRoom()->lock());
        dispatchRoomEvent(event);
    });
}

// Besides the operator's type this event names who locked the screens, by id and name; both are
// empty when no user is there.
void UIManageRoomWin::sysLock()
{
    dispatchSwitch([] {
        auto event = std::make_shared<SysLockEvent>(SysLockEvent::SYS_LOCK_EVENT);
        event->operatorType = selfType();
        event->operatorID = theUser() ? theUser()->id() : QString();
        event->operatorName = theUser() ? theUser()->name() : QString();
        event->sysLock = toggled(theRoom()->sysLock());
        dispatchRoomEvent(event);
    });
}

// "hw" selects the handwriting flag, and another type the screen-sharing flag. The type also goes
// into the event, so the flag and the type have to belong together.
void UIManageRoomWin::setControlVideo(const QString &type)
{
    const bool handwriting = type == QLatin1String("hw");
    dispatchSwitch([type, handwriting] {
        auto event = std::make_shared<ControlVideoEvent>(ControlVideoEvent::CONTROL_VIDEO_EVENT);
        event->controlType = type;
        event->videoFlag = toggled(handwriting ? theRoom()->hwVideoFlag() : theRoom()->ssVideoFlag());
        dispatchRoomEvent(event);
    });
}

// Sends the opposite of the room's monitoring flag; the box's mark follows room.monitoringFlag.
void UIManageRoomWin::setMonitor()
{
    dispatchSwitch([] {
        auto event = std::make_shared<MonitorEvent>(MonitorEvent::MONITOR_EVENT);
        event->operatorType = selfType();
        event->monitoringFlag = toggled(theRoom()->monitoringFlag());
        dispatchRoomEvent(event);
    });
}

// Changes a switch that is also stored on the web application. With the management right the edit
// is stored first and send() runs after a success; without it send() runs at once and nothing is
// stored. A refused or failed edit sends no event and puts the box back. The timer started at the
// click runs on during the request, so kEchoTimeoutMs covers the request and the echo together.
void UIManageRoomWin::editRoomSwitch(QCheckBox *box, const QString &editType, double value, const std::function<void()> &send)
{
    if (!theRoom())
        return;
    if (!ManagementRight::holds(theUser())) {
        send();
        return;
    }
    // Stored on the web application first; the event leaves with the value of the click.
    platform::Value params = roomModel()->webRequestForm(QStringLiteral("editRoom"));
    params.set(QStringLiteral("roomID"), theRoom()->id());
    params.set(QStringLiteral("userID"), theUser()->id());
    params.set(QStringLiteral("account"), roomModel()->encodeChinese(theUser()->account()));
    params.set(QStringLiteral("password"), theUser()->password());
    params.set(QStringLiteral("editType"), editType);
    params.set(QStringLiteral("editData"), value);
    // The reply may come after the box has been destroyed; the pointer is null then, and the
    // message appears without touching the box.
    QPointer<QCheckBox> guard(box);
    // A refused callFlag edit is reported through showFail, other refusals through showAlert.
    const bool call = editType == QLatin1String("callFlag");
    RequestUtil::httpLoader(
        roomModel()->httpUrl(), params,
        [this, guard, send, call](const QString &data) {
            const WebReply reply(data);
            if (reply.succeeded()) {
                send();
                return;
            }
            if (guard)
                showRoomValue(guard);
            const QString reason =
                reply.resultInfo().isEmpty() ? settingsText("Public_RequestFault") : reply.resultInfo();
            if (call)
                UIAlert::showFail(reason, 2, true, false);
            else
                UIAlert::showAlert(reason, 2, true, false);
        },
        [this, guard](const platform::http::HttpFault &) {
            if (guard)
                showRoomValue(guard);
            UIAlert::showAlert(settingsText("Public_RequestFails"), 2, true, false);
        },
        QStringLiteral("POST"), false, this);
}

void UIManageRoomWin::setDibbling()
{
    if (!theRoom())
        return;
    // Fixed at the click, so the stored value and the event agree even if the room's flag changes
    // while the request is out.
    const double value = toggled(theRoom()->dibbling());
    editRoomSwitch(checkBox(QStringLiteral("UIManageRoomWin_OpenPlayer")), QStringLiteral("dibbling"), value, [value] {
        auto event = std::make_shared<DibblingEvent>(DibblingEvent::DIBBLING_EVENT);
        event->operatorType = selfType();
        event->dibbling = value;
        dispatchRoomEvent(event);
    });
}

// Works as setDibbling() does, with one value for the web application and the event, and with
// callFlag as the edit type.
void UIManageRoomWin::setCall()
{
    if (!theRoom())
        return;
    const double value = toggled(theRoom()->callFlag());
    editRoomSwitch(checkBox(QStringLiteral("UIManageRoomWin_OpenCall")), QStringLiteral("callFlag"), value, [value] {
        auto event = std::make_shared<CallEvent>(CallEvent::CALL_EVENT);
        event->operatorType = selfType();
        event->callFlag = value;
        dispatchRoomEvent(event);
    });
}

// Turns a flag of the model round and keeps it in the settings. The name serves as model property
// and as settings key, and it equals the link of the box's mark, so the change comes back to the
// box through the binding. The new value comes from the model, not from the box.
void UIManageRoomWin::flipDeviceFlag(const char *name)
{
    const QString key = QString::fromLatin1(name);
    const bool flag = !roomModel()->propertyValue(key).toBool();
    roomModel()->setPropertyValue(key, flag);
    // Without a settings record the choice holds for this run only.
    roomModel()->writeMediaSettings({{key, flag}});
}

void UIManageRoomWin::setSystemInfoFlag()
{
    flipDeviceFlag("shieldSystemInfoFlag");
}

void UIManageRoomWin::setMessageRemindingFlag()
{
    flipDeviceFlag("messageRemindingFlag");
}

void UIManageRoomWin::setScreenShotHideFlag()
{
    flipDeviceFlag("screenShotHideFlag");
}

void UIManageRoomWin::setTurnoverFlag()
{
    flipDeviceFlag("shieldTurnoverFlag");
}

void UIManageRoomWin::setEnterSoundFlag()
{
    flipDeviceFlag("shieldEnterSoundFlag");
}

// Dissolves the room or opens it again, depending on its lock. When the confirmation is cancelled
// nothing is sent, and the silent timer from awaitEcho() puts the mark back.
void UIManageRoomWin::setDissolve()
{
    if (!theRoom())
        return;
    // An open room (also one whose lock is missing) asks before it is dissolved; a dissolved one
    // is opened again at once.
    const double lock = theRoom()->lock();
    if (lock == 0 || std::isnan(lock)) {
        // A confirmDissolve that is set takes the place of the dissolve window.
        if (confirmDissolve)
            confirmDissolve();
        else
            UIDissolveWin::show();
        return;
    }
    roomModel()->httpDissolveProxy(0, QString());
}

// Marks the box from the remembered setting. It has no binding for its mark, so this runs at each
// opening; setChecked() is no click and stores nothing. Where automatic login is not offered the
// mark is left alone.
void UIManageRoomWin::getAutomaticLogin()
{
    if (!roomModel()->automaticLoginFlag())
        return;
    checkBox(QStringLiteral("cbAutomaticLogin"))->setChecked(roomModel()->getAutomaticLogin());
}

// Clears the results of an earlier test from the lines and keeps their other fields. Without a
// list there is nothing to do.
void UIManageRoomWin::resetLines()
{
    qvlive::ValueList *lines = roomModel()->lineList().get();
    if (!lines)
        return;
    for (int i = 0; i < lines->size(); ++i) {
        platform::Value line = lines->at(i);
        line.set(QStringLiteral("speed"), QString());
        line.set(QStringLiteral("bytesLoaded"), 0.0);
        line.set(QStringLiteral("flag"), 0.0);
        // The changed entry goes back through replace(), so the update is made on the list itself
        // and not just on the value held here.
        lines->replace(i, line);
    }
}

// Starts a test of the lines unless the tip already holds a text. The tip thus works as the lock:
// it is filled before the test begins, and show() empties it at the next opening.
void UIManageRoomWin::speedTest()
{
    if (!roomModel()->speedTestTip().isEmpty())
        return;
    roomModel()->setSpeedTestTip(settingsText("UIManageRoomWin_SpeedTesting"));
    resetLines();
    // The object of an earlier test is deleted from the event loop, so a call of its own that is
    // still running can finish. The new one belongs to the window and goes with it.
    if (m_speedTestUtil)
        m_speedTestUtil->deleteLater();
    m_speedTestUtil = new SpeedTestUtil(this);
    m_speedTestUtil->speedTest(0);
}
