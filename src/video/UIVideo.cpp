/*
 * Plays one participant's stream in a small panel and lays the name, level meter and switches over
 * it. Model properties, followed records, setters and resizes lead to refresh(), which works out
 * the view again from the model and the panel's own flags, so handlers need not know what a change
 * affects. The player is driven separately: setUser() goes through setUserListener() to
 * playVideo(), which checks the room and the zoom window before starting, while setSound() and
 * setVideo() change a running stream. The flags for sound, video and zoom are shared by both sides
 * and must be set before refresh() reads them.
 */
#include "video/UIVideo.h"

#include "app/Lang.h"
#include "assets/EmbedUtil.h"
#include "common/ClickRule.h"
#include "common/ElidedLabel.h"
#include "common/OnOffPictures.h"
#include "common/VideoImageButton.h"
#include "model/QvliveModelLocator.h"
#include "platform/binding/Binding.h"
#include "skins/StyleClass.h"
#include "video/LevelMeter.h"
#include "video/UIVideoWin.h"
#include "video/VideoView.h"
#include "viewkit/OwnSwitchLock.h"
#include "viewkit/ToolTipHost.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QvliveModelLocator *panelModel()
{
    return QvliveModelLocator::getInstance();
}

// Compares identifiers, so two different record objects of one participant match. A null on either
// side gives false, even when both are null: an empty panel is not the own panel when nobody is
// signed in.
bool sameUser(const qvlive::UserPtr &a, const qvlive::UserPtr &b)
{
    return a && b && a->id() == b->id();
}

// Gives an empty text while there is no language object, so refresh() can run without one.
QString langText(const char *key)
{
    const Lang *lang = Lang::getInstance();
    return lang ? lang->getStrings(QString::fromLatin1(key)) : QString();
}

QHBoxLayout *buttonRow(QWidget *page)
{
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return row;
}

} // namespace

// The order matters: the bindings' handlers and init() both end in refresh(), which uses the child
// widgets, so these must exist first.
UIVideo::UIVideo(QWidget *parent) : QWidget(parent)
{
    buildChildren();
    bindModel();
    init();
}

// Cuts both record connections while the members still exist, because their handler runs
// refresh(), which reads them.
UIVideo::~UIVideo()
{
    disconnect(m_selfWatch);
    disconnect(m_roomWatch);
}

