/*
 * Assembles the room's main view and connects it to the shared model. The constructor builds the
 * widgets and the model bindings, and a queued init() then starts the room, calling reInit() if
 * the room data is already there. reInit() brings pages, sharing, files, video cells and messages
 * into line with the loaded room. Two stacks decide what is seen: m_mStack switches between the
 * working area and the video wall, m_tabStack between the four panels. For an "isServer" user the
 * task tick also drives executeTask(), which rotates the polling candidates through the free video
 * cells.
 */
#include "view/room/UIRoom.h"

#include "app/Lang.h"
#include "assets/AssetCatalogue.h"
#include "assets/EmbedUtil.h"
#include "common/ClickRule.h"
#include "common/DropDownOpener.h"
#include "common/ImageFillBox.h"
#include "common/RequestUtil.h"
#include "common/ShadowLabel.h"
#include "event/PollingEvent.h"
#include "framework/LocalVideoPublisher.h"
#include "framework/RootViewStack.h"
#include "model/CellMarks.h"
#include "model/ManagementRight.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveListSorts.h"
#include "model/QvliveModelLocator.h"
#include "model/ShareFileAdmission.h"
#include "platform/device/Clock.h"
#include "platform/events/EventDispatcher.h"
#include "skins/StyleClass.h"
#include "video/CameraVideo.h"
#include "video/UIVideo.h"
#include "video/VideoView.h"
#include "video/layout/UIVideoLayoutArea.h"
#include "video/layout/UIVideos.h"
#include "video/layout/UIVideosLayoutArea.h"
#include "viewkit/ToolTipHost.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"
#include "view/listen/UIListeningWin.h"
#include "view/player/UIPlayer.h"
#include "view/right/UIRight.h"
#include "view/room/UIAppMenu.h"
#include "view/room/UIBase.h"
#include "view/room/UIConnectionNotice.h"
#include "view/room/UITop.h"
#include "view/share/UIHandwrite.h"
#include "view/share/UISSScaleMenu.h"
#include "view/share/UIShareFileWin.h"
#include "view/share/UIShareScreen.h"
#include "view/whiteboard/UITabNavigator.h"
#include "vo/FieldSource.h"
#include "vo/Message.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <iterator>

#include <pugixml.hpp>

#include <cmath>

namespace {

using ViewSupport::model;
using ViewSupport::text;

// One navigation entry: its two pictures, its two text keys and the method that a click calls. The
// keys are turned into text in the language binding, so nothing here depends on the language.
struct NaviSpec
{
    const AssetImage *icon;
    const AssetImage *hover;
    const char *labelKey;
    const char *tipKey;
    void (UIRoom::*action)();
};

// The navigation bar: the four panels in the order of the panel stack, then the applications.
const NaviSpec kNavi[] = {
    {&EmbedUtil::ICO_WHITEBOARD, &EmbedUtil::ICO_WHITEBOARD_HOVER, "UIRoom_Whiteboard", "UIRoom_WhiteboardTip",
     &UIRoom::showWhiteboard},
    {&EmbedUtil::ICO_SCREEN, &EmbedUtil::ICO_SCREEN_HOVER, "UIRoom_Desktop", "UIRoom_DesktopTip",
     &UIRoom::showScreenShare},
    {&EmbedUtil::ICO_HANDWRITE, &EmbedUtil::ICO_HANDWRITE_HOVER, "UIRoom_Handwrite", "UIRoom_HandwriteTip",
     &UIRoom::showHandwrite},
    {&EmbedUtil::ICO_PLAYER, &EmbedUtil::ICO_PLAYER_HOVER, "UIRoom_Multimedia", "UIRoom_MultimediaTip",
     &UIRoom::showPlayer},
    {&EmbedUtil::ICO_APP, &EmbedUtil::ICO_APP_HOVER, "UIRoom_App", "UIRoom_AppTip", &UIRoom::showAppMenu},
};
// The first four entries each have a page in m_tabStack and a highlight. The fifth, at index 4,
// opens a menu instead, so code that touches highlights must stop at kPanelCount.
constexpr int kPanelCount = 4;
constexpr int kAppEntry = 4;

// Panel codes of the synchronised operations, in the order of `UIRoom::Panel`; also the room's
// `currentNavigator`.
const char *const kPanelCodes[kPanelCount] = {"selectWhiteBoard", "selectShareScreen", "selectHandwrite",
                                              "selectPlayer"};

QWidget *panelArea(QWidget *parent, const QString &name)
{
    auto *box = new QWidget(parent);
    box->setObjectName(name);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return box;
}

// Ids are compared as text, so an entry's id need not be held as a string to match.
bool sameId(const platform::Value &entry, const QString &id)
{
    return entry.get(QStringLiteral("id")).toString() == id;
}

} // namespace

