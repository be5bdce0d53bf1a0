/*
 * Builds the right-hand column, a stack of the video box and the wall's tool panel with the chat
 * area below it, and drives it from the room model. Nearly all display state flows one way: a
 * model change names a link, the PanelBindings list evaluates the rules that watch it, and their
 * assign functions set the widgets. Some of those functions announce links of their own, such as
 * "toolBox.height", so that heights further down follow. Clicks go the other way, through
 * pressModeButton() and clickTool() to model calls, dispatched events or windows. The widgets must
 * be built before the bindings that capture them.
 */
#include "view/right/UIRight.h"

#include "app/Lang.h"
#include "app/WebConfig.h"
#include "assets/AssetCatalogue.h"
#include "assets/EmbedUtil.h"
#include "common/ClickRule.h"
#include "common/ElidedLabel.h"
#include "common/FullScreenUtil.h"
#include "framework/RoomLogging.h"
#include "common/ImageFillBox.h"
#include "common/UIAlert.h"
#include "event/ChangeLayoutEvent.h"
#include "event/ChangeModeEvent.h"
#include "model/ManagementRight.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "platform/device/Clock.h"
#include "platform/events/EventDispatcher.h"
#include "platform/media/Microphone.h"
#include "skins/StyleClass.h"
#include "video/UIVideo.h"
#include "video/VideoView.h"
#include "video/layout/UIVideoLayoutArea.h"
#include "video/layout/UIVideoLayoutMenu.h"
#include "video/layout/UIVideosLayoutArea.h"
#include "viewkit/PlainLabel.h"
#include "viewkit/ToolTipHost.h"
#include "view/manageroom/UIManageRoomWin.h"
#include "view/message/UIMessage.h"
#include "view/picker/UIPollingWin.h"
#include "view/picker/UIUserListWin.h"
#include "view/picker/UIUsersListWin.h"
#include "view/right/PanelBindings.h"
#include "view/setting/UISettingWin.h"
#include "view/right/PanelToolButton.h"
#include "view/room/UIHSoundMenu.h"
#include "view/share/UIShareFileWin.h"
#include "view/userlist/UIUserList.h"
#include "vo/FieldSource.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

using Value = std::optional<QVariant>;

constexpr int kModeCell = 77;
constexpr int kModeBarHeight = 44;
constexpr int kVideoHeight = 240;

QvliveModelLocator *panelModel()
{
    return QvliveModelLocator::getInstance();
}

// Looks the text up at each call, so a binding on "lang" gets the new language simply by calling
// it again.
QString panelText(const QString &key)
{
    return Lang::getInstance()->getStrings(key);
}

// The management right as the bindings follow it: the user's fields it reads, and its value
// (none before the user is known).
QStringList rightLinks()
{
    return ManagementRight::fields(QStringLiteral("user."));
}

Value managementRight(const User *user)
{
    return user ? Value(ManagementRight::holds(user)) : std::nullopt;
}

// Only the exact value "1" switches a limit on; any other text counts as no limit.
bool configLimited(const char *key)
{
    return ModelNeighbours::config(QString::fromLatin1(key)) == QLatin1String("1");
}

void dispatchPanelEvent(const platform::events::EventPtr &event)
{
    platform::events::EventDispatcher::instance().dispatchEvent(event);
}

// One tool button of the two bars: its pictures, icon, texts and how it reacts to the pointer.
struct ToolSpec {
    const char *id;
    bool wallBar;
    // These are addresses of the catalogue's own picture objects; the table owns none of them.
    const AssetImage *icon;     // null: bound to the volume, or the panel's fixed hand
    const char *labelKey;       // null: "UIRoom_Hands" / "UIRoom_Mute" by the microphone state
    bool hideLayoutMenuOnHover;
    // False: makeTool() gives the button the pointing hand once and for good. True: the enabled
    // binding in bindTools() switches between hand and arrow.
    bool handCursorBound;
};

// Rows are matched to buttons by id. bindTools() looks up a button for each row and uses it
// without a null test, so an id added here must also be built in buildControlBar() or
// buildToolBox().
const ToolSpec kTools[] = {
    {"boxHand1", false, &AssetCatalogue::panel_ico_hand, nullptr, false, true},
    {"boxHand2", false, &AssetCatalogue::panel_ico_hand, nullptr, false, true},
    {"boxSound", false, nullptr, "UIRoom_AdjustSound", false, false},
    {"boxShareFile", false, &EmbedUtil::ICO_SHAREFILE, "UIRoom_ShareFile", false, false},
    {"boxRoomSettings", false, &EmbedUtil::ICO_ROOM_SETTINGS, "UIRoom_RoomSettings", false, false},
    {"boxSettings", false, &EmbedUtil::ICO_SETTINGS, "UIRoom_SetPanel", false, false},
    {"boxHand", true, &EmbedUtil::ICO_HAND, nullptr, true, true},
    {"boxInvite", true, &EmbedUtil::ICO_USER, "UIVideos_Invite", true, true},
    {"boxPolling", true, &EmbedUtil::BTN_POLLING, "UIRoom_Polling", false, true},
    {"boxHome", true, &EmbedUtil::ICO_HOME, "UIVideos_Home", false, true},
    {"boxLayout", true, &EmbedUtil::ICO_LAYOUT, "UIRoom_VideoLayout", false, true},
    {"boxVSound", true, nullptr, "UIRoom_AdjustSound", true, false},
    {"boxVRoomSettings", true, &EmbedUtil::ICO_ROOM_SETTINGS, "UIRoom_RoomSettings", false, false},
    {"boxVSettings", true, &EmbedUtil::ICO_SETTINGS, "UIRoom_SetPanel", true, false},
};