// The order in which pages are added fixes the numbers used elsewhere: m_videoStack has the player
// at 0 and the picture at 1 (videoPage), m_boxStack the meter at 0 and the buttons at 1
// (eventFilter), m_vsStack the own switches at 0 and the viewer's at 1 (refresh).
void UIVideo::buildChildren()
{
    m_videoCanvas = new QWidget(this);
    m_videoCanvas->installEventFilter(this);

    // The video stack and the overlay are siblings in the canvas without a layout, so
    // resizeEvent() must place both. The overlay is created later and therefore lies on top.
    m_videoStack = new QStackedWidget(m_videoCanvas);
    auto *videoPage = new QWidget;
    auto *videoRow = new QHBoxLayout(videoPage);
    videoRow->setContentsMargins(0, 0, 0, 0);
    m_minVideo = new VideoView(videoPage);
    m_minVideo->setHasOpearButton(false);
    m_minVideo->hasSoundButton = m_minVideo->hasCloseButton = m_minVideo->hasMinButton = false;
    m_minVideo->hasMiddleButton = m_minVideo->hasResetButton = m_minVideo->hasMaxButton = false;
    m_minVideo->videoToolTip = false;
    m_minVideo->setAutoPlay(false);
    videoRow->addWidget(m_minVideo);
    m_videoStack->addWidget(videoPage);

    auto *picturePage = new QWidget;
    auto *pictureRow = new QHBoxLayout(picturePage);
    pictureRow->setContentsMargins(0, 0, 0, 0);
    auto *pictureBox = new QFrame(picturePage);
    pictureBox->setObjectName(QStringLiteral("pictureBox"));
    // The picture stands in for the whole place: its background covers all of it, so nothing of
    // the video beneath (the speaker's place lies over the presenter's) shows beside it.
    pictureBox->setAttribute(Qt::WA_StyledBackground);
    StyleClass::set(pictureBox, QStringLiteral("bgGradient coteBox"));
    auto *pictureColumn = new QVBoxLayout(pictureBox);
    pictureColumn->setContentsMargins(0, 0, 0, 0);
    pictureColumn->setSpacing(0);
    pictureColumn->setAlignment(Qt::AlignCenter);
    m_bgAudio = new QLabel(pictureBox);
    m_bgAudio->setScaledContents(true);
    m_bgVideo = new QLabel(pictureBox);
    m_bgVideo->setScaledContents(true);
    pictureColumn->addWidget(m_bgAudio, 0, Qt::AlignCenter);
    pictureColumn->addWidget(m_bgVideo, 0, Qt::AlignCenter);
    pictureRow->addWidget(pictureBox);
    m_videoStack->addWidget(picturePage);

    m_overlayBox = new QWidget(m_videoCanvas);
    auto *overlay = new QVBoxLayout(m_overlayBox);
    overlay->setContentsMargins(0, 2, 0, 0);
    overlay->setSpacing(0);
    m_toolbarRow = new QWidget(m_overlayBox);
    m_toolbarRow->setFixedHeight(24);
    // The row's children m_boxStack and m_nameBox are in no layout. The filter lets eventFilter()
    // place them when the row changes size.
    m_toolbarRow->installEventFilter(this);
    overlay->addWidget(m_toolbarRow);

    m_boxStack = new QStackedWidget(m_toolbarRow);
    auto *meterPage = new QWidget;
    auto *meterRow = new QHBoxLayout(meterPage);
    meterRow->setContentsMargins(0, 0, 2, 0);
    meterRow->setSpacing(2);
    meterRow->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *meterBox = new QWidget(meterPage);
    meterBox->setFixedSize(48, 24);
    m_micBackBox = new LevelMeter(QSize(48, 10), meterBox);
    m_micBackBox->move(0, 7);
    meterRow->addWidget(meterBox);
    m_boxStack->addWidget(meterPage);

    auto *buttonPage = new QWidget;
    auto *buttons = new QHBoxLayout(buttonPage);
    buttons->setContentsMargins(0, 0, 2, 0);
    buttons->setSpacing(2);
    buttons->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_vsStack = new QStackedWidget(buttonPage);
    // Keeps the stack from growing past its size hint, so the switches stay packed at the right
    // instead of spreading over the row.
    m_vsStack->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto *ownButtons = new QWidget;
    QHBoxLayout *ownRow = buttonRow(ownButtons);
    m_imgPublishVideo = new VideoImageButton(ownButtons);
    m_imgPublishAudio = new VideoImageButton(ownButtons);
    ownRow->addWidget(m_imgPublishVideo);
    ownRow->addWidget(m_imgPublishAudio);
    m_vsStack->addWidget(ownButtons);
    auto *remoteButtons = new QWidget;
    QHBoxLayout *remoteRow = buttonRow(remoteButtons);
    m_imgVideo = new VideoImageButton(remoteButtons);
    m_imgSound = new VideoImageButton(remoteButtons);
    remoteRow->addWidget(m_imgVideo);
    remoteRow->addWidget(m_imgSound);
    m_vsStack->addWidget(remoteButtons);
    buttons->addWidget(m_vsStack);
    // Names the end-to-end tests click by.
    m_imgPublishVideo->setObjectName(QStringLiteral("imgPublishVideo"));
    m_imgPublishAudio->setObjectName(QStringLiteral("imgPublishAudio"));
    m_imgVideo->setObjectName(QStringLiteral("imgVideo"));
    m_imgSound->setObjectName(QStringLiteral("imgSound"));
    m_imgHide = new VideoImageButton(buttonPage);
    m_imgHide->setPictures(EmbedUtil::BTN_HIDE_VIDEO, EmbedUtil::BTN_HIDE_VIDEO_HOVER);
    QSizePolicy hideTakesNoRoom = m_imgHide->sizePolicy();
    // A hidden hide button gives up its space, so the switches move to the right edge and
    // fitNameBox() finds more room for the name.
    hideTakesNoRoom.setRetainSizeWhenHidden(false);
    m_imgHide->setSizePolicy(hideTakesNoRoom);
    buttons->addWidget(m_imgHide);
    m_boxStack->addWidget(buttonPage);
    m_boxStack->setCurrentIndex(0);

    // The name lies above the right-aligned meter and buttons, so its tool tip stays reachable;
    // it ends where the first of them begins (fitNameBox), so it covers none of them.
    m_nameBox = new QWidget(m_toolbarRow);
    m_nameBox->setFixedWidth(kNameWidth);
    auto *nameRow = new QHBoxLayout(m_nameBox);
    nameRow->setContentsMargins(0, 0, 0, 0);
    // A name wider than its box ends in an ellipsis; the tip shows it whole.
    auto *name = new ElidedLabel(m_nameBox);
    name->setSideRoom(2);
    m_lblName = name;
    StyleClass::set(m_lblName, QStringLiteral("videoName"));
    m_lblName->setCursor(Qt::PointingHandCursor);
    nameRow->addWidget(m_lblName);
    ToolTipHost::install(m_lblName, ToolTipHost::textTip(120));

    // Takes the area under the 24-pixel row and receives the double clicks there; the stretch
    // factor of 1 gives it the remaining height.
    m_boxMe = new QWidget(m_overlayBox);
    connect(ClickRule::on(m_boxMe), &ClickRule::doubleClicked, this, &UIVideo::doubleClickVideo);
    overlay->addWidget(m_boxMe, 1);

    // The buttons' tips open to the left of the pointer, towards the inside of the panel.
    for (VideoImageButton *image : {m_imgPublishVideo, m_imgPublishAudio, m_imgVideo, m_imgSound})
        ToolTipHost::install(image, ToolTipHost::textTip(0), {nullptr, 20, 0, true, false});
    ToolTipHost::install(m_imgHide, ToolTipHost::textTip(0), {nullptr, 50, 0, true, false});
    connect(m_imgHide, &VideoImageButton::clicked, this, [] { panelModel()->setMinVideoFlag(false); });
    connect(m_imgSound, &VideoImageButton::clicked, this, [this] { setSound(!m_isOpenSound); });
    connect(m_imgVideo, &VideoImageButton::clicked, this, [this] { setVideo(!m_isOpenVideo, true); });
    connect(m_imgPublishVideo, &VideoImageButton::clicked, this, [] { panelModel()->setPublishVideo(); });
    connect(m_imgPublishAudio, &VideoImageButton::clicked, this, [] { panelModel()->setPublishAudio(); });
}