UIRoom::UIRoom(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UIRoom"));
    model()->setUiRoom(this);
    // One column: the top bar, the middle band, the bottom bar and the publisher. A grid, so
    // that the lost-connection notice lies over the top of the middle band without taking room.
    auto *column = new QGridLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_uiTop = new UITop(this);
    column->addWidget(m_uiTop, 0, 0);

    m_middleBand = new QWidget(this);
    m_middleBand->setObjectName(QStringLiteral("middleBand"));
    auto *band = new QHBoxLayout(m_middleBand);
    band->setContentsMargins(0, 0, 0, 0);
    band->setSpacing(0);
    m_mStack = new QStackedWidget(m_middleBand);
    m_mStack->setObjectName(QStringLiteral("mStack"));
    band->addWidget(m_mStack, 1);

    m_leftBox = panelArea(m_mStack, QStringLiteral("leftBox"));
    // The bar is built before the stack and its pages because it fills m_entries, which
    // followTabStack() and the bindings use without checking.
    m_leftBox->layout()->addWidget(buildNaviBar(m_leftBox));
    m_tabStack = new QStackedWidget(m_leftBox);
    m_tabStack->setObjectName(QStringLiteral("tabStack"));
    m_leftBox->layout()->addWidget(m_tabStack);
    m_whiteBoardArea = panelArea(m_tabStack, QStringLiteral("whiteBoardArea"));
    m_tabNavigator = new UITabNavigator(m_whiteBoardArea);
    m_whiteBoardArea->layout()->addWidget(m_tabNavigator);
    m_shareScreenArea = panelArea(m_tabStack, QStringLiteral("shareScreenArea"));
    m_shareScreenArea->layout()->addWidget(buildShareScreenToolbar(m_shareScreenArea));
    m_uiShareScreenArea = new UIShareScreen(m_shareScreenArea);
    m_shareScreenArea->layout()->addWidget(m_uiShareScreenArea);
    m_handwriteArea = panelArea(m_tabStack, QStringLiteral("handwriteArea"));
    m_uiHandwriteArea = new UIHandwrite(m_handwriteArea);
    m_handwriteArea->layout()->addWidget(m_uiHandwriteArea);
    m_playerArea = panelArea(m_tabStack, QStringLiteral("playerArea"));
    m_uiPlayerArea = new UIPlayer(m_playerArea);
    m_playerArea->layout()->addWidget(m_uiPlayerArea);
    // The order of the pages is part of the contract: followTabStack() compares the page index
    // with the entry index, and reInit() selects by the index in kPanelCodes.
    for (QWidget *page : {m_whiteBoardArea, m_shareScreenArea, m_handwriteArea, m_playerArea})
        m_tabStack->addWidget(page);
    m_mStack->addWidget(m_leftBox);
    QWidget *wall = panelArea(m_mStack, QStringLiteral("videosBox"));
    m_uiVideos = new UIVideos(wall);
    wall->layout()->addWidget(m_uiVideos);
    // The wall is page 1 of this stack and the working area page 0; the roomMode binding selects
    // them by these numbers.
    m_mStack->addWidget(wall);

    m_rightBox = new UIRight(m_middleBand);
    m_rightBox->setObjectName(QStringLiteral("rightBox"));
    m_rightBox->setFixedWidth(QvliveModelLocator::DEFAULT_RIGHT_WIDTH());
    band->addWidget(m_rightBox);
    column->addWidget(m_middleBand, 1, 0);
    column->setRowStretch(1, 1);
    m_connectionNotice = new UIConnectionNotice(this);
    // Row 1, column 0 is also the cell of the middle band; sharing it makes the notice an overlay
    // aligned to the top centre.
    column->addWidget(m_connectionNotice, 1, 0, Qt::AlignTop | Qt::AlignHCenter);

    m_uiBase = new UIBase(this);
    column->addWidget(m_uiBase, 2, 0);
    m_localVideo = new CameraVideo(this);
    // The publisher takes no space in the view but is still a widget of this window, so it is
    // destroyed together with the room.
    m_localVideo->setFixedSize(0, 0);
    column->addWidget(m_localVideo, 3, 0);

    connect(m_tabStack, &QStackedWidget::currentChanged, this, &UIRoom::followTabStack);
    m_leftBox->installEventFilter(this);
    bindModel();
    // The signal was connected after the first page had already become current, so the highlights
    // are set once by hand here.
    followTabStack();
    // Queued, so that init() runs from the event loop after the constructor has returned and
    // whoever creates the room has finished the current step.
    QMetaObject::invokeMethod(this, &UIRoom::init, Qt::QueuedConnection);
}

UIRoom::~UIRoom() = default;