// A label of the mode row: 14 pixels, black. The cells are 77 pixels wide whatever the
// language, and a text is never shortened: the language tables word each to fit.
ElidedLabel *modeText(QWidget *parent)
{
    ElidedLabel *label = plainLabel<ElidedLabel>(parent);
    label->setElideMode(Qt::ElideNone);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

UIRight::UIRight(QWidget *parent) : QFrame(parent), m_bindings(new PanelBindings(this))
{
    StyleClass::set(this, QStringLiteral("borderBox"));
    m_rightContainer = new QWidget(this);
    // The column is placed by hand (layoutColumn): its bound heights never make the panel ask
    // its host for more room, and the keyboard can lift it.
    m_upStack = new QStackedWidget(m_rightContainer);
    // The three parts are built before bindModel() and bindTools(), whose functions capture the
    // finished widgets and look buttons up by id. The model is followed before the first full run,
    // so each later change finds the complete list of bindings.
    buildVideoBox();
    buildToolBox();
    buildMuBox();

    bindModel();
    bindTools();
    watchModel();
    // Runs the list in the order of adding. The stack's height comes first and may read heights
    // not yet set, but the later height bindings announce "videoBox.height" and "toolBox.height",
    // which runs it again with the right figures.
    m_bindings->runAll();
    panelModel()->setUiRight(this);
}

UIRight::~UIRight() = default;

// ---------------------------------------------------------------- building

void UIRight::buildVideoBox()
{
    m_videoBox = new QWidget(m_upStack);
    auto *column = new QVBoxLayout(m_videoBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *modeBar = new ImageFillBox(AssetCatalogue::panel_navi_bg_center, m_videoBox);
    modeBar->setFixedHeight(kModeBarHeight);
    auto *barLayout = new QHBoxLayout(modeBar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addWidget(buildModeRow(modeBar));
    column->addWidget(modeBar);
    column->addWidget(buildPresenterArea(m_videoBox));
    auto *separator = new QFrame(m_videoBox);
    StyleClass::set(separator, QStringLiteral("borderBox"));
    separator->setFixedHeight(1);
    column->addWidget(separator);
    column->addWidget(buildControlBar(m_videoBox));
    column->addStretch(1);
    m_upStack->addWidget(m_videoBox);
    // Must come after the mode row and the presenter area are built, because both add entries to
    // this map. The id is captured by value, so each click tells pressModeButton() which entry it
    // came from.
    for (auto it = m_modeButtons.cbegin(); it != m_modeButtons.cend(); ++it)
        connect(ClickRule::on(it.value()), &ClickRule::clicked, this, [this, id = it.key()] { pressModeButton(id); });
}

// Builds three fixed cells and a stack of two buttons. A cell has no layout of its own: its button
// fills it by geometry, which leaves the arrow free to lie over the button's lower edge.
QWidget *UIRight::buildModeRow(QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(2, 0, 0, 0);
    layout->setSpacing(2);
    // One button of the row: icon and text side by side, centred; the button takes the pointer.
    auto makeButton = [this](const QString &id, QWidget *holder, const AssetImage &icon) {
        auto *button = new QWidget(holder);
        button->setObjectName(id);
        auto *box = new QHBoxLayout(button);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(1);
        box->addStretch(1);
        auto *image = new QLabel(button);
        image->setPixmap(icon.pixmap());
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->addWidget(image);
        ElidedLabel *label = modeText(button);
        box->addWidget(label);
        box->addStretch(1);
        // The three maps share the id, so the bindings can reach the button, its text and its
        // picture separately.
        m_modeButtons.insert(id, button);
        m_modeLabels.insert(id, label);
        m_modeImages.insert(id, image);
        return button;
    };
    auto makeCell = [row, layout]() {
        auto *cell = new QWidget(row);
        cell->setFixedWidth(kModeCell);
        layout->addWidget(cell);
        return cell;
    };
    auto makeArrow = [this](const QString &id, QWidget *cell) {
        auto *arrow = new QLabel(cell);
        arrow->setPixmap(EmbedUtil::ICO_UP_ARROW.pixmap());
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        arrow->resize(arrow->sizeHint());
        m_arrows.insert(id, arrow);
    };

    QWidget *teaching = makeCell();
    // Here the inner button stays the registered one and takes the clicks; the other two cells
    // register the whole cell in its place.
    m_tBox = makeButton(QStringLiteral("tBox"), teaching, EmbedUtil::ICO_TRAIN);
    m_tBox->setGeometry(0, 0, kModeCell, kModeBarHeight);
    makeArrow(QStringLiteral("tArrow"), teaching);

    QWidget *discuss = makeCell();
    QWidget *dBox = makeButton(QStringLiteral("dmButton"), discuss, EmbedUtil::ICO_DISCUSS);
    dBox->setGeometry(0, 0, kModeCell, kModeBarHeight);
    // The cell is the button a user presses; the picture and text on it let the pointer through.
    dBox->setObjectName(QStringLiteral("dBox"));
    discuss->setObjectName(QStringLiteral("dmButton"));
    // Replaces the inner box that makeButton() registered under this id. Clicks, cursor and
    // visibility now go to the cell, so hiding it also frees its 77 pixels in the row. The text
    // stays registered in its own map and is not affected.
    m_modeButtons.insert(QStringLiteral("dmButton"), discuss);
    dBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    makeArrow(QStringLiteral("dArrow"), discuss);

    QWidget *wall = makeCell();
    QWidget *vmBox = makeButton(QStringLiteral("vmBox"), wall, EmbedUtil::ICO_VIDEOS);
    vmBox->setGeometry(0, 0, kModeCell, kModeBarHeight);
    vmBox->setObjectName(QStringLiteral("vBox"));
    wall->setObjectName(QStringLiteral("vmBox"));
    // The same replacement as for the discussion cell, so a room without the wall hides the whole
    // cell.
    m_modeButtons.insert(QStringLiteral("vmBox"), wall);
    vmBox->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_cStack = new QStackedWidget(row);
    m_cStack->setFixedWidth(kModeCell);
    layout->addWidget(m_cStack);
    QWidget *qh = makeButton(QStringLiteral("qhButton"), m_cStack, EmbedUtil::ICO_SWITCH);
    qh->setCursor(Qt::PointingHandCursor);
    m_cStack->addWidget(qh);
    // The invite button gets a page around it because a stacked widget shows and hides its pages
    // itself. The "daButton.visible" binding can then hide the button without touching the page's
    // own visibility.
    auto *daPage = new QWidget(m_cStack);
    auto *daLayout = new QHBoxLayout(daPage);
    daLayout->setContentsMargins(0, 0, 0, 0);
    QWidget *da = makeButton(QStringLiteral("daButton"), daPage, EmbedUtil::ICO_DISCUSS_ADD);
    da->setCursor(Qt::PointingHandCursor);
    daLayout->addWidget(da);
    m_cStack->addWidget(daPage);
    layout->addStretch(1);
    return row;
}

// Builds two pages: page 0 with the large and the small presenter video, page 1 with the stage's
// cells. The "micStack.selectedIndex" binding chooses between them by the room mode.
QWidget *UIRight::buildPresenterArea(QWidget *parent)
{
    auto *holder = new QWidget(parent);
    holder->setFixedHeight(kVideoHeight);
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    m_micStack = new QStackedWidget(holder);
    layout->addWidget(m_micStack);

    auto *presenterPage = new QWidget(m_micStack);
    // These two holders stay where they are; switchVideo() moves the video views between them. The
    // large holder is made first and so lies below the small frame, which covers its lower right
    // corner.
    m_maxVideo = new QWidget(presenterPage);
    m_maxVideo->setGeometry(0, 0, 320, 240);
    m_serverVideoView = new UIVideo(m_maxVideo);
    m_serverVideoView->setVideoType(QStringLiteral("serverVideo"));
    m_serverVideoView->setIsOpenSound(true);
    m_serverVideoView->setIsHideButton(false);
    m_serverVideoView->setGeometry(0, 0, 320, 240);
    m_minVideoFrame = new QFrame(presenterPage);
    StyleClass::set(m_minVideoFrame, QStringLiteral("borderBox"));
    m_minVideoFrame->setGeometry(201, 151, 120, 90);
    m_minVideo = new QWidget(m_minVideoFrame);
    m_minVideo->setGeometry(0, 0, 120, 90);
    m_micVideoView = new UIVideo(m_minVideo);
    m_micVideoView->setVideoType(QStringLiteral("micVideo"));
    m_micVideoView->setIsOpenSound(true);
    m_micVideoView->setIsHideButton(true);
    m_micVideoView->setGeometry(0, 0, 120, 90);
    m_imgHide = new QLabel(presenterPage);
    m_imgHide->setPixmap(EmbedUtil::BTN_HIDE_VIDEO.pixmap());
    m_imgHide->resize(m_imgHide->sizeHint());
    m_imgHide->setCursor(Qt::PointingHandCursor);
    // The filter lets eventFilter() swap the hover picture of this plain label, which has no hover
    // handling of its own.
    m_imgHide->installEventFilter(this);
    // Listed among the mode buttons so that the loop at the end of buildVideoBox() connects its
    // click too.
    m_modeButtons.insert(QStringLiteral("imgHide"), m_imgHide);
    ToolTipHost::install(m_imgHide, ToolTipHost::textTip(0), {nullptr, 20, 0, true, false});
    m_micStack->addWidget(presenterPage);

    auto *stagePage = new QWidget(m_micStack);
    m_uiVideoLayoutArea = new UIVideoLayoutArea(stagePage);
    m_uiVideoLayoutArea->setGeometry(0, 0, 320, 240);
    m_micStack->addWidget(stagePage);
    return holder;
}

// Makes one button and registers it under its id, for the bindings and for clickTool(). In the
// wall's bar the icon is centred in a row 30 pixels high; in the other bar the row takes the free
// space and the icon sits at its bottom, next to the caption.
PanelToolButton *UIRight::makeTool(const QString &id, QWidget *parent, bool wallBar)
{
    const AssetImage &rest = wallBar ? EmbedUtil::videos_ctrl_bg : EmbedUtil::ctrl_bg;
    const AssetImage &hover = wallBar ? EmbedUtil::videos_ctrl_bg_hover : EmbedUtil::ctrl_bg_hover;
    auto *button = new PanelToolButton(rest, hover, wallBar ? 30 : 0, !wallBar, parent);
    button->setObjectName(id);
    for (const ToolSpec &spec : kTools) {
        if (id != QLatin1String(spec.id))
            continue;
        if (!spec.handCursorBound)
            button->setCursor(Qt::PointingHandCursor);
        if (spec.hideLayoutMenuOnHover)
            connect(button, &PanelToolButton::hovered, this, [] { panelModel()->hideLayoutMenu(); });
    }
    connect(button, &PanelToolButton::clicked, this, [this, id] { clickTool(id); });
    button->setObjectName(id);
    m_tools.insert(id, button);
    return button;
}

// The row fits the video above it, which is 320 wide: a margin of 2, five places of 61 and four
// gaps of 3 make 319. The first place is a stack of two hand buttons, so a mode change swaps the
// button without moving the others.
QWidget *UIRight::buildControlBar(QWidget *parent)
{
    auto *bar = new ImageFillBox(AssetCatalogue::panel_right_control_bg, parent);
    m_controlBar = bar;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 0, 0, 0);
    row->setSpacing(3);
    auto *handHolder = new QWidget(bar);
    handHolder->setFixedSize(61, 45);
    auto *holderLayout = new QHBoxLayout(handHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    m_handStack = new QStackedWidget(handHolder);
    holderLayout->addWidget(m_handStack);
    // Page 0 is for room mode 0 and page 1 for the other modes, so the order of these two calls
    // must match "handStack.selectedIndex".
    m_handStack->addWidget(makeTool(QStringLiteral("boxHand1"), m_handStack, false));
    m_handStack->addWidget(makeTool(QStringLiteral("boxHand2"), m_handStack, false));
    row->addWidget(handHolder, 0, Qt::AlignVCenter);
    for (const char *id : {"boxSound", "boxShareFile", "boxRoomSettings", "boxSettings"}) {
        PanelToolButton *button = makeTool(QString::fromLatin1(id), bar, false);
        button->setFixedSize(61, 45);
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    return bar;
}

// Lays the wall's eight buttons out in two rows of four. A row needs 4 + 4 x 75 + 3 x 4 = 316
// pixels with the left margin, and the two rows need 4 + 60 + 4 + 60 + 4 = 132 in height.
void UIRight::buildToolBox()
{
    m_toolBox = new QWidget(m_upStack);
    auto *boxLayout = new QHBoxLayout(m_toolBox);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QFrame(m_toolBox);
    m_toolPanel = panel;
    StyleClass::set(panel, QStringLiteral("borderBox"));
    boxLayout->addWidget(panel);
    auto *rows = new QVBoxLayout(panel);
    rows->setContentsMargins(4, 4, 0, 4);
    rows->setSpacing(4);
    const QStringList rowIds[2] = {{"boxHand", "boxInvite", "boxPolling", "boxHome"},
                                   {"boxLayout", "boxVSound", "boxVRoomSettings", "boxVSettings"}};
    for (const QStringList &ids : rowIds) {
        auto *row = new QWidget(panel);
        row->setFixedHeight(60);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(4);
        for (const QString &id : ids) {
            PanelToolButton *button = makeTool(id, row, true);
            button->setFixedSize(75, 60);
            rowLayout->addWidget(button, 0, Qt::AlignVCenter);
        }
        rowLayout->addStretch(1);
        rows->addWidget(row);
    }
    rows->addStretch(1);
    m_upStack->addWidget(m_toolBox);
}

void UIRight::buildMuBox()
{
    m_muBox = new QWidget(m_rightContainer);
    auto *messageBox = new QFrame(m_muBox);
    StyleClass::set(messageBox, QStringLiteral("borderBox"));
    auto *messageLayout = new QVBoxLayout(messageBox);
    messageLayout->setContentsMargins(0, 0, 0, 0);
    messageLayout->setSpacing(0);
    m_uiMessage = new UIMessage(messageBox);
    messageLayout->addWidget(m_uiMessage);
    messageLayout->addStretch(1);
    // The user list is put in no layout. It floats over the chat, and its place, width and height
    // come from the "uiUserList" bindings.
    m_uiUserList = new UIUserList(m_muBox);
    auto *area = new QVBoxLayout(m_muBox);
    area->setContentsMargins(0, 0, 0, 0);
    area->addWidget(messageBox);
    // Watched so that eventFilter() closes the layout menu when the pointer enters the chat.
    messageBox->installEventFilter(this);
}

QStringList UIRight::toolButtonNames() const
{
    QStringList names;
    for (const ToolSpec &spec : kTools)
        names << QString::fromLatin1(spec.id);
    return names;
}

// ---------------------------------------------------------------- bindings

void UIRight::bindModel()
{
    QvliveModelLocator *model = panelModel();
    PanelBindings &b = *m_bindings;
    const auto room = [model]() { return model->currentRoom().get(); };
    const auto user = [model]() { return model->currentUser().get(); };
    // Uses the room without testing it, so each rule must check room() before it calls this.
    const auto inWall = [room]() { return room()->roomMode() == QvliveModelLocator::ROOM_MODE_2(); };
    const int videoBoxHeight = QvliveModelLocator::DEFAULT_RIGHT_VIDEO_HEIGHT() + QvliveModelLocator::DEFAULT_RIGHT_CONTROL_HEIGHT();
    const int wallHeight = QvliveModelLocator::DEFAULT_RIGHT_VIDEOS_CONTROL_HEIGHT();
    // The chat's height: in the wall below the tool panel, otherwise the chat area's.
    const auto chatHeight = [this, model, room, inWall, wallHeight]() -> Value {
        // No room gives no value, so the bindings built on this assign nothing yet.
        if (!room())
            return std::nullopt;
        // A tool panel folded to 0 leaves its height to the chat: with a message height of 300 and
        // a wall height of 140, the result is 440 instead of 300.
        if (inWall())
            return model->videosMessageHeight() + (m_toolBox->height() == 0 ? wallHeight : 0);
        return double(m_muBox->height());
    };
    const auto setHeight = [](QWidget *widget) {
        // The fraction is cut off and a negative height becomes 0, as a widget cannot take one.
        return [widget](const QVariant &v) { widget->setFixedHeight(std::max(0, int(v.toDouble()))); };
    };

    // The two box heights are no model properties. They are announced by setVideoBoxHeight() and
    // by the "toolBox.height" binding, and a direct resize of either box would leave the stack at
    // its old height. After its own change the column is laid out again, because the chat area
    // starts where the stack ends.
    b.add(QStringLiteral("upStack.height"), {"room.roomMode", "toolBox.height", "videoBox.height"},
          [this, room, inWall]() -> Value {
              if (!room())
                  return std::nullopt;
              return double(inWall() ? m_toolBox->height() : m_videoBox->height());
          },
          [this](const QVariant &v) {
              m_upStack->setFixedHeight(std::max(0, int(v.toDouble())));
              layoutColumn();
          },
          0);
    b.add(QStringLiteral("upStack.selectedIndex"), {"room.roomMode"},
          [room, inWall]() -> Value { return room() ? Value(inWall() ? 1 : 0) : std::nullopt; },
          [this](const QVariant &v) { m_upStack->setCurrentIndex(v.toInt()); }, 0);
    // Watches nothing, so it sets the full height in runAll() and is not triggered by later
    // changes. A video box folded by hideVideoBox() therefore stays folded when the room or its
    // mode changes.
    b.add(QStringLiteral("videoBox.height"), {}, [videoBoxHeight]() -> Value { return videoBoxHeight; },
          [this](const QVariant &v) { setVideoBoxHeight(v.toInt()); }, 0);

    // Mode row.
    // The mode buttons do something for managers only: only they see the hand over them.
    for (const char *id : {"tBox", "dmButton", "vmBox"}) {
        QWidget *button = QLatin1String(id) == QLatin1String("tBox") ? m_tBox : m_modeButtons.value(QString::fromLatin1(id));
        // Only the cursor is bound here; pressModeButton() makes its own test of the right when
        // the button is pressed.
        b.add(QString::fromLatin1(id) + QStringLiteral(".useHandCursor"), rightLinks(),
              [user]() -> Value { return managementRight(user()); },
              [button](const QVariant &v) { button->setCursor(v.toBool() ? Qt::PointingHandCursor : Qt::ArrowCursor); },
              false);
    }
    const struct { const char *id; const char *key; } texts[] = {
        {"tBox", "Public_ModeTitle0"}, {"dmButton", "Public_ModeTitle1"}, {"vmBox", "Public_ModeTitle2"},
        {"qhButton", "UIRoom_SwitchVideo"}, {"daButton", "UIRoom_Invite"},
    };
    for (const auto &t : texts) {
        QLabel *label = m_modeLabels.value(QString::fromLatin1(t.id));
        const QString key = QString::fromLatin1(t.key);
        b.add(QString::fromLatin1(t.id) + QStringLiteral(".text"), {"lang"}, [key]() -> Value { return panelText(key); },
              [label](const QVariant &v) { label->setText(v.toString()); }, QString());
    }
    for (const char *arrow : {"tArrow", "dArrow"}) {
        QLabel *image = m_arrows.value(QString::fromLatin1(arrow));
        // The button is 44 high, so the arrow lands at y 34 and covers the bottom 10 pixels of its
        // cell.
        b.add(QString::fromLatin1(arrow) + QStringLiteral(".y"), {"tBox.height"},
              [this]() -> Value { return m_tBox->height() - 10; },
              [image](const QVariant &v) { image->move(40, v.toInt()); }, 0);
        // The first letter chooses the mode: "tArrow" belongs to room mode 0 and "dArrow" to mode
        // 1. The wall has no arrow, so none shows in mode 2.
        const int mode = arrow[0] == 't' ? QvliveModelLocator::ROOM_MODE_0() : QvliveModelLocator::ROOM_MODE_1();
        b.add(QString::fromLatin1(arrow) + QStringLiteral(".visible"), {"room.roomMode"},
              [room, mode]() -> Value { return room() ? Value(room()->roomMode() == mode) : std::nullopt; },
              [image](const QVariant &v) { image->setVisible(v.toBool()); }, false);
    }
    // Each row pairs a cell with the Room getter that tells whether the mode is offered and with
    // the link that getter's field announces; the two must name the same field.
    const struct { const char *id; double (Room::*flag)() const; const char *link; } offered[] = {
        {"dmButton", &Room::discussFlag, "room.discussFlag"}, {"vmBox", &Room::videosFlag, "room.videosFlag"},
    };
    for (const auto &o : offered) {
        QWidget *cell = m_modeButtons.value(QString::fromLatin1(o.id));
        const auto flag = o.flag;
        // Visible and counted in the row only where the room offers the mode.
        b.add(QString::fromLatin1(o.id) + QStringLiteral(".visible"), {QString::fromLatin1(o.link)},
              [room, flag]() -> Value { return room() ? Value((room()->*flag)() == 1) : std::nullopt; },
              [cell](const QVariant &v) { cell->setVisible(v.toBool()); }, false);
    }
    // In room mode 1 the last place of the row shows the invite button, in the other modes the
    // button that swaps the two videos.
    b.add(QStringLiteral("cStack.selectedIndex"), {"room.roomMode"},
          [room]() -> Value { return room() ? Value(room()->roomMode() == QvliveModelLocator::ROOM_MODE_1() ? 1 : 0) : std::nullopt; },
          [this](const QVariant &v) { m_cStack->setCurrentIndex(v.toInt()); }, 0);
    b.add(QStringLiteral("daButton.visible"), rightLinks(), [user]() -> Value { return managementRight(user()); },
          [this](const QVariant &v) { m_modeButtons.value(QStringLiteral("daButton"))->setVisible(v.toBool()); }, false);

    // Presenter video area; the small view is the one in `minVideo`.
    const auto smallView = [this, model]() { return model->switchVideoFlag() ? m_serverVideoView : m_micVideoView; };
    // The last two links are announced by the user bindings below when a view gets another user.
    // Without them the small frame would keep its old visibility when a presenter comes or goes.
    const QStringList smallLinks = {"switchVideoFlag", "minVideoFlag", "serverVideoView.user", "micVideoView.user"};
    b.add(QStringLiteral("micStack.selectedIndex"), {"room.roomMode"},
          [room]() -> Value { return room() ? Value(room()->roomMode() == QvliveModelLocator::ROOM_MODE_1() ? 1 : 0) : std::nullopt; },
          [this](const QVariant &v) { m_micStack->setCurrentIndex(v.toInt()); }, 0);
    // When the user here is himself the server, the view shows his own record; otherwise it shows
    // the model's current server user, who may be null. Both records are watched, as is the user
    // type that decides between them.
    b.add(QStringLiteral("serverVideoView.user"), {"currentUser", "user.userType", "currentServerUser"},
          [model, user]() -> Value {
              if (!user())
                  return std::nullopt;
              return QVariant::fromValue(user()->userType() == User::USER_TYPE_ISSERVER() ? model->currentUser()
                                                                                            : model->currentServerUser());
          },
          [this](const QVariant &v) {
              const auto next = v.value<qvlive::UserPtr>();
              // The view is set only for a different record, so a mere re-evaluation neither
              // touches the video nor runs the small-view bindings again.
              if (m_serverVideoView->user() != next) {
                  qCDebug(lcRoomVideo).noquote() << "the presenter area shows" << (next ? next->account() : QStringLiteral("nobody"))
                                                 << "client" << (next ? next->clientID() : QString()) << "camera"
                                                 << (next ? next->publishVideoFlag() : -1.0);
                  m_serverVideoView->setUser(next);
                  // Announced after the view holds the new user, because the rules that follow
                  // read the user back from the view.
                  m_bindings->changed(QStringLiteral("serverVideoView.user"));
              }
          },
          QVariant::fromValue(qvlive::UserPtr()));
    // An absent speaker is a null pointer inside a value, not a missing value. It is therefore
    // assigned like any other, and the view is emptied when the speaker leaves.
    b.add(QStringLiteral("micVideoView.user"), {"currentMicUser"},
          [model]() -> Value { return QVariant::fromValue(model->currentMicUser()); },
          [this](const QVariant &v) {
              const auto next = v.value<qvlive::UserPtr>();
              if (m_micVideoView->user() != next) {
                  m_micVideoView->setUser(next);
                  m_bindings->changed(QStringLiteral("micVideoView.user"));
              }
          },
          QVariant::fromValue(qvlive::UserPtr()));
    // The frame and the picture that brings it back exclude each other. With a user in the small
    // view the flag decides: true shows the frame, false shows the picture. With no user neither
    // is shown, so there is never a button for an empty video.
    b.add(QStringLiteral("minVideoFrame.visible"), smallLinks,
          [model, smallView]() -> Value { return bool(smallView()->user()) && model->minVideoFlag(); },
          [this](const QVariant &v) { m_minVideoFrame->setVisible(v.toBool()); }, false);
    b.add(QStringLiteral("imgHide.visible"), smallLinks,
          [model, smallView]() -> Value { return !model->minVideoFlag() && bool(smallView()->user()); },
          [this](const QVariant &v) {
              m_imgHide->setVisible(v.toBool());
              m_imgHide->raise();
          },
          false);
    b.add(QStringLiteral("imgHide.position"), {}, []() -> Value { return QPoint(298, 218); },
          [this](const QVariant &v) { m_imgHide->move(v.toPoint()); }, QPoint());
    b.add(QStringLiteral("imgHide.toolTip"), {"lang"}, []() -> Value { return panelText(QStringLiteral("VideoView_ShowVideo")); },
          [this](const QVariant &v) { m_imgHide->setToolTip(v.toString()); }, QString());

    // Bars and the chat area.
    b.add(QStringLiteral("controlBar.height"), {},
          []() -> Value { return QvliveModelLocator::DEFAULT_RIGHT_CONTROL_HEIGHT(); }, setHeight(m_controlBar), 0);
    // Announces its link only after the box has its new height, since the stack and chat rules
    // read that height from the widget.
    b.add(QStringLiteral("toolBox.height"), {}, [wallHeight]() -> Value { return wallHeight; },
          [this](const QVariant &v) {
              m_toolBox->setFixedHeight(std::max(0, v.toInt()));
              m_bindings->changed(QStringLiteral("toolBox.height"));
          },
          0);
    b.add(QStringLiteral("toolPanel.height"), {}, [wallHeight]() -> Value { return wallHeight; }, setHeight(m_toolPanel), 0);
    // The chat area takes over the height of a folded box. With a room message height of 300 and a
    // video box of 290, folding the box makes the chat area 590. The new height is announced last,
    // after the column is laid out, so the message and user list heights follow the final figure.
    b.add(QStringLiteral("muBox.height"), {"room.roomMode", "toolBox.height", "videoBox.height", "videosMessageHeight", "roomMessageHeight"},
          [this, model, room, inWall, wallHeight, videoBoxHeight]() -> Value {
              if (!room())
                  return std::nullopt;
              if (inWall())
                  return model->videosMessageHeight() + (m_toolBox->height() == 0 ? wallHeight : 0);
              return model->roomMessageHeight() + (m_videoBox->height() == 0 ? videoBoxHeight : 0);
          },
          [this](const QVariant &v) {
              m_muBox->setFixedHeight(std::max(0, int(v.toDouble())));
              layoutColumn();
              m_bindings->changed(QStringLiteral("muBox.height"));
          },
          0);
    b.add(QStringLiteral("uiMessage.messageHeight"), {"room.roomMode", "toolBox.height", "videosMessageHeight", "muBox.height"},
          chatHeight, [this](const QVariant &v) { m_uiMessage->setMessageHeight(v.toDouble()); }, 0);
    // Moves the list to the middle of the panel, 30 below the chat's top, with its size unchanged,
    // and raises it above the message frame it overlaps.
    b.add(QStringLiteral("uiUserList.x"), {}, []() -> Value { return int(QvliveModelLocator::DEFAULT_RIGHT_WIDTH() * 0.5); },
          [this](const QVariant &v) {
              m_uiUserList->setGeometry(v.toInt(), 30, m_uiUserList->width(), m_uiUserList->height());
              m_uiUserList->raise();
          },
          0);
    b.add(QStringLiteral("uiUserList.width"), {}, []() -> Value { return int(QvliveModelLocator::DEFAULT_RIGHT_WIDTH() * 0.5); },
          [this](const QVariant &v) { m_uiUserList->setFixedWidth(v.toInt()); }, 0);
    // The list is kept 80 shorter than the chat, so a chat height of 300 gives 220; without a room
    // it stays a missing value.
    b.add(QStringLiteral("uiUserList.userListHeight"), {"room.roomMode", "toolBox.height", "videosMessageHeight", "muBox.height"},
          [chatHeight]() -> Value {
              const Value height = chatHeight();
              return height ? Value(height->toDouble() - 80) : std::nullopt;
          },
          [this](const QVariant &v) { m_uiUserList->setUserListHeight(v.toDouble()); }, 0);
}

void UIRight::bindTools()
{
    QvliveModelLocator *model = panelModel();
    PanelBindings &b = *m_bindings;
    const auto room = [model]() { return model->currentRoom().get(); };
    const auto user = [model]() { return model->currentUser().get(); };
    const QString isUser = User::USER_TYPE_ISUSER(), isServer = User::USER_TYPE_ISSERVER(),
                  isAdmin = User::USER_TYPE_ISADMIN();

    // Room mode 0 shows "boxHand1", each other mode "boxHand2". The two follow different rules for
    // when they are enabled and what a click does.
    b.add(QStringLiteral("handStack.selectedIndex"), {"room.roomMode"},
          [room]() -> Value { return room() ? Value(room()->roomMode() != QvliveModelLocator::ROOM_MODE_0() ? 1 : 0) : std::nullopt; },
          [this](const QVariant &v) { m_handStack->setCurrentIndex(v.toInt()); }, 0);

    // Enabled states; the hand cursor of these follows the button's own state.
    const auto queueOpen = [isServer, user]() { return !configLimited("limitQueueMic") || user()->userType() == isServer; };
    // One row per button: its id, the links that can change the outcome, and the rule. A field
    // read in a rule must be named in its links, or the button keeps an outdated state until
    // something else triggers it. The configuration value is covered by the link "config".
    const struct { const char *id; QStringList links; std::function<Value()> rule; } enabled[] = {
        {"boxHand1", {"room.roomMode", "user.userType", "config"},
         [=]() -> Value {
             if (!room() || !user())
                 return std::nullopt;
             // This hand works only in room mode 0, for ordinary users, and only while the queue
             // is not limited; here the server user gets no exception.
             return room()->roomMode() == QvliveModelLocator::ROOM_MODE_0() && user()->userType() == isUser
                    && !configLimited("limitQueueMic");
         }},
        {"boxHand2", {"user.userType", "room.autoMic", "room.pollingFlag", "config"},
         [=]() -> Value {
             if (!room() || !user())
                 return std::nullopt;
             // With the limit at "1", automatic microphone 1 and polling off, an ordinary user is
             // refused and the server user is let in. With the limit off both may use it, while an
             // administrator may not in either case.
             return user()->userType() != isAdmin && room()->autoMic() == 1 && room()->pollingFlag() == 0 && queueOpen();
         }},
        {"boxShareFile", rightLinks() << QStringLiteral("config"),
         [=]() -> Value {
             if (!user())
                 return std::nullopt;
             return !configLimited("limitShareFile") || ManagementRight::holds(user());
         }},
        {"boxHand", {"room.autoMic", "user.userType", "config"},
         [=]() -> Value {
             if (!room() || !user())
                 return std::nullopt;
             // Unlike "boxHand2", the wall's hand does not look at the polling flag, nor does it
             // exclude administrators.
             return room()->autoMic() == 1 && queueOpen();
         }},
        {"boxInvite", rightLinks(), [=]() -> Value { return managementRight(user()); }},
        {"boxPolling", {"user.userType"}, [=]() -> Value { return user() ? Value(user()->userType() == isServer) : std::nullopt; }},
        {"boxHome", rightLinks(), [=]() -> Value { return managementRight(user()); }},
        {"boxLayout", rightLinks(), [=]() -> Value { return managementRight(user()); }},
    };
    for (const auto &e : enabled) {
        const QString id = QString::fromLatin1(e.id);
        PanelToolButton *button = m_tools.value(id);
        b.add(id + QStringLiteral(".enabled"), e.links, e.rule,
              [this, button, id](const QVariant &v) {
                  button->setEnabled(v.toBool());
                  // The share button is left out because makeTool() already gave it a lasting hand
                  // cursor, so it keeps the hand even while disabled.
                  if (id != QLatin1String("boxShareFile"))
                      button->setCursor(v.toBool() ? Qt::PointingHandCursor : Qt::ArrowCursor);
                  m_bindings->changed(id + QStringLiteral(".enabled"));
              },
              false);
    }

    // Labels and tool tips.
    const auto handKey = [user](const char *rest, const char *speaking) -> Value {
        // Without a user there is no value, so the hand buttons have no caption until one is
        // known. A microphone state of 0 takes the first key, anything else the second.
        if (!user())
            return std::nullopt;
        return panelText(QString::fromLatin1(user()->onMic() == 0 ? rest : speaking));
    };
    for (const ToolSpec &spec : kTools) {
        const QString id = QString::fromLatin1(spec.id);
        PanelToolButton *button = m_tools.value(id);
        QLabel *label = button->label();
        // A fixed caption depends on the language alone; the hand buttons, which have no key in
        // the table, also follow the user's microphone state.
        if (spec.labelKey) {
            const QString key = QString::fromLatin1(spec.labelKey);
            b.add(id + QStringLiteral(".label"), {"lang"}, [key]() -> Value { return panelText(key); },
                  [label](const QVariant &v) { label->setText(v.toString()); }, QString());
        } else {
            b.add(id + QStringLiteral(".label"), {"lang", "user.onMic"},
                  [handKey]() { return handKey("UIRoom_Hands", "UIRoom_Mute"); },
                  [label](const QVariant &v) { label->setText(v.toString()); }, QString());
            // On the wall's hand button the tip sits on the label, elsewhere on the button.
            QWidget *tipTarget = spec.wallBar ? static_cast<QWidget *>(label) : button;
            b.add(id + QStringLiteral(".toolTip"), {"lang", "user.onMic"},
                  [handKey]() { return handKey("UIRoom_HandsTip", "UIRoom_MuteTip"); },
                  [tipTarget](const QVariant &v) { tipTarget->setToolTip(v.toString()); }, QString());
            // The button's constructor made its caption let the mouse through. A label that
            // carries its own tip must take the pointer, or the tip would never be asked for.
            if (spec.wallBar)
                label->setAttribute(Qt::WA_TransparentForMouseEvents, false);
            ToolTipHost::install(tipTarget, ToolTipHost::textTip(0));
        }
        // A picture from the table is set once, here. Only the two volume buttons have none and
        // get a binding that shows one picture at volume 0 and another at any other volume.
        if (spec.icon)
            button->icon()->setPixmap(spec.icon->pixmap());
        else
            b.add(id + QStringLiteral(".icon"), {"soundVolume"},
                  [model]() -> Value { return model->soundVolume() == 0 ? QStringLiteral("ICO_VOLUME_0") : QStringLiteral("ICO_VOLUME_1"); },
                  [button](const QVariant &v) {
                      // An unknown or empty name finds no picture and clears the icon instead of
                      // failing. The name is kept as a property, because a pixmap cannot tell
                      // which picture it came from.
                      const AssetImage *image = EmbedUtil::find(v.toString());
                      button->icon()->setPixmap(image ? image->pixmap() : QPixmap());
                      button->icon()->setProperty("imageName", v.toString());
                  },
                  QString());
    }
    b.add(QStringLiteral("boxSound.toolTip"), {"lang", "currentPlatform"},
          [model]() -> Value {
              // For the platform codes "2" and "3" the tip is an empty text, not a missing value,
              // so an earlier tip is removed.
              const QString code = model->currentPlatform();
              return code == QLatin1String("2") || code == QLatin1String("3") ? QString() : panelText(QStringLiteral("UIRoom_AdjustSoundTip"));
          },
          [this](const QVariant &v) { m_tools.value(QStringLiteral("boxSound"))->setToolTip(v.toString()); }, QString());
    b.add(QStringLiteral("boxVSound.toolTip"), {"lang"}, []() -> Value { return panelText(QStringLiteral("UIRoom_AdjustSoundTip")); },
          [this](const QVariant &v) { m_tools.value(QStringLiteral("boxVSound"))->setToolTip(v.toString()); }, QString());
    b.add(QStringLiteral("boxInvite.toolTip"), {"lang"}, []() -> Value { return panelText(QStringLiteral("UIVideos_InviteTip")); },
          [this](const QVariant &v) { m_tools.value(QStringLiteral("boxInvite"))->setToolTip(v.toString()); }, QString());
    for (const char *id : {"boxSound", "boxVSound", "boxInvite"})
        ToolTipHost::install(m_tools.value(QString::fromLatin1(id)), ToolTipHost::textTip(0));
}

void UIRight::watchModel()
{
    m_bindings->followRoomModel();
}

// The column is in no layout, so the panel must place it again on each resize.
void UIRight::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    layoutColumn();
}

// Places the container, the stack and the chat area by hand, keeping any lift the keyboard gave
// the container. That lift is its present y less the top remembered from the last call.
void UIRight::layoutColumn()
{
    const QRect inside = contentsRect();
    // Example: with a remembered top of 1 and the container at -199, the lift is 200. If the new
    // top is 2, the container goes to 2 - 199 - 1 = -198, which is again 200 above its place.
    m_rightContainer->setGeometry(inside.x(), inside.y() + m_rightContainer->y() - m_columnTop, inside.width(),
                                  inside.height());
    // Updated only after the line above has used the old value; onBefore() and onAfter() then
    // measure from the new top.
    m_columnTop = inside.y();
    m_upStack->setGeometry(0, 0, inside.width(), m_upStack->height());
    m_muBox->setGeometry(0, m_upStack->height(), inside.width(), m_muBox->height());
}

// Changes of the video box's height must go through here, because a plain resize announces
// nothing. The announcement first adjusts the stack and then the chat area, which grows or shrinks
// by the box's height.
void UIRight::setVideoBoxHeight(int height)
{
    m_videoBox->setFixedHeight(std::max(0, height));
    m_bindings->changed(QStringLiteral("videoBox.height"));
}

// ---------------------------------------------------------------- pointer

bool UIRight::eventFilter(QObject *watched, QEvent *event)
{
    // Of the chat area's children only the message frame has this filter installed, so this is the
    // pointer entering the chat.
    if (event->type() == QEvent::Enter && qobject_cast<QFrame *>(watched) && watched->parent() == m_muBox)
        panelModel()->hideLayoutMenu();
    // Sets the picture by the kind of event and lets the event pass on to the base class.
    if (watched == m_imgHide && (event->type() == QEvent::Enter || event->type() == QEvent::Leave))
        m_imgHide->setPixmap((event->type() == QEvent::Enter ? EmbedUtil::BTN_HIDE_VIDEO_HOVER : EmbedUtil::BTN_HIDE_VIDEO).pixmap());
    return QFrame::eventFilter(watched, event);
}

// Handles the mode row and the small video's restore picture by id. The buttons that change the
// room or invite somebody need the management right, tested here at the press. Swapping the videos
// and bringing the small one back are open to each user, since they change the display and not the
// room mode.
void UIRight::pressModeButton(const QString &id)
{
    QvliveModelLocator *model = panelModel();
    const auto self = model->currentUser();
    const bool manages = ManagementRight::holds(self);
    if (id == QLatin1String("tBox")) {
        if (manages)
            roomTrainMode();
    } else if (id == QLatin1String("dmButton")) {
        // The layouts are the managers' choice: nobody else is offered a menu that does nothing.
        if (manages)
            showVideoLayoutMenu(m_modeButtons.value(id));
    } else if (id == QLatin1String("vmBox")) {
        if (manages)
            showVideosLayoutMenu(m_modeButtons.value(id));
    } else if (id == QLatin1String("qhButton")) {
        switchVideo(!model->switchVideoFlag());
    } else if (id == QLatin1String("daButton")) {
        if (manages)
            UIUserListWin::show();
    } else if (id == QLatin1String("imgHide")) {
        // Setting the flag is enough: the bindings on "minVideoFlag" show the frame and take this
        // picture away.
        model->setMinVideoFlag(true);
    }
}

// The single entry for the tools of both bars. An unknown id or a disabled button ends it at once.
// Several branches test their condition again on the model's present records, so the action does
// not rest on the button's state alone.
void UIRight::clickTool(const QString &id)
{
    QvliveModelLocator *model = panelModel();
    const auto self = model->currentUser();
    const auto room = model->currentRoom();
    PanelToolButton *button = m_tools.value(id);
    if (!button || !button->isEnabled())
        return;
    const bool manages = ManagementRight::holds(self);
    if (id == QLatin1String("boxHand1")) {
        // Only ordinary users queue here. The same press joins the queue when the microphone state
        // is 0 and gives the microphone up otherwise.
        if (!self || self->userType() != User::USER_TYPE_ISUSER())
            return;
        if (self->onMic() == 0)
            model->queueMic();
        else
            model->downMic(self->id());
    } else if (id == QLatin1String("boxHand2")) {
        // Repeats the tests of the enabled rule except the queue limit, which is left to the
        // button's state.
        if (!self || !room || self->userType() == User::USER_TYPE_ISADMIN() || room->autoMic() != 1 || room->pollingFlag() != 0)
            return;
        queueMicHandle();
    } else if (id == QLatin1String("boxSound") || id == QLatin1String("boxVSound")) {
        showSoundWin(button);
    } else if (id == QLatin1String("boxShareFile")) {
        if (configLimited("limitShareFile") && self && !ManagementRight::holds(self))
            return;
        UIShareFileWin::show();
    } else if (id == QLatin1String("boxRoomSettings") || id == QLatin1String("boxVRoomSettings")) {
        UIManageRoomWin::show();
    } else if (id == QLatin1String("boxSettings") || id == QLatin1String("boxVSettings")) {
        showAdvSetting();
    } else if (id == QLatin1String("boxHand")) {
        if (room && room->autoMic() == 1)
            queueMicVideosHandle();
    } else if (id == QLatin1String("boxInvite")) {
        if (manages)
            UIUsersListWin::show();
    } else if (id == QLatin1String("boxPolling")) {
        if (self && self->userType() == User::USER_TYPE_ISSERVER())
            UIPollingWin::show();
    } else if (id == QLatin1String("boxHome")) {
        if (manages)
            backHome();
    } else if (id == QLatin1String("boxLayout")) {
        if (manages)
            showVideosLayoutMenu(button);
    }
}

// ---------------------------------------------------------------- classroom controls

void UIRight::roomTrainMode()
{
    // Does nothing without a room or when it is already in mode 0, so a second press sends no
    // further event. Otherwise the picker window is closed before the mode changes.
    QvliveModelLocator *model = panelModel();
    const auto room = model->currentRoom();
    if (!room || room->roomMode() == QvliveModelLocator::ROOM_MODE_0())
        return;
    UIUserListWin::close();
    backHome();
}

void UIRight::backHome()
{
    QvliveModelLocator *model = panelModel();
    const auto room = model->currentRoom();
    if (!room)
        return;
    // The local record changes first, so this panel's bindings on the mode can react without
    // waiting for an answer, and the event then carries the value read back from the record.
    room->setRoomMode(QvliveModelLocator::ROOM_MODE_0());
    auto event = std::make_shared<ChangeModeEvent>(ChangeModeEvent::CHANGE_MODE_EVENT);
    event->roomMode = room->roomMode();
    const auto self = model->currentUser();
    event->operatorType = self ? self->userType() : QString();
    dispatchPanelEvent(event);
}

// Unlike backHome() this leaves the local room record alone and only dispatches the request with
// the wanted layout.
void UIRight::roomDiscussMode(const QString &layout)
{
    auto event = std::make_shared<ChangeModeEvent>(ChangeModeEvent::CHANGE_MODE_EVENT);
    event->roomMode = QvliveModelLocator::ROOM_MODE_1();
    event->layout = layout;
    stampOperator(*event);
    dispatchPanelEvent(event);
}

// Asks for a stage layout. In room mode 1 an equal layout is ignored and a smaller one may be
// refused; from any other mode the change to mode 1 is requested first and the layout after it.
void UIRight::setLayout(const QString &layout)
{
    QvliveModelLocator *model = panelModel();
    const auto room = model->currentRoom();
    if (!room)
        return;
    // A layout that is no number counts as 0.
    const int wanted = layout.toInt();
    if (room->roomMode() == QvliveModelLocator::ROOM_MODE_1()) {
        if (room->roomLayout() == layout)
            return;
        // Only going down needs the count. From layout "6" to "4", five people on the stage are
        // one too many and the alert appears, while four fit and the request goes out. Going up
        // skips the count, as nobody would lose a cell.
        if (room->roomLayout().toInt() > wanted && m_uiVideoLayoutArea->countVideoUsers() > wanted) {
            UIAlert::showAlert(panelText(QStringLiteral("UIRoom_OverVideoUser")), 2, true, false);
            return;
        }
    } else {
        roomDiscussMode(layout);
    }
    auto event = std::make_shared<ChangeLayoutEvent>(ChangeLayoutEvent::CHANGE_LAYOUT_EVENT);
    event->layout = layout;
    stampOperator(*event);
    dispatchPanelEvent(event);
}

// Asks for a wall layout, or does nothing if the room has it already. The count is tested
// whichever way the layout changes: ten people on the wall refuse "9", nine are accepted.
void UIRight::setVideosLayout(const QString &layout)
{
    QvliveModelLocator *model = panelModel();
    const auto room = model->currentRoom();
    if (!room || room->videosLayout() == layout)
        return;
    // The cast gives null when the model holds no wall area of this type; the count is then
    // skipped and the request goes out.
    auto *wall = qobject_cast<UIVideosLayoutArea *>(model->uiVideosLayoutArea().data());
    if (wall && wall->countVideosUsers() > layout.toInt()) {
        UIAlert::showAlert(panelText(QStringLiteral("UIVideos_OverVideos")), 2, true, false);
        return;
    }
    auto event = std::make_shared<ChangeLayoutEvent>(ChangeLayoutEvent::CHANGE_VIDEOS_LAYOUT_EVENT);
    event->layout = layout;
    stampOperator(*event);
    dispatchPanelEvent(event);
}

// A template because the mode and layout events are separate types that both carry these two
// fields. Its body is in this source file, so only code here can use it with a new event type.
// Without a user both fields are empty texts.
template <typename ChangeEvent>
void UIRight::stampOperator(ChangeEvent &event) const
{
    const auto self = panelModel()->currentUser();
    event.operatorID = self ? self->id() : QString();
    event.operatorType = self ? self->userType() : QString();
}

bool UIRight::throttled(double &last)
{
    // A steady clock, so that setting the wall clock back never holds a request up for good;
    // stored one higher so that 0 still means "never".
    const double now = double(platform::device::Clock::instance().monotonicMs()) + 1;
    // A refused call leaves the stored time as it was, so repeated presses do not lengthen the
    // wait: it runs from the last request that went through. A stored 0 lets the first request
    // pass at once.
    if (last > 0 && now - last < kThrottleMs)
        return true;
    last = now;
    return false;
}

// Joins or leaves the stage for the current user. Only joining is held back by the time limit;
// leaving goes out at each press.
void UIRight::queueMicHandle()
{
    QvliveModelLocator *model = panelModel();
    const auto self = model->currentUser();
    if (!self)
        return;
    // While the model's record flag is set, everyone but the server user gets the alert instead,
    // and this covers leaving as well as joining.
    if (self->userType() != User::USER_TYPE_ISSERVER() && model->recordFlag()) {
        UIAlert::showAlert(panelText(QStringLiteral("UIRoom_FullRecordedCase")), 0, true, false);
        return;
    }
    if (self->onMic() == 0) {
        // throttled() works on this local copy, so the model's time must be written back once the
        // request is allowed.
        double last = model->queueVideoMicTime();
        if (throttled(last))
            return;
        model->setQueueVideoMicTime(last);
        model->hugUpVideoHandle(self->id(), QString());
    } else {
        model->hugDownVideoHandle(self->id(), self->name());
    }
}

void UIRight::queueMicVideosHandle()
{
    QvliveModelLocator *model = panelModel();
    const auto self = model->currentUser();
    if (!self)
        return;
    // Only leaving is throttled here: a join goes at once, each press, and the wall's own
    // limit refuses it when full.
    if (self->onMic() == 0) {
        model->holdUpVideosHandle(self->id(), QString());
    } else {
        // The wall has its own stored time, so a recent request for the stage does not hold this
        // one up.
        double last = model->queueVideosMicTime();
        if (throttled(last))
            return;
        model->setQueueVideosMicTime(last);
        model->holdDownVideosHandle(self->id(), self->name());
    }
}

// Puts the current user on the microphone from the room's participant list. It acts only in room
// mode 0 with the automatic microphone on and nobody speaking yet.
void UIRight::goOnMic()
{
    QvliveModelLocator *model = panelModel();
    const auto room = model->currentRoom();
    const auto self = model->currentUser();
    if (!room || !self || room->roomMode() != QvliveModelLocator::ROOM_MODE_0() || room->autoMic() == 0
        || model->currentMicUser())
        return;
    for (const platform::Value &entry : model->userList()->items()) {
        // An entry counts only if it is marked as on the microphone and has the user's own id,
        // compared as text. The first match is turned into a new User and ends the search; with no
        // match nothing happens.
        if (entry.get(QStringLiteral("onMic")).toNumber() != 1
            || FieldSource::toText(entry.get(QStringLiteral("id"))) != self->id())
            continue;
        model->onMic(User::parseObject(FieldSource(entry)));
        return;
    }
}

void UIRight::setBandwidthMode(bool on)
{
    QvliveModelLocator *model = panelModel();
    // Set before the replay, so that the videos start again with the new mode already in the
    // model.
    model->setCbBandwidthMode(on);
    model->rePlayAllVideo();
    // The change always applies here; it is sent on to others only while synchronised operation is
    // switched on.
    if (!model->cbSynchOperate())
        return;
    platform::Value operation = platform::Value::object();
    operation.set(QStringLiteral("cbBandwidthMode"), model->cbBandwidthMode());
    const auto self = model->currentUser();
    model->dispatcherSynchOperateEvent(self ? self->id() : QString(), QStringLiteral("setBandwidthMode"), operation);
}

void UIRight::showVideoLayoutMenu(QWidget *anchor)
{
    UIVideoLayoutMenu::showUnder(VideoLayoutFamily::Stage, anchor, window());
}

void UIRight::showVideosLayoutMenu(QWidget *anchor)
{
    UIVideoLayoutMenu::showUnder(VideoLayoutFamily::Wall, anchor, window());
}

void UIRight::showSoundWin(QWidget *anchor)
{
    // A browser page leaves the volume to the browser; the desktop and the phones have only
    // this menu.
    if (panelModel()->currentPlatform() != QLatin1String("0"))
        UIHSoundMenu::showAt(anchor, window());
}

void UIRight::showAdvSetting()
{
    // The two settings boxes toggle the media settings window.
    if (UISettingWin::isShown())
        UISettingWin::close();
    else
        UISettingWin::show(0, nullptr);
}

void UIRight::setGainMute()
{
    QvliveModelLocator *model = panelModel();
    // Any gain other than 0 becomes 0, and 0 becomes the default. A gain the user had set himself
    // is therefore not restored by the second call.
    model->setAudioGain(model->audioGain() != 0 ? 0 : QvliveModelLocator::DEFAULT_AUDIO_GAIN());
    // The model may have no microphone yet; the gain is then kept in the model alone.
    if (const auto mic = model->currentMic())
        mic->setGain(model->audioGain());
}

// ---------------------------------------------------------------- video box

void UIRight::switchVideo(bool switched)
{
    QvliveModelLocator *model = panelModel();
    // An unchanged state returns before anything is moved or sent, so a repeated call has no
    // effect.
    if (model->switchVideoFlag() == switched)
        return;
    model->setSwitchVideoFlag(switched);
    // When switched, the speaker's view goes into the large holder and the server's into the small
    // one; otherwise the other way round. Only the parents change: both view objects and their
    // users stay the same.
    UIVideo *large = switched ? m_micVideoView : m_serverVideoView;
    UIVideo *small = switched ? m_serverVideoView : m_micVideoView;
    large->setParent(m_maxVideo);
    large->setGeometry(0, 0, m_maxVideo->width(), m_maxVideo->height());
    large->setIsHideButton(false);
    // Needed because Qt hides a widget when it is given a new parent; the same holds for the small
    // view below.
    large->show();
    small->setParent(m_minVideo);
    small->setGeometry(0, 0, m_minVideo->width(), m_minVideo->height());
    small->setIsHideButton(true);
    small->show();
    // Runs the small-view rules once the views are in their new places: the small view is now the
    // other one, and its user may be missing where the former one had a user.
    m_bindings->changed(QStringLiteral("switchVideoFlag"));
    if (!model->cbSynchOperate())
        return;
    platform::Value operation = platform::Value::object();
    // The state travels as the number 1 or 0, not as a truth value.
    operation.set(QStringLiteral("switchVideoFlag"), switched ? 1 : 0);
    const auto self = model->currentUser();
    model->dispatcherSynchOperateEvent(self ? self->id() : QString(), QStringLiteral("setSwitchVideo"), operation);
}

void UIRight::hideVideoBox()
{
    setVideoBoxHeight(0);
}

void UIRight::showVideoBox()
{
    setVideoBoxHeight(QvliveModelLocator::DEFAULT_RIGHT_CONTROL_HEIGHT() + QvliveModelLocator::DEFAULT_RIGHT_VIDEO_HEIGHT());
}

void UIRight::shVideoBox()
{
    // Height 0 is what marks the box as folded, so no separate flag has to be kept in step.
    if (m_videoBox->height() == 0)
        showVideoBox();
    else
        hideVideoBox();
}

// An offset of -1 folds the video box and 1 opens it; other values do nothing. In room mode 2 the
// stack shows the tool panel instead, so swipes are ignored there.
void UIRight::onSwipe(int offsetY)
{
    const auto room = panelModel()->currentRoom();
    if (room && room->roomMode() == QvliveModelLocator::ROOM_MODE_2())
        return;
    if (offsetY == -1)
        hideVideoBox();
    else if (offsetY == 1)
        showVideoBox();
}

// Lifts the column when the keyboard opens. A hidden panel or a keyboard without height leaves it
// where it is.
void UIRight::onBefore(int keyboardWidth, int keyboardHeight)
{
    if (!isVisible() || keyboardHeight <= 0)
        return;
    for (auto family : {VideoLayoutFamily::Stage, VideoLayoutFamily::Wall})
        if (UIVideoLayoutMenu *menu = UIVideoLayoutMenu::held(family))
            menu->setFixedWidth(0);
    QvliveModelLocator *model = panelModel();
    // The first size reported is kept, and later calls lift by that one even if they report
    // another.
    if (model->softKeyboardRectHeight() == 0) {
        model->setSoftKeyboardRectWidth(keyboardWidth);
        model->setSoftKeyboardRectHeight(keyboardHeight);
    }
    // The lift is the keyboard's height less that of the room title: with 300 and 40 the column
    // rises by 260. Being measured from the remembered top, repeated calls do not add up.
    m_rightContainer->move(m_rightContainer->x(),
                           m_columnTop + QvliveModelLocator::DEFAULT_ROOM_TITLE_HEIGHT() - model->softKeyboardRectHeight());
    m_skFlag = true;
}

// Returns the column to its remembered top. The stored keyboard size is kept for the next opening.
void UIRight::onAfter()
{
    m_rightContainer->move(m_rightContainer->x(), m_columnTop);
    m_skFlag = false;
}

void UIRight::fullVideosScreen()
{
    // Recorded before the switch, because exitFullScreen() leaves the full screen only when this
    // kind is "videos".
    FullScreenUtil::kind = QStringLiteral("videos");
    FullScreenUtil::goFullScreen(0xC4EAFF);
}

void UIRight::exitFullScreen()
{
    // A full screen of another kind is left alone.
    if (FullScreenUtil::isFullScreen() && FullScreenUtil::kind == QLatin1String("videos"))
        FullScreenUtil::exitFullScreen();
}

// Acts only on the way out of full screen: it leaves the wall's full screen if that still holds
// and then closes the zoomed video.
void UIRight::exitFullScreenHandler(bool displayIsFullScreen)
{
    if (displayIsFullScreen)
        return;
    exitFullScreen();
    VideoView::closeZoomVideoView(nullptr);
}

void UIRight::replayAllVideo()
{
    m_serverVideoView->playVideo(false);
    m_micVideoView->playVideo(false);
}

// Both views are asked, as either may show this participant; the id is passed on for them to act
// on.
void UIRight::replayVideo(const QString &userID)
{
    m_serverVideoView->rePlayVideo(userID);
    m_micVideoView->rePlayVideo(userID);
}