// Ties the panel to the model. Properties that choose a page or feed the player lead to a full
// refresh(); a replaced user or room must first pass through watchRecords(), or changes inside the
// new record would go unnoticed.
void UIVideo::bindModel()
{
    auto *m = panelModel();
    for (const char *name : {"cbBandwidthMode", "videoNetConnection", "currentShareScreenUser",
                             "currentServerHandwrite", "currentMicHandwrite"})
        platform::binding::bind(m, QString::fromLatin1(name), this, std::function<void()>([this] { refresh(); }));
    platform::binding::bind(m, QStringLiteral("currentUser"), this, std::function<void()>([this] {
             watchRecords();
             refresh();
         }));
    platform::binding::bind(m, QStringLiteral("currentRoom"), this, std::function<void()>([this] {
             watchRecords();
             refresh();
         }));
    // The level changes often while someone talks, so both level sources, the model's local one
    // and the player's, redraw the meter alone and skip the full refresh().
    platform::binding::bind(m, QStringLiteral("localMicActivityLevel"), this, std::function<void()>([this] { refreshLevel(); }));
    connect(m_minVideo, &VideoView::micActivityLevelChanged, this, &UIVideo::refreshLevel);
    if (Lang *lang = Lang::getInstance())
        connect(lang, &Lang::langChange, this, &UIVideo::refresh);
}

// Moves the two record connections to the model's present user and room. Records are compared as
// pointers, so a new record for the same person is followed too, and calling this with nothing
// changed costs two comparisons.
void UIVideo::watchRecords()
{
    auto *m = panelModel();
    const auto onChange = [this](const platform::binding::PropertyChangeEvent &) { refresh(); };
    if (m->currentUser() != m_watchedSelf) {
        // The old connection must go first: once m_selfWatch is overwritten there is no handle
        // left to it, and the replaced record would keep refreshing the panel.
        disconnect(m_selfWatch);
        m_watchedSelf = m->currentUser();
        if (m_watchedSelf)
            m_selfWatch = connect(m_watchedSelf.get(), &platform::binding::ObservableObject::propertyChange, this, onChange);
    }
    if (m->currentRoom() != m_watchedRoom) {
        disconnect(m_roomWatch);
        m_watchedRoom = m->currentRoom();
        if (m_watchedRoom)
            m_roomWatch = connect(m_watchedRoom.get(), &platform::binding::ObservableObject::propertyChange, this, onChange);
    }
}