QWidget *UIRoom::buildNaviBar(QWidget *parent)
{
    m_naviBar = new ImageFillBox(AssetCatalogue::views_navi_bg_center, parent);
    m_naviBar->setObjectName(QStringLiteral("naviBar"));
    m_naviBar->setFixedHeight(45);
    auto *row = new QHBoxLayout(m_naviBar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < int(std::size(kNavi)); ++i) {
        if (i > 0) {
            auto *separator = new ImageFillBox(AssetCatalogue::views_navi_bg_line, m_naviBar);
            separator->setFixedSize(2, 43);
            row->addWidget(separator, 0, Qt::AlignVCenter);
        }
        Entry entry;
        entry.entry = new QWidget(m_naviBar);
        entry.entry->setObjectName(QStringLiteral("naviEntry%1").arg(i));
        entry.entry->setFixedSize(110, 45);
        entry.entry->setCursor(Qt::PointingHandCursor);
        ToolTipHost::install(entry.entry, ToolTipHost::textTip(0));
        // The highlight is created before the content, so it lies behind icon and caption. Its
        // opacity effect is what followTabStack() and highlightOpacity() cast to; a different
        // effect here would break both.
        if (i < kPanelCount) {
            entry.highlight = new ImageFillBox(EmbedUtil::NAVI_BG_SELECT, entry.entry);
            entry.highlight->setGeometry(0, 0, 110, 45);
            entry.highlight->setAttribute(Qt::WA_TransparentForMouseEvents);
            entry.highlight->setGraphicsEffect(new QGraphicsOpacityEffect(entry.highlight));
        }
        auto *content = new QWidget(entry.entry);
        content->setGeometry(0, 0, 110, 45);
        // The content lets the mouse through, so the entry itself receives the click and the enter
        // and leave events for the hover picture.
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *contentRow = new QHBoxLayout(content);
        contentRow->setContentsMargins(0, 0, 0, 0);
        contentRow->setSpacing(0);
        contentRow->addStretch(1);
        entry.image = new QLabel(content);
        entry.image->setPixmap(kNavi[i].icon->pixmap());
        contentRow->addWidget(entry.image);
        contentRow->addStretch(1);
        entry.label = new ShadowLabel(content);
        entry.label->setTextFormat(Qt::PlainText);
        StyleClass::set(entry.label, QStringLiteral("plainText whiteShadow"));
        contentRow->addWidget(entry.label);
        contentRow->addStretch(1);
        entry.entry->installEventFilter(this);
        // The index is captured by value and picks the method from the table at the click.
        connect(ClickRule::on(entry.entry), &ClickRule::clicked, this, [this, i] { (this->*kNavi[i].action)(); });
        row->addWidget(entry.entry);
        // The content of the applications entry is kept as the anchor under which showAppMenu()
        // opens the menu.
        if (i == kAppEntry) {
            m_acBox = content;
            m_acBox->setObjectName(QStringLiteral("acBox"));
        }
        m_entries << entry;
    }
    row->addStretch(1);
    return m_naviBar;
}

QWidget *UIRoom::buildShareScreenToolbar(QWidget *parent)
{
    auto *toolbar = new ImageFillBox(AssetCatalogue::views_tab_head_bg, parent);
    toolbar->setObjectName(QStringLiteral("shareScreenToolbar"));
    toolbar->setFixedHeight(39);
    auto *row = new QHBoxLayout(toolbar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sharerLabel = new QLabel(toolbar);
    m_sharerLabel->setObjectName(QStringLiteral("sharerLabel"));
    m_sharerLabel->setTextFormat(Qt::PlainText);
    m_sharerLabel->setAlignment(Qt::AlignCenter);
    // The name takes all the spare width, which pushes the zoom box to the right edge.
    row->addWidget(m_sharerLabel, 1);
    m_sBox = new QFrame(toolbar);
    m_sBox->setObjectName(QStringLiteral("sBox"));
    m_sBox->setMinimumSize(60, 30);
    m_sBox->setCursor(Qt::PointingHandCursor);
    StyleClass::set(m_sBox, QStringLiteral("whiteBorderBox"));
    auto *scaleRow = new QHBoxLayout(m_sBox);
    scaleRow->setContentsMargins(2, 0, 5, 0);
    m_scaleLabel = new QLabel(m_sBox);
    m_scaleLabel->setObjectName(QStringLiteral("scaleLabel"));
    m_scaleLabel->setTextFormat(Qt::PlainText);
    StyleClass::set(m_scaleLabel, QStringLiteral("lw arialText"));
    scaleRow->addWidget(m_scaleLabel);
    scaleRow->addStretch(1);
    auto *arrow = new QLabel(m_sBox);
    arrow->setPixmap(EmbedUtil::ICO_DOWN_ARROW.pixmap());
    scaleRow->addWidget(arrow);
    connect(ClickRule::on(m_sBox), &ClickRule::clicked, this, [this] { showSSScaleMenu(m_sBox); });
    row->addWidget(m_sBox, 0, Qt::AlignVCenter);
    row->addSpacing(2);
    return toolbar;
}

void UIRoom::bindModel()
{
    using namespace ViewBinding;
    QvliveModelLocator *m = model();
    // A height of 0 or less is ignored and the band keeps the one it has.
    onModel(this, {QStringLiteral("roomMainHeight")}, [this, m] {
        if (m->roomMainHeight() > 0)
            m_middleBand->setFixedHeight(int(m->roomMainHeight()));
    });
    onModel(this, {QStringLiteral("roomWidth")}, [this, m] {
        // The stack gets what the right column leaves: with a right column of 300, a room width of
        // 1000 gives 700. A result of 0 or less is not applied.
        const double width = m->roomWidth() - QvliveModelLocator::DEFAULT_RIGHT_WIDTH();
        if (width > 0)
            m_mStack->setFixedWidth(int(width));
        // This has to follow setFixedWidth(), because placeAppEntry() reads the fixed width.
        placeAppEntry();
    });
    // Mode 2 shows the video wall and every other mode the working area. Without a room the page
    // stays as it is.
    onRoom(this, {QStringLiteral("roomMode")}, [this, m] {
        if (const auto room = m->currentRoom())
            m_mStack->setCurrentIndex(room->roomMode() == QvliveModelLocator::ROOM_MODE_2() ? 1 : 0);
    });
    onLang(this, [this] {
        for (int i = 0; i < m_entries.size(); ++i) {
            m_entries[i].label->setText(text(QString::fromLatin1(kNavi[i].labelKey)));
            m_entries[i].entry->setToolTip(text(QString::fromLatin1(kNavi[i].tipKey)));
        }
    });
    const auto sharer = [this, m] {
        const auto user = m->currentShareScreenUser();
        m_sharerLabel->setText(user ? Lang::getInstance()->getStrings(QStringLiteral("UIShareScreen_WhoSharing"),
                                                                       user->name())
                                    : QString());
    };
    // Watches both the choice of the sharer and that user's name, so a rename during sharing
    // reaches the label. The same lambda serves the language binding, as the sentence around the
    // name is translated.
    onRecord(this, QStringLiteral("currentShareScreenUser"),
             [m] { return static_cast<platform::binding::ObservableObject *>(m->currentShareScreenUser().get()); },
             {QStringLiteral("name")}, sharer);
    onLang(this, sharer);
    // The zoom's name follows the room's zoom and the language.
    const auto scaleName = [this, m] {
        const auto room = m->currentRoom();
        if (!room)
            return;
        // The zoom field carries two special values: -1 stands for fitting the width and -2 for
        // fitting the whole picture. Any other number is shown as the original size.
        const double scale = room->ssScale();
        const QString key = scale == -1   ? QStringLiteral("Public_AdaptiveWidth")
                            : scale == -2 ? QStringLiteral("Public_AdaptiveSize")
                                          : QStringLiteral("Public_OriginalSize");
        m_scaleLabel->setText(Lang::getInstance()->getString(key));
    };
    onRoom(this, {QStringLiteral("ssScale")}, scaleName);
    onLang(this, scaleName);
    const auto connection = [this, m] {
        // The value "1" selects the publishing connection, anything else the ordinary video
        // connection. The local camera and the screen sharing are given the same choice, and the
        // choice is made again when one of the three fields changes.
        const auto chosen = m->rtmptVideoType() == QLatin1String("1") ? m->publishVideoNetConnection()
                                                                      : m->videoNetConnection();
        m_localVideo->setNetConnection(chosen);
        m_uiShareScreenArea->setNetConnection(chosen);
    };
    onModel(this,
            {QStringLiteral("rtmptVideoType"), QStringLiteral("publishVideoNetConnection"),
             QStringLiteral("videoNetConnection")},
            connection);
    m_localVideo->screenCapURL = ModelNeighbours::config(QStringLiteral("screenCapURL"));
    onUser(this, {QStringLiteral("peerID")}, [this, m] {
        m_localVideo->setUser(m->currentUser());
        // Without a current user the publisher's user is cleared, but peerID keeps its last value.
        if (const auto user = m->currentUser())
            m_localVideo->peerID = user->peerID();
    });
    onModel(this,
            {QStringLiteral("videoBandwidth"), QStringLiteral("videoQuality"), QStringLiteral("videoModeWitdh"),
             QStringLiteral("videoModeHeigth"), QStringLiteral("videoModeFPS"), QStringLiteral("videoKeyFrame")},
            [this, m] {
                // The six settings are copied together whichever of them changed, so the publisher
                // holds one consistent set.
                m_localVideo->videoBandwidth = m->videoBandwidth();
                m_localVideo->videoQuality = m->videoQuality();
                m_localVideo->videoModeWitdh = m->videoModeWitdh();
                m_localVideo->videoModeHeigth = m->videoModeHeigth();
                m_localVideo->videoModeFPS = m->videoModeFPS();
                m_localVideo->videoKeyFrame = m->videoKeyFrame();
            });
}

// Highlights are made fully opaque or fully transparent and are never hidden. The applications
// entry has none, so the loop covers the panels alone. It runs on every page change, whether that
// came from a click, a restored room or a call to selectPanel().
void UIRoom::followTabStack()
{
    for (int i = 0; i < kPanelCount; ++i)
        static_cast<QGraphicsOpacityEffect *>(m_entries[i].highlight->graphicsEffect())
            ->setOpacity(m_tabStack->currentIndex() == i ? 1 : 0);
}

// Returns 0 for the applications entry, which has no highlight.
double UIRoom::highlightOpacity(int index) const
{
    const Entry &entry = m_entries.at(index);
    return entry.highlight ? static_cast<QGraphicsOpacityEffect *>(entry.highlight->graphicsEffect())->opacity() : 0;
}

// Equal minimum and maximum widths mean the roomWidth binding has fixed the stack's width. That
// number is preferred because the left box takes on its new width only at the next layout pass;
// before any width is fixed, the box's own width is used.
void UIRoom::placeAppEntry()
{
    // The applications entry only where the left box leaves it room; its separator stays.
    const int width = m_mStack->minimumWidth() == m_mStack->maximumWidth() ? m_mStack->maximumWidth()
                                                                           : m_leftBox->width();
    // Five entries of 110 and four separators of 2 need 558 pixels, so above 560 the last entry
    // fits whole. At exactly 560 it is still hidden.
    m_entries[kAppEntry].entry->setVisible(width > 560);
}

void UIRoom::init()
{
    // A second call does nothing, so the two system lines are not written twice.
    if (m_initDone)
        return;
    m_initDone = true;
    QvliveModelLocator *m = model();
    m->setUiRoom(this);
    m->setSystemItemRenderer(m->currentVersion(), 0xFF0000, QStringLiteral("[System]"));
    m->setSystemItemRenderer(text(QStringLiteral("UIRoom_ConnectedVideoServer")), 0xFF0000, QStringLiteral("[System]"));
    initRoomData();
}

// The flag is raised first, then the room data is checked. If the data has not loaded yet,
// reInit() is not run from here and the raised flag is all that remains.
void UIRoom::initRoomData()
{
    QvliveModelLocator *m = model();
    m->setInitRoomFlag(true);
    if (m->loadRoomDataFlag())
        reInit();
}

// Brings the view into line with the model's current user and room. Either may be missing, so each
// step tests what it needs; child views are fetched from the model and skipped if they are not
// there. The order matters towards the end: cells and list marks are settled before the messages
// are shown and reInitialised() is emitted.
void UIRoom::reInit()
{
    ++m_reInitCount;
    QvliveModelLocator *m = model();
    const auto user = m->currentUser();
    const auto room = m->currentRoom();
    // A reason kept from an earlier ending does not belong to the next one.
    m->setRed5ConnectError(QString());
    m->setRed5ConnectNotice(false);
    m->applyRoomViewCaps();
    if (user && user->limitMessageFlag() == 1)
        m->setSystemItemRenderer(text(QStringLiteral("UIMessage_BanWordChat")), 0xFF0000, QStringLiteral("[System]"));

    if (auto *tabs = qobject_cast<UITabNavigator *>(m->uiTabNavigator().data())) {
        // Old pages go before the tabs are loaded again, so none appears twice. The current page
        // is found by the tab number written as decimal text; if no page has that name, the
        // selection is left alone.
        tabs->removeAllPages();
        tabs->loadWbTab();
        if (room)
            if (QWidget *page = tabs->page(QString::number(room->wbCurrentTab())))
                tabs->qvRichTabNavigator()->setCurrentWidget(page);
    }
    if (const auto sharer = m->currentShareScreenUser())
        if (auto *viewer = qobject_cast<UIShareScreen *>(m->uiShareScreen().data())) {
            // The sharer's own client publishes the screen again, and every other client plays it.
            if (user && sharer->id() == user->id())
                viewer->publishShareScreen();
            else
                viewer->playShareScreen();
        }
    // Only an "isServer" user turns on synchronised operations and joins the task list here, so it
    // is that client which runs the polling.
    if (user && user->userType() == QLatin1String("isServer")) {
        m->setSynchOperate(true);
        // Once: a second entry would poll twice per tick.
        m->taskArray()->append(this);
    }
    // An empty or unknown code leaves panel at 0, the whiteboard, which is why the loop can start
    // at 1.
    const QString navigator = room ? room->currentNavigator() : QString();
    int panel = 0;
    for (int i = 1; i < kPanelCount; ++i)
        if (navigator == QLatin1String(kPanelCodes[i]))
            panel = i;
    // The page is set directly and not through showPanel(), which could send the restored choice
    // out as a new synchronised operation.
    m_tabStack->setCurrentIndex(panel);

    // The file list is skipped in one case: the limit is configured as "1" and the current user
    // lacks the management right. With no user known the list is still requested.
    if (!(ModelNeighbours::config(QStringLiteral("limitShareFile")) == QLatin1String("1") && user
          && !ManagementRight::holds(user)))
        loadShareFileData();
    // Queues for the microphone by itself only when all conditions hold: the setting, an ordinary
    // "isUser", room mode 0, a room for exactly two users, and autoMic switched on.
    if (ModelNeighbours::config(QStringLiteral("enterOnMic")) == QLatin1String("1") && user
        && user->userType() == QLatin1String("isUser") && room && room->roomMode() == 0 && room->roomMaxUsers() == 2
        && room->autoMic() == 1)
        m->queueMic();
    if (user && room && user->visitor() == 1 && room->listenFlag() == 1)
        UIListeningWin::show(platform::Value(room->listenTime()).toInt(), nullptr);

    // Outside mode 0 the videos are shown in cells, so the two small ones in the right column are
    // stopped before the cells are laid out.
    if (room && room->roomMode() != QvliveModelLocator::ROOM_MODE_0()) {
        if (auto *right = qobject_cast<UIRight *>(m->uiRight().data())) {
            right->micVideoView()->minVideo()->stopVideo();
            right->serverVideoView()->minVideo()->stopVideo();
        }
        // The entries change as copies and go back at once: the list is sorted by these very
        // fields, and replacing one by one would move entries past the walk.
        if (const auto users = m->userList()) {
            QList<platform::Value> entries = users->sourceItems();
            bool publishOwn = false;
            for (platform::Value &entry : entries) {
                const QString id = entry.get(QStringLiteral("id")).toString();
                // Every entry first loses its microphone state and gets the largest possible queue
                // number; the marks of a cell the user holds in videoList are put on afterwards.
                entry.set(QStringLiteral("onMic"), 0);
                entry.set(QStringLiteral("micNO"), QvliveModelLocator::MAX_INT());
                const CellMarks marks = CellMarks::among(m->videoList()->items(), id);
                const bool shown = marks.held();
                entry = marks.on(entry);
                // Remembers whether the current user is among those in a cell. Publishing waits
                // until the whole list has been put back, and happens at most once.
                publishOwn = publishOwn || (shown && user && id == user->id());
            }
            users->setItems(entries);
            if (publishOwn)
                if (LocalVideoPublisher *publisher = localVideo())
                    publisher->publishStream();
        }
        if (room->roomMode() == QvliveModelLocator::ROOM_MODE_1()) {
            if (auto *stage = qobject_cast<UIVideoLayoutArea *>(m->uiVideoLayoutArea().data())) {
                // The cells are laid out first, because the check after it asks whether the
                // current user now has a cell. If so, the user's own record is marked to agree
                // with it; the wall in mode 2 works the same way.
                stage->changeVideoLayout();
                if (user && stage->checkExistVideoUser(user->id())) {
                    user->setVideoFlag(1);
                    user->setOnMic(2);
                }
            }
        } else if (room->roomMode() == QvliveModelLocator::ROOM_MODE_2()) {
            if (auto *wall = qobject_cast<UIVideosLayoutArea *>(m->uiVideosLayoutArea().data())) {
                wall->changeVideosLayout();
                if (user && wall->checkExistVideosUser(user->id())) {
                    user->setVideoFlag(1);
                    user->setOnMic(2);
                }
            }
        }
    }
    showMessageList();
    emit reInitialised();
}

void UIRoom::loadShareFileData()
{
    QvliveModelLocator *m = model();
    const auto room = m->currentRoom();
    platform::Value params = m->webRequestForm(QStringLiteral("listUploadFile"));
    params.set(QStringLiteral("roomID"), room ? room->id() : QString());
    RequestUtil::httpLoader(
        m->httpUrl(), params,
        [](const QString &reply) {
            // The user is looked up when the reply arrives, not when the request is sent, so the
            // filter goes by who is current then. No user is passed on as nullopt, which keeps it
            // distinct from a user with an empty id.
            const auto self = QvliveModelLocator::getInstance()->currentUser();
            applyShareFileList(reply, self ? std::optional<QString>(self->id()) : std::nullopt,
                               self && self->userType() == QLatin1String("isAdmin"));
        },
        {}, QvliveModelLocator::REQUEST_METHOD(), true, this);
}

// Returns false and leaves the shared list untouched if the reply cannot be parsed or has no
// uploadFileList element. A list element without files is a valid reply: it empties the shared
// list and returns true.
bool UIRoom::applyShareFileList(const QString &reply, const std::optional<QString> &selfId, bool admin)
{
    QvliveModelLocator *m = QvliveModelLocator::getInstance();
    // Parsed first: a reply that is no list leaves the list as it was.
    pugi::xml_document document;
    const QByteArray bytes = m->replaceXmlData(reply).toUtf8();
    if (!document.load_buffer(bytes.constData(), size_t(bytes.size())))
        return false;
    const pugi::xml_node files = document.document_element().child("uploadFileList");
    if (!files)
        return false;
    QList<platform::Value> admitted;
    for (pugi::xml_node file = files.child("uploadFile"); file; file = file.next_sibling("uploadFile")) {
        const QString owner = QString::fromUtf8(file.child("userID").text().get());
        // The flag arrives as text and is turned into a number for the admission rule, which
        // weighs it together with the owner, the current user and the admin mark.
        const double publicFile = platform::Value(QString::fromUtf8(file.child("publicFile").text().get())).toNumber();
        if (!ShareFileAdmission::visibleTo(owner, publicFile, selfId, admin))
            continue;
        platform::Value entry = platform::Value::object();
        // Each child element becomes a field under its own name; text and comment nodes between
        // them are passed over.
        for (pugi::xml_node field = file.first_child(); field; field = field.next_sibling())
            if (field.type() == pugi::node_element)
                entry.set(QString::fromUtf8(field.name()), QString::fromUtf8(field.text().get()));
        // One entry per file: a file listed twice keeps its last record.
        const QString id = entry.get(QStringLiteral("id")).stringOr();
        const auto same = std::find_if(admitted.begin(), admitted.end(), [&](const platform::Value &v) {
            return v.get(QStringLiteral("id")).stringOr() == id;
        });
        // The later record takes the place of the earlier one: ids 5, 7, 5 give two entries, with
        // 5 still first and holding its last record.
        if (same != admitted.end())
            *same = entry;
        else
            admitted << entry;
    }
    auto list = m->shareFileList();
    // The sort is set before the items, so the new entries are put in under the right order.
    list->setSort(QvliveListSorts::shareFileList());
    list->setItems(admitted);
    list->refresh();
    return true;
}

// Writes the stored messages out once: the flag set at the end makes later calls return at once,
// until something else clears it. With no message list the flag is set all the same.
void UIRoom::showMessageList()
{
    QvliveModelLocator *m = model();
    if (m->showMessageDataFlag())
        return;
    const auto messages = m->messageList();
    const int count = messages ? messages->size() : 0;
    for (int i = 0; i < count; ++i)
        m->setMessageItemRenderer(Message::parseObject(messages->at(i)), 0);
    m->setShowMessageDataFlag(true);
}

// Stops publishing and gives up the microphone, but the latter only if the current user is the one
// speaking; another speaker is not disturbed.
void UIRoom::closeLocalDevice()
{
    if (LocalVideoPublisher *publisher = localVideo())
        publisher->stopPublishStream();
    QvliveModelLocator *m = model();
    const auto user = m->currentUser();
    const auto speaker = m->currentMicUser();
    if (user && speaker && speaker->id() == user->id())
        m->downMic(user->id());
}

void UIRoom::closeNetConnection()
{
    QvliveModelLocator *m = model();
    // Cleared before the disconnect, so that code hearing of the drop already finds that no
    // reconnection is wanted.
    m->setReconnectFlag(false);
    m->disconnect(QString());
    RootViewStack::show(m->uiMain(), int(QvliveModelLocator::STATE_VIEW_CONNECTERROR()));
}

// Runs on each task tick and counts the ticks of one polling period. The period begins with a
// poll, so switching polling on takes effect at the next tick and not after a full period.
void UIRoom::executeTask()
{
    const auto room = model()->currentRoom();
    // With polling off or no room, both the count and the record of turns are dropped, so the next
    // polling starts from the beginning.
    if (!room || room->pollingFlag() == 0) {
        if (m_cntExcuteTime > 0)
            m_cntExcuteTime = 0;
        m_pollingTurns.reset();
        return;
    }
    if (m_cntExcuteTime == 0)
        polling();
    ++m_cntExcuteTime;
    // The length is in seconds and the tick in milliseconds: with a tick of 100 and a length of
    // 10, the count returns to 0 at the 100th tick and the 101st polls again.
    if (double(model()->publicTaskDelay()) * m_cntExcuteTime >= room->pollingLength() * 1000)
        m_cntExcuteTime = 0;
}

// Fills the free video cells for one period and announces the result as a PollingEvent. It picks
// newcomers first, then those who may stay, stamps the newcomers with the present time and sends
// both groups together. Mode 0 has no cells to fill, so it returns at once.
void UIRoom::polling()
{
    QvliveModelLocator *m = model();
    const auto room = m->currentRoom();
    if (!room || room->roomMode() == QvliveModelLocator::ROOM_MODE_0())
        return;
    // Taken once, so that everyone brought in by this poll carries the same time.
    const QString stamp = QString::number(platform::device::Clock::instance().currentTimeMs());
    const bool stage = room->roomMode() == QvliveModelLocator::ROOM_MODE_1();
    auto *stageArea = qobject_cast<UIVideoLayoutArea *>(m->uiVideoLayoutArea().data());
    auto *wallArea = qobject_cast<UIVideosLayoutArea *>(m->uiVideosLayoutArea().data());
    // Only the area of the current mode has to exist; the other one may be null, and the code
    // below never touches it.
    if (stage ? !stageArea : !wallArea)
        return;
    const int cells = (stage ? room->roomLayout() : room->videosLayout()).toInt();
    const auto candidates = m->tmpPollingList();
    // A candidate who has left the room keeps her place in the turns but is passed over: the
    // server has no cell for her, and her turn would leave a cell empty while others wait.
    QList<int> present;
    for (int i = 0; candidates && i < candidates->size(); ++i)
        if (QvliveModelLocator::listIndexOf(m->userList(), FieldSource::toText(candidates->at(i).get(QStringLiteral("id")))) >= 0)
            present << i;
    // Counts the candidates who are in the room, not the length of the candidate list.
    const int n = int(present.size());
    // The cells that polling may fill: those held by hand are not among them.
    int free = stage ? stageArea->countPollingVideos() : wallArea->countPollingVideos();
    // Who this poll brings into a cell (everybody when everybody fits), and who stays in hers.
    QList<int> chosen;
    QList<int> staying;
    // Everyone fits only if both limits allow it: the cells of the layout and those not held by
    // hand. An empty or missing candidate list normally ends up here too, leaves chosen empty and
    // returns further down.
    if (n <= cells && n <= free) {
        chosen = present;
    } else {
        // Those who wait come first, in the order of the turns; the cells they leave over stay
        // with those already shown in polled cells, the latest turn first, so that no polled
        // cell stays empty for a period while there are candidates, and everyone is shown about
        // as long. A cell held by hand keeps its occupant out of both.
        const QList<platform::Value> items = candidates->items();
        // Tells whether candidate i may have a cell, for someone waiting (shownNow false) or
        // already shown (true). On the wall, an entry whose pollingTime is "0" is left out, and in
        // both modes so is a shown user whose own pollingTime is "0", the mark of a cell held by
        // hand.
        const auto mayTake = [&](int i, bool shownNow) {
            const QString id = items[i].get(QStringLiteral("id")).toString();
            if (!present.contains(i) || (!stage && items[i].get(QStringLiteral("pollingTime")).toString() == QLatin1String("0")))
                return false;
            const qvlive::UserPtr shown = stage ? stageArea->getVideoUser(id) : wallArea->getVideosUser(id);
            return bool(shown) == shownNow && !(shown && shown->pollingTime() == QLatin1String("0"));
        };
        // Both loops draw on the same count of free cells. With four free cells, A to D shown by
        // polling and E and F waiting, E and F are chosen and two cells remain; the second loop
        // then keeps two of A to D.
        for (const int i : m_pollingTurns.order(items))
            if (free >= 1 && mayTake(i, false)) {
                chosen << i;
                --free;
            }
        for (const int i : m_pollingTurns.stayOrder(items))
            if (free >= 1 && mayTake(i, true)) {
                staying << i;
                --free;
            }
    }
    // Without a newcomer nothing changes: no event is sent, no stamp is renewed, and those shown
    // keep their cells.
    if (chosen.isEmpty())
        return;
    // The ids first: each stamp moves its entry to the end of the sorted list. A turn that goes
    // on keeps the time it began.
    QStringList ids;
    for (int index : chosen)
        ids << candidates->at(index).get(QStringLiteral("id")).toString();
    // Those who stay are added first, as they are and with their old time; the newcomers follow
    // with the new stamp.
    QList<platform::Value> users;
    for (int index : staying)
        users << candidates->at(index);
    m_pollingTurns.took(ids);
    for (const QString &id : std::as_const(ids)) {
        // The position is looked up again for every id, because the previous replace() may have
        // moved the entries. The id was read from this same list and only pollingTime has been
        // changed since, so it is found.
        const int first = candidates->indexWhere([&id](const platform::Value &entry) { return sameId(entry, id); });
        platform::Value stamped = candidates->at(first);
        stamped.set(QStringLiteral("pollingTime"), stamp);
        candidates->replace(first, stamped);
        users << stamped;
    }
    auto event = std::make_shared<PollingEvent>(PollingEvent::POLLING_EVENT);
    event->users = platform::Value::array(users);
    event->pollingLength = 0;
    // Sent last, when the turns and the stamps are already recorded, so a handler that reads the
    // list sees the state it is being told of.
    platform::events::EventDispatcher::instance().dispatchEvent(event);
}

QWidget *UIRoom::panelWidget(Panel panel) const
{
    switch (panel) {
    case Panel::WhiteBoard:
        return m_whiteBoardArea;
    case Panel::ShareScreen:
        return m_shareScreenArea;
    case Panel::Handwrite:
        return m_handwriteArea;
    case Panel::Player:
        return m_playerArea;
    }
    // A value outside the enum falls back to the whiteboard, so callers always get a page of the
    // stack.
    return m_whiteBoardArea;
}

// Switches the page on this client alone; showPanel() adds the message to the others.
void UIRoom::selectPanel(Panel panel)
{
    m_tabStack->setCurrentWidget(panelWidget(panel));
}

UIRoom::Panel UIRoom::shownPanel() const
{
    for (Panel panel : {Panel::WhiteBoard, Panel::ShareScreen, Panel::Handwrite, Panel::Player})
        if (m_tabStack->currentWidget() == panelWidget(panel))
            return panel;
    return Panel::WhiteBoard;
}

// Switches the local page first and then, if synchronised operation is on, sends the panel's code.
// The code is read from kPanelCodes by the enum's number, so the two must keep the same order.
void UIRoom::showPanel(Panel panel)
{
    selectPanel(panel);
    QvliveModelLocator *m = model();
    if (m->cbSynchOperate()) {
        const auto user = m->currentUser();
        m->dispatcherSynchOperateEvent(user ? user->id() : QString(), QString::fromLatin1(kPanelCodes[int(panel)]),
                                       platform::Value::null());
    }
}

void UIRoom::showWhiteboard() { showPanel(Panel::WhiteBoard); }
void UIRoom::showScreenShare() { showPanel(Panel::ShareScreen); }
void UIRoom::showHandwrite() { showPanel(Panel::Handwrite); }
void UIRoom::showPlayer() { showPanel(Panel::Player); }

LocalVideoPublisher *UIRoom::localVideo()
{
    return LocalVideoPublisher::current();
}

void UIRoom::showAppMenu()
{
    QvliveModelLocator *m = model();
    // The menu is built when first needed, and the lambda stores it in the model, where the next
    // press finds it. A missing menu or one of another type makes the cast give null.
    QWidget *menu = DropDownOpener::instance(
        qobject_cast<UIAppMenu *>(m->uiAppMenu().data()),
        [m] {
            auto *made = new UIAppMenu;
            m->setUiAppMenu(made);
            return made;
        },
        this);
    DropDownOpener::openAt(menu, m_acBox, QPoint(0, m_acBox->height()));
}

void UIRoom::showSSScaleMenu(QWidget *box)
{
    QvliveModelLocator *m = model();
    QWidget *menu = DropDownOpener::instance(
        m->uiSSScaleMenu(),
        [m] {
            auto *made = new UISSScaleMenu;
            m->setUiSSScaleMenu(made);
            return made;
        },
        this);
    // The menu takes the width of the box it drops from. The offset of one pixel less than the
    // box's height makes the two overlap by a pixel, so their borders meet as one line.
    menu->resize(box->width(), menu->height());
    DropDownOpener::openAt(menu, box, QPoint(0, box->height() - 1));
}

void UIRoom::setRightWidth(int width)
{
    // The argument is not the new width: any value but 0 folds the right column to 0, and 0 brings
    // back the default width. The event carries the argument unchanged, so calling this method
    // with the received value gives the same result.
    m_rightBox->setFixedWidth(width != 0 ? 0 : QvliveModelLocator::DEFAULT_RIGHT_WIDTH());
    QvliveModelLocator *m = model();
    if (m->cbSynchOperate()) {
        platform::Value object = platform::Value::object();
        object.set(QStringLiteral("width"), width);
        const auto user = m->currentUser();
        m->dispatcherSynchOperateEvent(user ? user->id() : QString(), QStringLiteral("setRightWidth"), object);
    }
}

void UIRoom::naviMouseOver(int, QLabel *image, QLabel *, const AssetImage &picture)
{
    image->setPixmap(picture.pixmap());
}

void UIRoom::naviMouseOut(int, QLabel *image, QLabel *, const AssetImage &picture)
{
    image->setPixmap(picture.pixmap());
}

bool UIRoom::eventFilter(QObject *watched, QEvent *event)
{
    // While the stack has no fixed width, placeAppEntry() goes by the left box, so its resizes
    // have to be followed here.
    if (watched == m_leftBox && event->type() == QEvent::Resize)
        placeAppEntry();
    for (int i = 0; i < m_entries.size(); ++i) {
        if (watched != m_entries[i].entry)
            continue;
        if (event->type() == QEvent::Enter)
            naviMouseOver(i, m_entries[i].image, m_entries[i].label, *kNavi[i].hover);
        else if (event->type() == QEvent::Leave)
            naviMouseOut(i, m_entries[i].image, m_entries[i].label, *kNavi[i].icon);
    }
    // Hover and resize are only observed; passing the event on lets the entries and the left box
    // handle it as usual.
    return QWidget::eventFilter(watched, event);
}

void UIRoom::closeShareFileWindow()
{
    UIShareFileWin::close();
}