void UIVideo::init()
{
    // The panel made last is the one the model knows.
    panelModel()->setUiVideo(this);
    // Set before the first setUserListener() call. From here on setUser() restarts the player
    // itself; earlier it would only refresh the view. No participant is set yet during
    // construction, so this first call stops the player.
    m_initialised = true;
    setUserListener(m_user);
}

bool UIVideo::isOwnPanel() const
{
    return sameUser(m_user, panelModel()->currentUser());
}

// Returns 0 for the player and 1 for the picture. Reasons tied to this participant or viewer come
// first, then a screen share by anybody, then handwriting. The share decides alone when there is
// one: with ssVideoFlag 1 and hwVideoFlag 0 during both, the result is 0. Without a room record
// the share and handwriting tests give 0 as well.
int UIVideo::videoPage() const
{
    auto *m = panelModel();
    if (!m_user || m->cbBandwidthMode() || m_user->limitVideoFlag() == 1 || m_user->publishVideoFlag() == 1
        || m_isZoomVideo || !m_isOpenVideo)
        return 1;
    const auto room = m->currentRoom();
    if (m->currentShareScreenUser())
        return room && room->ssVideoFlag() == 0 ? 1 : 0;
    if (m->currentServerHandwrite() || m->currentMicHandwrite())
        return room && room->hwVideoFlag() == 0 ? 1 : 0;
    return 0;
}

// Applies the whole state again on each call and starts no stream, so it can be run at will after
// a change. New state that affects the view belongs here, with a binding or setter that calls it.
void UIVideo::refresh()
{
    auto *m = panelModel();
    m_videoStack->setCurrentIndex(videoPage());
    m_minVideo->setNetConnection(m->videoNetConnection());
    m_minVideo->setVideoType(m_videoType);
    m_minVideo->setCurrentUser(m->currentUser());
    // The player gets its user only when it differs, since refresh() also runs for resizes, texts
    // and flags that have nothing to do with the participant.
    if (m_minVideo->user() != m_user)
        m_minVideo->setUser(m_user);

    const int w = width();
    const int h = height();
    // The picture's box and the picture's resolution have separate limits, both strict. At 220 by
    // 220 the large picture is drawn scaled down to 80 pixels; at 260 by 240 it is drawn at 200;
    // at exactly 250 wide the box is still 80.
    const int side = w > 250 && h > 230 ? 200 : 80;
    const bool large = w > 200 && h > 200;
    m_bgAudio->setVisible(m->cbBandwidthMode());
    m_bgAudio->setFixedSize(side, side);
    m_bgVideo->setVisible(!m->cbBandwidthMode());
    m_bgVideo->setFixedSize(side, side);
    // Pixmaps are swapped only when the size class changes. m_largePictures starts as false, so on
    // a small panel the comparison alone would never load the first picture; the null test does.
    if (large != m_largePictures || m_bgVideo->pixmap().isNull()) {
        m_largePictures = large;
        m_bgAudio->setPixmap((large ? EmbedUtil::maxAudioBgImage : EmbedUtil::minAudioBgImage).pixmap());
        m_bgVideo->setPixmap((large ? EmbedUtil::maxVideoBgImage : EmbedUtil::minVideoBgImage).pixmap());
    }

    m_overlayBox->setVisible(m_user != nullptr);
    m_toolbarRow->setVisible(m_user != nullptr);
    m_lblName->setText(m_user ? m_user->name() : QString());
    m_lblName->setToolTip(m_lblName->text());
    refreshLevel();

    if (m_user)
        m_vsStack->setCurrentIndex(isOwnPanel() ? 0 : 1);
    // The own switches show the signed-in user's state, whoever the panel shows, so they are
    // already right when m_vsStack turns to them. A flag of 0 means publishing, any other value is
    // drawn as off.
    if (const auto self = m->currentUser()) {
        // While a room-wide ban covers the user, her switch of that device is locked.
        const bool cameraOff = self->publishVideoFlag() != 0;
        OwnSwitchLock::show(m_imgPublishVideo, DeviceBanLock::Device::Camera,
                            langText(cameraOff ? "UIUserListItem_OpenCamera" : "UIUserListItem_CloseCamera"));
        m_imgPublishVideo->showSwitch(OnOffPictures::camera, !cameraOff);
        const bool micOff = self->publishAudioFlag() != 0;
        OwnSwitchLock::show(m_imgPublishAudio, DeviceBanLock::Device::Microphone,
                            langText(micOff ? "UIUserListItem_RestoreMicrophone" : "UIUserListItem_MicrophoneMute"));
        m_imgPublishAudio->showSwitch(OnOffPictures::microphone, !micOff);
    }
    m_imgVideo->setToolTip(langText(m_isOpenVideo ? "UIUserListItem_CloseVideo" : "UIUserListItem_OpenVideo"));
    m_imgVideo->showSwitch(OnOffPictures::camera, m_isOpenVideo);
    m_imgSound->setToolTip(langText(m_isOpenSound ? "UIUserListItem_SpeakerMute" : "UIUserListItem_RestoreSpeaker"));
    m_imgSound->showSwitch(OnOffPictures::speaker, m_isOpenSound);
    m_imgHide->setVisible(m_user && m_isHideButton);
    m_imgHide->setToolTip(langText("VideoView_HideVideo"));
    // Last, because the page of m_vsStack and the visibility of the hide button set above decide
    // where the first control begins.
    fitNameBox();
}

void UIVideo::fitNameBox()
{
    // On the small speaker picture the buttons reach into the name's 62 pixels: the name gives
    // way, so that each button takes the pointer over its whole picture.
    QWidget *page = m_boxStack->currentWidget();
    // Layouts normally wait for the event loop. Without this call childrenRect() would still give
    // the positions from before the latest show, hide or resize.
    page->layout()->activate();
    const QRect controls = page->childrenRect();
    // Shifts the page's coordinates into those of the row. Hidden children are not part of
    // childrenRect(), so a page with nothing shown leaves the name the whole row. With the first
    // control at 28 the name gets 28 pixels; with it at 120 it gets the full 62.
    const int firstControl = controls.isEmpty() ? m_toolbarRow->width() : m_boxStack->x() + page->x() + controls.left();
    const int width = std::clamp(firstControl, 0, kNameWidth);
    // The height is compared as well, so the first pass after the row gets its size still places a
    // box whose width is already right.
    if (m_nameBox->width() != width || m_nameBox->height() != m_toolbarRow->height()) {
        // The fixed width has to change before the geometry, since a widget's size limits would
        // otherwise override the width asked for.
        m_nameBox->setFixedWidth(width);
        m_nameBox->setGeometry(0, 0, width, m_toolbarRow->height());
    }
}

void UIVideo::refreshLevel()
{
    m_micBackBox->showLevelOf(*m_minVideo);
}

QWidget *UIVideo::micLevelBar() const
{
    return m_micBackBox->bar();
}

// The new record is stored and followed before refresh(), which hands it to the player;
// setUserListener() then starts the stream. Setting the same record again is ignored, so it does
// not interrupt playback.
void UIVideo::setUser(const qvlive::UserPtr &user)
{
    if (user == m_user)
        return;
    m_user = user;
    m_userWatch.follow(m_user.get());
    refresh();
    if (m_initialised)
        setUserListener(m_user);
}

void UIVideo::setVideoType(const QString &type)
{
    m_videoType = type;
    refresh();
}

void UIVideo::setIsHideButton(bool on)
{
    m_isHideButton = on;
    refresh();
}

// Changes the flag and the button's look but sends nothing to the player. Use setSound() to mute
// or restore what is heard.
void UIVideo::setIsOpenSound(bool on)
{
    m_isOpenSound = on;
    refresh();
}

void UIVideo::setUserListener(const qvlive::UserPtr &newUser)
{
    // A new participant starts heard and seen: the buttons and the player are reset together,
    // so a sound muted for the previous participant never stays off behind an "on" button.
    m_isOpenSound = true;
    m_isOpenVideo = true;
    m_minVideo->setShowAudio(true);
    // The flags above must be set by now: refresh() hands over the participant and draws the
    // buttons, and playVideo() then passes m_isOpenVideo on to the player.
    refresh();
    if (newUser)
        playVideo(true);
    else
        m_minVideo->stopVideo();
}

// Starts or restarts the stream; an early return leaves the player untouched. The zoom state is
// worked out here and nowhere else in the panel, so after the zoom window opens or closes the
// panel learns of it on its next playVideo(), for example through rePlayVideo().
void UIVideo::playVideo(bool first)
{
    auto *m = panelModel();
    const auto room = m->currentRoom();
    if (!m_user || !room)
        return;
    // Only the sharer's own stream is held back here, whereas videoPage() reacts to a share by
    // anybody. While someone else shares, this participant's stream is still started behind the
    // picture. The handwriting tests below work the same way.
    if (sameUser(m_user, m->currentShareScreenUser()) && room->ssVideoFlag() == 0)
        return;
    if (sameUser(m_user, m->currentServerHandwrite()) && room->hwVideoFlag() == 0)
        return;
    if (sameUser(m_user, m->currentMicHandwrite()) && room->hwVideoFlag() == 0)
        return;
    if (room->roomMode() != QvliveModelLocator::ROOM_MODE_0())
        return;
    const UIVideoWin *zoom = UIVideoWin::win();
    m_isZoomVideo = zoom && zoom->isVisible() && sameUser(zoom->user(), m_user);
    // m_isOpenVideo keeps the viewer's choice during a zoom, so the next playVideo() without the
    // zoom window brings the picture back as it was.
    m_minVideo->setShowVideo(m_isZoomVideo ? false : m_isOpenVideo);
    refresh();
    m_minVideo->playVideo(first);
    const double bufferSeconds = Room::bufferSeconds(m->bufferTime());
    // Applied after the start, and just to a participant of the server user type. A result of zero
    // or less leaves the player's buffer alone.
    if (m_user->userType() == User::USER_TYPE_ISSERVER() && bufferSeconds > 0)
        m_minVideo->setBufferTime(bufferSeconds);
}

void UIVideo::rePlayVideo(const QString &userID)
{
    if (m_user && m_user->id() == userID)
        playVideo(false);
}

// The button passes checkZoom as true and is ignored during a zoom; a caller passing false
// switches the video regardless.
void UIVideo::setVideo(bool open, bool checkZoom)
{
    if (checkZoom && m_isZoomVideo)
        return;
    m_isOpenVideo = open;
    refresh();
    m_minVideo->switchVideo(m_isOpenVideo);
}

// Muting sets the player's volume to 0 and turns its audio off; restoring takes the volume from
// the model, so it follows a volume changed in the meantime.
void UIVideo::setSound(bool open)
{
    m_minVideo->setSoundValue(open ? panelModel()->soundVolume() : 0);
    m_isOpenSound = open;
    refresh();
    m_minVideo->setShowAudio(m_isOpenSound);
}

// On the own panel the model decides what happens. On another participant's panel it does the same
// as the sound button, and with nobody shown it does nothing.
void UIVideo::doubleClickVideo()
{
    if (!m_user)
        return;
    if (isOwnPanel())
        panelModel()->doubleClickSelfVideo();
    else
        setSound(!m_isOpenSound);
}

// The canvas goes first because the two widgets in it copy its rectangle. refresh() follows since
// the picture's size depends on the panel's; the row is placed by its layout and reaches
// eventFilter() as its own resize.
void UIVideo::resizeEvent(QResizeEvent *)
{
    m_videoCanvas->setGeometry(rect());
    m_videoStack->setGeometry(m_videoCanvas->rect());
    m_overlayBox->setGeometry(m_videoCanvas->rect());
    refresh();
}

// Swaps the meter for the buttons while the pointer is inside the canvas. Qt sends a widget no
// Leave when the pointer passes to one of its children, so the buttons stay up while they are
// used. Events are watched, not consumed.
bool UIVideo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_videoCanvas) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            m_boxStack->setCurrentIndex(event->type() == QEvent::Enter ? 1 : 0);
            // The page now shown has its controls elsewhere, so the name's width has to be worked
            // out again.
            fitNameBox();
        }
    } else if (watched == m_toolbarRow && event->type() == QEvent::Resize) {
        m_boxStack->setGeometry(m_toolbarRow->rect());
        fitNameBox();
    }
    return QWidget::eventFilter(watched, event);
}
