/*
 * Shows one participant in a cell of the stage, the wall or the monitoring page, with a player,
 * switches, a microphone box, a polling mark and a number. The view is split into rules, one bit
 * each: a property change in the model or a followed record is looked up in a table, and
 * applyRules() runs just the rules found. A new record given to setUser() also restarts the stream
 * through setUserListener() and playVideo(). The zoom window takes the picture over in
 * openVideoWin() and gives it back in closeVideoWin(). A rule that starts reading another property
 * needs an entry in the matching table, or it goes stale.
 */
#include "video/UIVideoListItem.h"

#include "app/Lang.h"
#include "assets/EmbedUtil.h"
#include "common/ClickRule.h"
#include "common/ElidedLabel.h"
#include "common/OnOffPictures.h"
#include "common/ShadowLabel.h"
#include "common/VideoImageButton.h"
#include "model/ManagementRight.h"
#include "model/QvliveModelLocator.h"
#include "platform/binding/ObservableObject.h"
#include "skins/StyleClass.h"
#include "video/CellPickers.h"
#include "video/LevelMeter.h"
#include "video/UIVideoWin.h"
#include "video/VideoView.h"
#include "video/layout/UIVideoLayoutArea.h"
#include "video/layout/UIVideosLayoutArea.h"
#include "viewkit/OwnSwitchLock.h"
#include "viewkit/ToolTipHost.h"
#include "vo/FieldSource.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

using R = UIVideoListItem;

// The cell's buttons open their tips to the left of the pointer, towards the inside of the cell.
const ToolTipHost::Placement kButtonTipPlace{nullptr, 20, 0, true, false};

// What each followed change re-runs. The room model's properties:
quint32 cellRulesOfModel(const QString &name)
{
    // The table is built on the first call and then shared by the cells. A replaced room re-runs
    // both publish rules because the room-wide bans that lock these switches are fields of the
    // room.
    static const QHash<QString, quint32> table{
        {QStringLiteral("hugMicLimitAudio"), R::PublishAudioRule | R::MicBoxRule},
        {QStringLiteral("localMicActivityLevel"), R::LevelRule},
        {QStringLiteral("currentRoom"), R::PageRule | R::PublishVideoRule | R::PublishAudioRule},
        {QStringLiteral("currentShareScreenUser"), R::PageRule},
        {QStringLiteral("currentMicHandwrite"), R::PageRule},
        {QStringLiteral("currentUser"), R::PlayerRule | R::DoubleClickTipRule | R::LevelRule | R::ButtonPageRule
                                             | R::PublishVideoRule | R::PublishAudioRule | R::MicBoxRule},
        {QStringLiteral("videoNetConnection"), R::PlayerRule},
        {QStringLiteral("currentPlatform"), R::DoubleClickTipRule},
        {QStringLiteral("cbBandwidthMode"), R::PageRule | R::BackgroundRule},
    };
    // An unlisted property gives 0, which applyRules() takes as nothing to do.
    return table.value(name, 0);
}

// ... the signed-in user's record (the own switches also read what the room-wide bans read of
// her, DeviceBanLock::userFields):
quint32 cellRulesOfSelf(const QString &name)
{
    // The identifier is listed because isOwnCell() compares it, and the rules named here depend
    // directly or indirectly on whether the cell is the viewer's own.
    static const QHash<QString, quint32> table{
        {QStringLiteral("id"), R::LevelRule | R::ButtonPageRule | R::PublishAudioRule | R::MicBoxRule},
        {QStringLiteral("publishVideoFlag"), R::PublishVideoRule},
        {QStringLiteral("publishAudioFlag"), R::PublishAudioRule},
    };
    static const QStringList rightFields = ManagementRight::fields();
    static const QStringList banFields = DeviceBanLock::userFields();
    // The three sources are joined bit by bit, so a property that is both a management right and a
    // ban field re-runs the rules of both. The field lists come from the classes that read them,
    // so a field added there is followed here too.
    return table.value(name, 0) | (rightFields.contains(name) ? R::DoubleClickTipRule | R::MicBoxRule : 0u)
           | (banFields.contains(name) ? R::PublishVideoRule | R::PublishAudioRule : 0u);
}

// ... the room's record:
quint32 cellRulesOfRoom(const QString &name)
{
    // The two ban entries ask DeviceBanLock for the field names, so the table cannot drift away
    // from what the lock reads.
    static const QHash<QString, quint32> table{
        {QStringLiteral("ssVideoFlag"), R::PageRule},
        {QStringLiteral("hwVideoFlag"), R::PageRule},
        {DeviceBanLock::roomField(DeviceBanLock::Device::Camera), R::PublishVideoRule},
        {DeviceBanLock::roomField(DeviceBanLock::Device::Microphone), R::PublishAudioRule},
    };
    return table.value(name, 0);
}

// ... the shown participant's record:
quint32 cellRulesOfUser(const QString &name)
{
    // Here publishAudioFlag leads to the microphone box's switch, which shows the participant's
    // state. The own switch at the top takes the same field from the signed-in user's record
    // through cellRulesOfSelf().
    static const QHash<QString, quint32> table{
        {QStringLiteral("id"), R::LevelRule | R::ButtonPageRule | R::PublishAudioRule | R::MicBoxRule},
        {QStringLiteral("pollingTime"), R::PollingRule},
        {QStringLiteral("limitVideoFlag"), R::PageRule},
        {QStringLiteral("publishVideoFlag"), R::PageRule},
        {QStringLiteral("name"), R::NameRule},
        {QStringLiteral("publishAudioFlag"), R::MicSwitchRule},
        {QStringLiteral("streamingSrc"), R::MicBoxRule},
    };
    return table.value(name, 0);
}

// A replaced participant: every rule that reads the record.
constexpr quint32 kUserRules = R::PageRule | R::PlayerRule | R::DoubleClickTipRule | R::UserRowRule | R::NameRule
                               | R::LevelRule | R::ButtonPageRule | R::PublishAudioRule | R::MicBoxRule
                               | R::MicSwitchRule | R::PollingRule | R::HideRule;
// A language switch: every rule with a text.
constexpr quint32 kTextRules = R::DoubleClickTipRule | R::PublishVideoRule | R::PublishAudioRule | R::VideoSwitchRule
                               | R::SoundSwitchRule | R::MicSwitchRule | R::PollingRule | R::HideRule;

constexpr int kLevelHolderWidth = 48;

QLabel *cellImage(QWidget *parent)
{
    auto *image = new QLabel(parent);
    image->setScaledContents(true);
    return image;
}

// The cell's switches scale their pictures to the button's box like the cell's other images.
VideoImageButton *cellButton(QWidget *parent)
{
    auto *button = new VideoImageButton(parent);
    button->setScaledContents(true);
    return button;
}

void showInLayout(QWidget *widget, bool shown)
{
    // A hidden control takes no room: none of these stand in a layout that keeps its place.
    widget->setVisible(shown);
}

} // namespace

// Children come first because the rules write to them, and the type before the children because
// the player receives it while being built. All rules then run once to give each control a first
// state. m_ruleRuns holds one counter for each of the 32 possible rule bits.
UIVideoListItem::UIVideoListItem(VideoCellKind kind, QWidget *parent)
    : QWidget(parent),
      m_kind(kind),
      m_model(QvliveModelLocator::getInstance()),
      m_lang(Lang::getInstance()),
      m_ruleRuns(32, 0)
{
    m_videoType = kind == VideoCellKind::Stage ? QStringLiteral("video")
                  : kind == VideoCellKind::Wall ? QStringLiteral("videos")
                                                : QString();
    buildChildren();
    followModel();
    applyRules(AllRules);
    m_initialised = true;
    setUserListener();
}

// The zoom window is reached through a static call and is not a child of the cell, so it may live
// longer; its closing must not call back into a cell being destroyed.
UIVideoListItem::~UIVideoListItem()
{
    disconnect(m_zoomConnection);
}

QWidget *UIVideoListItem::micLevelBar() const
{
    return m_micBackBox->bar();
}

QString UIVideoListItem::userId() const
{
    return m_user ? m_user->id() : QString();
}

// Page numbers follow the order of adding: m_bgVideoStack has the player at 0 and the pictures at
// 1, m_boxStack the level at 0 and the buttons at 1, m_vsStack the own switches at 0 and the
// viewer's at 1. The boxes over the video are in no layout; PlaceRule sets their geometry, and
// later siblings lie on top.
void UIVideoListItem::buildChildren()
{
    // Gives the first applyRules(AllRules) a plausible size to place things by before a parent or
    // layout resizes the cell.
    resize(160, 120);
    m_cellBox = new QFrame(this);
    StyleClass::set(m_cellBox, QStringLiteral("bgGradient coteBox"));

    m_bgVideoStack = new QStackedWidget(m_cellBox);
    m_minVideo = new VideoView;
    m_minVideo->hasSoundButton = m_minVideo->hasCloseButton = false;
    m_minVideo->hasMinButton = m_minVideo->hasMiddleButton = m_minVideo->hasMaxButton = false;
    m_minVideo->videoToolTip = false;
    m_minVideo->setHasOpearButton(false);
    m_minVideo->setAutoPlay(false);
    m_minVideo->setVideoType(m_videoType);
    m_bgVideoStack->addWidget(m_minVideo);
    auto *imagePage = new QWidget;
    auto *images = new QVBoxLayout(imagePage);
    images->setContentsMargins(0, 0, 0, 0);
    images->setAlignment(Qt::AlignCenter);
    m_bgAudio = cellImage(imagePage);
    m_bgVideo = cellImage(imagePage);
    images->addWidget(m_bgAudio, 0, Qt::AlignCenter);
    images->addWidget(m_bgVideo, 0, Qt::AlignCenter);
    m_bgVideoStack->addWidget(imagePage);

    m_boxUser = new QWidget(m_cellBox);
    connect(ClickRule::on(m_boxUser), &ClickRule::doubleClicked, this, &UIVideoListItem::doubleClickVideo);
    ToolTipHost::install(m_boxUser, ToolTipHost::textTip(0));
    m_userRowBox = new QWidget(m_boxUser);
    m_nameAreaBox = new QWidget(m_userRowBox);
    // A name longer than the cell is wide ends in an ellipsis and shows whole as a tip.
    auto *name = new ElidedLabel(m_nameAreaBox);
    ToolTipHost::install(name, ToolTipHost::wholeTextTip(name));
    name->setSideRoom(2);
    m_lblName = name;
    StyleClass::set(m_lblName, QStringLiteral("videoName"));

    m_boxStack = new QStackedWidget(m_userRowBox);
    auto *levelPage = new QWidget;
    m_micBackBox = new LevelMeter(QSize(kLevelHolderWidth, 10), levelPage);
    // Puts the meter at x 16 (66 - 2 - 48), so it ends 2 pixels before the right edge of the
    // 66-pixel stack, in line with the right margin of the button page.
    m_micBackBox->move(66 - 2 - kLevelHolderWidth, 8);
    m_boxStack->addWidget(levelPage);

    auto *buttonPage = new QWidget;
    auto *buttonRow = new QHBoxLayout(buttonPage);
    buttonRow->setContentsMargins(0, 0, 2, 0);
    buttonRow->setSpacing(2);
    buttonRow->addStretch();
    m_vsStack = new QStackedWidget;
    // Takes the member pointers by reference and fills them in, then adds the page to m_vsStack.
    // The order of the calls therefore decides which pair is page 0 and which is page 1.
    auto makeButtons = [this](VideoImageButton *&first, VideoImageButton *&second) {
        auto *page = new QWidget;
        auto *row = new QHBoxLayout(page);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        row->addStretch();
        first = cellButton(page);
        second = cellButton(page);
        for (QLabel *button : {first, second}) {
            button->setFixedSize(24, 24);
            ToolTipHost::install(button, ToolTipHost::textTip(0), kButtonTipPlace);
            row->addWidget(button);
        }
        m_vsStack->addWidget(page);
    };
    makeButtons(m_imgPublishVideo, m_imgPublishAudio);
    makeButtons(m_imgVideo, m_imgSound);
    // Named as the video panel's switches, for the end-to-end tests that press them.
    m_imgPublishVideo->setObjectName(QStringLiteral("imgPublishVideo"));
    m_imgPublishAudio->setObjectName(QStringLiteral("imgPublishAudio"));
    m_imgVideo->setObjectName(QStringLiteral("imgVideo"));
    m_imgSound->setObjectName(QStringLiteral("imgSound"));
    buttonRow->addWidget(m_vsStack);
    m_imgHide = cellButton(buttonPage);
    m_imgHide->setFixedSize(24, 24);
    ToolTipHost::install(m_imgHide, ToolTipHost::textTip(0), {nullptr, 50, 0, true, false});
    m_imgHide->setPictures(EmbedUtil::BTN_HIDE_VIDEO, EmbedUtil::BTN_HIDE_VIDEO_HOVER);
    buttonRow->addWidget(m_imgHide);
    m_boxStack->addWidget(buttonPage);

    m_micBox = new QWidget(m_cellBox);
    // This switch stands apart from the hover row and stays visible without the pointer. It acts
    // on the shown participant through a remote command, not on the viewer's device as
    // m_imgPublishAudio does.
    m_micPublishAudio = cellButton(m_micBox);
    m_micPublishAudio->setGeometry(0, 0, 20, 20);
    ToolTipHost::install(m_micPublishAudio, ToolTipHost::textTip(0), kButtonTipPlace);
    connect(m_micPublishAudio, &VideoImageButton::clicked, this, [this] { pAudioChange(); });
    connect(m_imgSound, &VideoImageButton::clicked, this, [this] { setSound(!m_isOpenSound); });
    connect(m_imgVideo, &VideoImageButton::clicked, this, [this] { setVideo(!m_isOpenVideo, true); });
    connect(m_imgPublishAudio, &VideoImageButton::clicked, this, [this] { m_model->setPublishAudio(); });
    connect(m_imgPublishVideo, &VideoImageButton::clicked, this, [this] { m_model->setPublishVideo(); });
    connect(m_imgHide, &VideoImageButton::clicked, this, [this] { m_model->setMinSelfVideoFlag(false); });

    auto *polling = new ShadowLabel(m_cellBox);
    polling->setShadowShape({0, 0}, 4);
    m_txtPolling = polling;
    m_txtPolling->setTextFormat(Qt::PlainText);
    StyleClass::set(m_txtPolling, QStringLiteral("pollingText"));

    m_locationBox = new QWidget(m_cellBox);
    m_locationBox->resize(15, 15);
    // The number has two forms in one badge: a text label for numbers up to 20 and a stack of
    // pictures above that. NumberRule shows one and hides the other.
    auto *number = new ElidedLabel(m_locationBox);
    number->setGlowPen(2);
    m_txtNumber = number;
    StyleClass::set(m_txtNumber, QStringLiteral("videoName cellNumber"));
    m_txtNumber->setGeometry(0, -2, 15, 17);
    m_numberImageBox = new QWidget(m_locationBox);
    m_numberImageBox->resize(15, 15);
    m_imgNumberBg = cellImage(m_numberImageBox);
    m_imgNumberBg->setGeometry(1, 0, 15, 15);
    // The digit pictures keep their own size.
    m_imgNumberTens = new QLabel(m_numberImageBox);
    m_imgNumberTens->setGeometry(3, 3, 15, 15);
    m_imgNumberUnits = new QLabel(m_numberImageBox);
    m_imgNumberUnits->setGeometry(7, 3, 15, 15);

    const bool monitoring = m_kind == VideoCellKind::Monitoring;
    // What is set here lasts, because applyRules() skips the button page, polling and number rules
    // for a monitoring cell and runs the hide rule for that kind alone. Were those tests dropped,
    // the rules would overrule these lines.
    if (monitoring) {
        // The monitoring cell has no own switches, polling mark or number.
        m_vsStack->setCurrentIndex(1);
        m_txtPolling->hide();
        m_locationBox->hide();
    } else {
        m_imgHide->hide();
    }
}

// Connects the sources of change: the model, the two records it points to, the language and the
// player's level. The participant's record is followed from setUser() instead, since the cell
// holds it and not the model.
void UIVideoListItem::followModel()
{
    connect(m_model, &platform::binding::ObservableObject::propertyChange, this,
            [this](const platform::binding::PropertyChangeEvent &event) {
                // A replaced record needs two things: its later changes have to be followed, and
                // the rules that read it have to run now. The follow() call does the first,
                // applyRules() below the second.
                if (event.property == QLatin1String("currentUser"))
                    follow(m_followedSelf, m_selfConnection, m_model->currentUser().get(), cellRulesOfSelf);
                else if (event.property == QLatin1String("currentRoom"))
                    follow(m_followedRoom, m_roomConnection, m_model->currentRoom().get(), cellRulesOfRoom);
                applyRules(cellRulesOfModel(event.property));
            });
    // The model reports changes only, so the records it already holds must be followed once by
    // hand.
    follow(m_followedSelf, m_selfConnection, m_model->currentUser().get(), cellRulesOfSelf);
    follow(m_followedRoom, m_roomConnection, m_model->currentRoom().get(), cellRulesOfRoom);
    // The participant's name is not translated, so the name rule is not among the text rules.
    connect(m_lang, &Lang::langChange, this, [this] { applyRules(kTextRules); });
    connect(m_minVideo, &VideoView::micActivityLevelChanged, this, [this] { applyRules(LevelRule); });
}

// Serves the three records with one body: the caller passes the slot, the connection and the table
// that belongs to the record. A null record simply leaves nothing followed.
void UIVideoListItem::follow(QPointer<platform::binding::ObservableObject> &slot, QMetaObject::Connection &connection,
                             platform::binding::ObservableObject *record, quint32 (*rulesOf)(const QString &))
{
    // A replaced record is no longer followed: its later changes re-run nothing here.
    disconnect(connection);
    // A QPointer does not keep the record alive; it turns null by itself when the record is
    // destroyed.
    slot = record;
    if (!record)
        return;
    connection = connect(record, &platform::binding::ObservableObject::propertyChange, this,
                         [this, rulesOf](const platform::binding::PropertyChangeEvent &event) {
                             applyRules(rulesOf(event.property));
                         });
}

// Records are compared as pointers. The new one is stored and followed before the rules run, so
// they read it and no later change is missed.
void UIVideoListItem::setUser(const qvlive::UserPtr &user)
{
    if (user == m_user)
        return;
    m_user = user;
    follow(m_followedUser, m_userConnection, user.get(), cellRulesOfUser);
    // The own camera switch, the pictures, the number and the placing read nothing of the
    // participant, so kUserRules leaves them out.
    applyRules(kUserRules);
    // Any new record starts afresh, the same participant's too: a participant who came back
    // publishes under a new stream name, which the old stream would never play.
    if (m_initialised)
        setUserListener();
    // Sent last, so a listener finds the cell already showing the new participant and the stream
    // already handled.
    emit userChanged();
}

// The parsed record goes through setUser(), so a record object other than the current one restarts
// the stream even when the identifier is the same.
void UIVideoListItem::setData(const platform::Value &data)
{
    setUser(User::parseObject(FieldSource(data)));
}

void UIVideoListItem::setNum(int num)
{
    if (num == m_num)
        return;
    m_num = num;
    applyRules(NumberRule);
}

// Unlike the other setters this passes the value straight to the player; no rule depends on it.
void UIVideoListItem::setVideoType(const QString &type)
{
    m_videoType = type;
    m_minVideo->setVideoType(type);
}

void UIVideoListItem::setIsHideButton(bool on)
{
    if (on == m_isHideButton)
        return;
    m_isHideButton = on;
    applyRules(HideRule);
}

// Updates the flag and the button. The player is muted or restored by setSound(), which calls this
// on its way.
void UIVideoListItem::setIsOpenSound(bool open)
{
    if (open == m_isOpenSound)
        return;
    m_isOpenSound = open;
    applyRules(SoundSwitchRule);
}

// The page is chosen again too, since videoPage() shows the picture while the video is closed. The
// stream itself is switched in setVideo().
void UIVideoListItem::setIsOpenVideo(bool open)
{
    if (open == m_isOpenVideo)
        return;
    m_isOpenVideo = open;
    applyRules(PageRule | VideoSwitchRule);
}

void UIVideoListItem::setIsZoomVideo(bool zoomed)
{
    if (zoomed == m_isZoomVideo)
        return;
    m_isZoomVideo = zoomed;
    applyRules(PageRule);
}

// Compares identifiers, not records, so the cell counts as the viewer's own even when it holds a
// separate record of him. An empty cell or a missing signed-in user gives false.
bool UIVideoListItem::isOwnCell() const
{
    const auto self = m_model->currentUser();
    return m_user && self && self->id() == m_user->id();
}

// Where this holds, an empty cell shows no invitation, a double click works on sound or the own
// video instead of opening a picker, and openVideoWin() does nothing.
bool UIVideoListItem::isMobile() const
{
    const QString platform = m_model->currentPlatform();
    return platform == QLatin1String("2") || platform == QLatin1String("3");
}

bool UIVideoListItem::viewerManages() const
{
    const auto self = m_model->currentUser();
    return ManagementRight::holds(self);
}

QString UIVideoListItem::text(const char *key) const
{
    return m_lang->getStrings(QString::fromLatin1(key));
}

// The picture's name is kept as a property on the label, because a pixmap cannot tell where it
// came from; imageName() reads it back. A null asset clears both the picture and the name.
void UIVideoListItem::setImage(QLabel *image, const AssetImage *asset)
{
    image->setProperty("imageName", asset ? asset->name() : QString());
    if (asset)
        image->setPixmap(asset->pixmap());
    else
        image->clear();
}

QString UIVideoListItem::imageName(const QLabel *image)
{
    return image ? image->property("imageName").toString() : QString();
}

// Answers for a single rule bit. A combination of rules, or 0, matches no bit and gives 0.
int UIVideoListItem::ruleRuns(quint32 rule) const
{
    for (int bit = 0; bit < 32; ++bit)
        if (rule == (1u << bit))
            return m_ruleRuns[bit];
    return 0;
}

int UIVideoListItem::videoPage() const
{
    // The tests in order; the first that holds decides.
    if (!m_user || m_model->cbBandwidthMode() || m_user->limitVideoFlag() == 1 || m_user->publishVideoFlag() == 1
        || m_isZoomVideo || !m_isOpenVideo)
        return 1;
    // A screen share by anybody decides before handwriting is looked at. With ssVideoFlag 0 the
    // pictures show; with another value, or without a room record, the player shows even if
    // hwVideoFlag is 0.
    const auto room = m_model->currentRoom();
    if (m_model->currentShareScreenUser())
        return room && room->ssVideoFlag() == 0 ? 1 : 0;
    if (m_model->currentMicHandwrite())
        return room && room->hwVideoFlag() == 0 ? 1 : 0;
    return 0;
}

// Runs the sections whose bits are set, in a fixed order, reading the state afresh from the model
// and the cell. Running a rule twice gives the same view, so callers may ask for too much but not
// too little. Before buildChildren() has made the cell box there is nothing to write to and the
// call returns.
void UIVideoListItem::applyRules(quint32 rules)
{
    if (!rules || !m_cellBox)
        return;
    // Counts the rules asked for, including those a section below then skips because of the cell's
    // kind.
    for (int bit = 0; bit < 32; ++bit)
        if (rules & (1u << bit))
            ++m_ruleRuns[bit];
    const bool monitoring = m_kind == VideoCellKind::Monitoring;
    const auto self = m_model->currentUser();
    const int w = width();
    const int h = height();

    if (rules & PageRule)
        m_bgVideoStack->setCurrentIndex(videoPage());
    if (rules & PlayerRule) {
        m_minVideo->setUser(m_user);
        m_minVideo->setCurrentUser(self);
        m_minVideo->setNetConnection(m_model->videoNetConnection());
    }
    if (rules & BackgroundRule) {
        const bool audio = m_model->cbBandwidthMode();
        showInLayout(m_bgAudio, audio);
        showInLayout(m_bgVideo, !audio);
        // The picture's resolution and its box have separate strict limits. A 220 by 220 cell
        // takes the big picture but draws it at 80 pixels; 260 by 240 draws it at 200; the
        // starting 160 by 120 takes the small one at 80.
        const bool bigImage = w > 200 && h > 200;
        setImage(m_bgAudio, bigImage ? &EmbedUtil::maxAudioBgImage : &EmbedUtil::minAudioBgImage);
        setImage(m_bgVideo, bigImage ? &EmbedUtil::maxVideoBgImage : &EmbedUtil::minVideoBgImage);
        const int side = w > 250 && h > 230 ? 200 : 80;
        m_bgAudio->setFixedSize(side, side);
        m_bgVideo->setFixedSize(side, side);
    }
    if (rules & DoubleClickTipRule) {
        // The tip appears under the conditions in which doubleClickVideo() opens a picker: an
        // empty stage or wall cell, a managing viewer and a platform that isMobile() does not
        // name. Change both together.
        const bool invite = !monitoring && !isMobile() && !m_user && viewerManages();
        m_boxUser->setToolTip(invite ? text("UIUserListItem_DoubleClickJoinDiscuss") : QString());
    }
    if (rules & UserRowRule)
        m_userRowBox->setVisible(m_user != nullptr);
    if (rules & NameRule)
        m_lblName->setText(m_user && !monitoring ? m_user->name() : QString());
    if (rules & LevelRule)
        m_micBackBox->showLevelOf(*m_minVideo);
    if ((rules & ButtonPageRule) && !monitoring)
        m_vsStack->setCurrentIndex(isOwnCell() ? 0 : 1);
    // The own switches are locked while a room-wide ban of their device covers the user.
    if (rules & PublishVideoRule) {
        // The state is the signed-in user's, not the participant's, and is off while nobody is
        // signed in. A flag of 0 means publishing.
        const bool on = self && self->publishVideoFlag() == 0;
        m_imgPublishVideo->showSwitch(OnOffPictures::camera, on);
        OwnSwitchLock::show(m_imgPublishVideo, DeviceBanLock::Device::Camera,
                            text(on ? "UIUserListItem_CloseCamera" : "UIUserListItem_OpenCamera"));
    }
    if (rules & PublishAudioRule) {
        const double limit = m_model->hugMicLimitAudio();
        // With a limit set, the own cell loses this switch and MicBoxRule offers the one in the
        // corner instead. With limit 0 it is the other way round: this switch stays and the corner
        // box is hidden. In another participant's cell the button stays visible, but on a page of
        // m_vsStack that is not shown.
        showInLayout(m_imgPublishAudio, m_user && (limit == 0 || !isOwnCell()));
        const bool on = self && self->publishAudioFlag() == 0;
        m_imgPublishAudio->showSwitch(OnOffPictures::microphone, on);
        OwnSwitchLock::show(m_imgPublishAudio, DeviceBanLock::Device::Microphone,
                            text(on ? "UIUserListItem_MicrophoneMute" : "UIUserListItem_RestoreMicrophone"));
    }
    if (rules & VideoSwitchRule) {
        m_imgVideo->showSwitch(OnOffPictures::camera, m_isOpenVideo);
        m_imgVideo->setToolTip(text(m_isOpenVideo ? "UIUserListItem_CloseVideo" : "UIUserListItem_OpenVideo"));
    }
    if (rules & SoundSwitchRule) {
        m_imgSound->showSwitch(OnOffPictures::speaker, m_isOpenSound);
        m_imgSound->setToolTip(text(m_isOpenSound ? "UIUserListItem_SpeakerMute" : "UIUserListItem_RestoreSpeaker"));
    }
    if (rules & MicBoxRule) {
        const double limit = m_model->hugMicLimitAudio();
        // Besides a limit, the box needs a participant without a streaming source, and a viewer
        // who either manages the room or is that participant.
        showInLayout(m_micBox, m_user && m_user->streamingSrc().isEmpty() && limit != 0
                                   && (viewerManages() || isOwnCell()));
    }
    if (rules & MicSwitchRule) {
        // Reads the participant's flag, so a managing viewer sees the other person's microphone
        // state here.
        const bool on = m_user && m_user->publishAudioFlag() == 0;
        m_micPublishAudio->showSwitch(OnOffPictures::microphone, on);
        m_micPublishAudio->setToolTip(text(on ? "UIUserListItem_MicrophoneMute" : "UIUserListItem_RestoreMicrophone"));
    }
    if ((rules & PollingRule) && !monitoring) {
        const QString polling = m_user ? m_user->pollingTime() : QString();
        // A missing participant, an empty polling time and the text "0" all mean that no mark is
        // shown.
        showInLayout(m_txtPolling, m_user && !polling.isEmpty() && polling != QLatin1String("0"));
        m_txtPolling->setText(text("PollingHandlerCommand_Polling"));
        // The label must take the width of the new text before placePolling() measures it; a
        // language switch changes that width.
        m_txtPolling->adjustSize();
        placePolling(w, h);
    }
    if ((rules & NumberRule) && !monitoring) {
        // Numbers up to 20 use the text label, larger ones the pictures. The picture labels are
        // filled in either case and stay hidden with their box for small numbers.
        showInLayout(m_txtNumber, m_num < 21);
        m_txtNumber->setText(QvliveModelLocator::getCircledNum(m_num));
        showInLayout(m_numberImageBox, m_num > 20);
        setImage(m_imgNumberBg, &EmbedUtil::ICO_BG_NUM);
        const QString digits = QString::number(m_num);
        static const AssetImage *const kDigits[] = {&EmbedUtil::ICO_NUM_1, &EmbedUtil::ICO_NUM_2, &EmbedUtil::ICO_NUM_3,
                                                    &EmbedUtil::ICO_NUM_4, &EmbedUtil::ICO_NUM_5};
        setImage(m_imgNumberTens, digits.at(0) == QLatin1Char('1') ? kDigits[0] : kDigits[1]);
        // For 23 the tens label gets the picture of 2 and the units label kDigits[2], the picture
        // of 3. A number of one digit has no units and gives -1, which clears the label, as does a
        // units digit outside 1 to 5.
        const int units = digits.size() > 1 ? digits.at(1).digitValue() : -1;
        setImage(m_imgNumberUnits, units >= 1 && units <= 5 ? kDigits[units - 1] : nullptr);
    }
    if ((rules & HideRule) && monitoring) {
        showInLayout(m_imgHide, m_user && m_isHideButton);
        m_imgHide->setToolTip(text("VideoView_HideVideo"));
    }
    // Places the boxes from the cell's size alone. At width 160 the name area takes 94 pixels, the
    // name 92 from x 2, and the 66-pixel stack starts at 94.
    if (rules & PlaceRule) {
        m_cellBox->setGeometry(0, 0, w, h);
        m_bgVideoStack->setGeometry(0, 0, w, h);
        m_boxUser->setGeometry(0, 0, w, h);
        m_userRowBox->setGeometry(0, 2, w, 25);
        const int stackWidth = 66;
        // A cell narrower than 66 pixels would give a negative width; it is held at 0, and the
        // stack keeps its right edge on the cell's while its left part is cut off.
        m_nameAreaBox->setGeometry(0, 0, std::max(0, w - stackWidth), 25);
        m_lblName->setGeometry(2, 0, std::max(0, w - stackWidth - 2), 25);
        m_boxStack->setGeometry(w - stackWidth, 0, stackWidth, 25);
        m_micBox->setGeometry(2, h - 20, 20, 20);
        // The mark depends on the size as well as on its text, so it is placed both here and in
        // PollingRule.
        placePolling(w, h);
        m_locationBox->move(w - 15, h - 15);
    }
}

// The polling mark stands 38 pixels from the right edge, left of the number badge; a text longer
// than that room (English is) moves left so that it ends before the badge instead of covering it.
void UIVideoListItem::placePolling(int w, int h)
{
    constexpr int kBadgeRoom = 16;
    // In a cell 160 wide, a text of 20 pixels stands at 122, the smaller of 122 and 124. A text of
    // 60 starts at 84 and ends at 144, where the badge's room begins. The two positions meet at a
    // text width of 22.
    m_txtPolling->move(std::min(w - 38, w - kBadgeRoom - m_txtPolling->width()), h - 16);
}

void UIVideoListItem::resizeEvent(QResizeEvent *)
{
    // These are the rules that need the size on a resize: the polling mark also depends on it, but
    // PlaceRule moves it along.
    applyRules(BackgroundRule | PlaceRule);
}

void UIVideoListItem::enterEvent(QEnterEvent *)
{
    m_boxStack->setCurrentIndex(1);
}

void UIVideoListItem::leaveEvent(QEvent *)
{
    m_boxStack->setCurrentIndex(0);
}

// Starts the cell over for its present participant, or for none. It runs at the end of
// construction and after each new record.
void UIVideoListItem::setUserListener()
{
    // The flags are written directly and the rules run once for both. The setters would return
    // early for a flag that is already true.
    m_isOpenSound = true;
    m_isOpenVideo = true;
    applyRules(PageRule | SoundSwitchRule | VideoSwitchRule);
    if (m_user) {
        const auto room = m_model->currentRoom();
        const auto self = m_model->currentUser();
        const bool presenter = self && self->userType() == BaseUser::USER_TYPE_ISSERVER();
        // While the room is locked to the monitoring page only the presenter's client starts
        // the streams of the stage and the wall.
        if (m_kind != VideoCellKind::Monitoring && room && room->monitoringFlag() != 0 && !presenter) {
            // The player may still be on the previous participant's stream, so it is stopped and
            // not merely left unstarted.
            m_minVideo->stopVideo();
            return;
        }
        playVideo(true);
        return;
    }
    setSound(m_isOpenSound);
    // With no participant closeVideo() stops the player and returns before it turns to the layout
    // area, so emptying a cell does not remove anybody there.
    closeVideo();
}

// Starts the stream with the cell's present settings. Sound and picture visibility are handed to
// the player before it plays, so it starts in the chosen state and not with a moment of unwanted
// sound or picture.
void UIVideoListItem::playVideo(bool first)
{
    if (!m_user)
        return;
    setSound(m_isOpenSound);
    m_minVideo->setShowAudio(m_isOpenSound);
    UIVideoWin *win = UIVideoWin::win();
    // The zoom state is read from the window itself and not trusted from the flag, so a cell that
    // receives an already zoomed participant starts without its picture.
    const bool zoomed = win && win->isVisible() && win->user() && win->user()->id() == m_user->id();
    setIsZoomVideo(zoomed);
    // m_isOpenVideo is left as the viewer chose it, so the picture returns in the same state after
    // the zoom.
    m_minVideo->setShowVideo(zoomed ? false : m_isOpenVideo);
    m_minVideo->playVideo(first);
}

// Stops the stream and takes the participant out of the layout area that holds the cell. A
// monitoring cell belongs to neither area and just stops.
void UIVideoListItem::closeVideo()
{
    m_minVideo->stopVideo();
    if (!m_user || m_kind == VideoCellKind::Monitoring)
        return;
    // A copy of its own, so the identifier stays valid whatever the area does to this cell's
    // participant during the removal.
    const QString id = m_user->id();
    if (m_kind == VideoCellKind::Stage) {
        if (auto *area = qobject_cast<UIVideoLayoutArea *>(m_model->uiVideoLayoutArea().data()))
            area->removeVideoUser(id);
    } else if (auto *area = qobject_cast<UIVideosLayoutArea *>(m_model->uiVideosLayoutArea().data())) {
        area->removeVideosUser(id);
    }
}

// Restoring takes the present volume from the model, so it honours a volume changed while the cell
// was muted. The flag is set before it is passed on to the player.
void UIVideoListItem::setSound(bool open)
{
    m_minVideo->setSoundValue(open ? m_model->soundVolume() : 0);
    setIsOpenSound(open);
    m_minVideo->setShowAudio(m_isOpenSound);
}

// A press on the button is ignored while the zoom window has the picture; a call with fromButton
// false goes through.
void UIVideoListItem::setVideo(bool open, bool fromButton)
{
    if (fromButton && m_isZoomVideo)
        return;
    setIsOpenVideo(open);
    m_minVideo->switchVideo(m_isOpenVideo);
}

// With publishAudioFlag 0 the microphone is on and "false" is sent; with another value "true" is
// sent. Nothing changes here at once: the button follows when the participant's record reports the
// new flag through MicSwitchRule.
void UIVideoListItem::pAudioChange()
{
    if (!m_user)
        return;
    // Asks the participant's client to switch his microphone the other way.
    m_model->sendRemoteCMD(m_user->toEventValue(), QStringLiteral("pAudioChange"),
                           m_user->publishAudioFlag() != 0 ? QStringLiteral("true") : QStringLiteral("false"));
}

// On the platforms named by isMobile() a double click acts on the participant shown; elsewhere it
// fills an empty cell by opening the picker for the cell's kind, for managing viewers only.
void UIVideoListItem::doubleClickVideo()
{
    if (m_kind == VideoCellKind::Monitoring)
        return;
    if (isMobile()) {
        if (!m_user)
            return;
        if (isOwnCell())
            m_model->doubleClickSelfVideo();
        else
            setSound(!m_isOpenSound);
        return;
    }
    if (m_user || !viewerManages())
        return;
    CellPickers::open(m_kind == VideoCellKind::Stage ? CellPickers::Kind::Stage : CellPickers::Kind::Wall);
}

void UIVideoListItem::showPollingHandle()
{
    CellPickers::open(CellPickers::Kind::Polling);
}

void UIVideoListItem::openVideoFullScreen()
{
    m_minVideo->openZoomVideo(QStringLiteral("max"), m_isOpenSound);
}

// Moves the participant's picture from the cell to the zoom window. Low-bandwidth mode and a
// screen share refuse with a system message; an empty cell, a closed video or an isMobile()
// platform refuse silently.
void UIVideoListItem::openVideoWin()
{
    if (!m_user || isMobile() || !m_isOpenVideo)
        return;
    if (m_model->cbBandwidthMode()) {
        m_model->setSystemItemRenderer(text("Public_BandwidthNotZoomVideo"), 0xFF0000, QStringLiteral("[System]"));
        return;
    }
    if (m_model->currentShareScreenUser()) {
        m_model->setSystemItemRenderer(text("Public_ShareScreenNotZoomVideo"), 0xFF0000, QStringLiteral("[System]"));
        return;
    }
    UIVideoWin *open = UIVideoWin::win();
    // A stage or monitoring cell first closes a window that shows someone else, so that its
    // closing is dealt with before the new participant is shown. A wall cell goes straight on to
    // show().
    if (m_kind != VideoCellKind::Wall && open && open->isVisible() && open->user() && open->user()->id() != m_user->id())
        UIVideoWin::close();
    // The cell's stream stops before the window opens and is started again below, this time with
    // its picture turned off.
    m_minVideo->stopVideo();
    UIVideoWin *win = UIVideoWin::show(m_user, nullptr);
    // Without this, opening the zoom twice would leave two connections, and one closing would run
    // closeVideoWin() twice.
    disconnect(m_zoomConnection);
    m_zoomConnection = connect(win, &UIVideoWin::closeVideoWinEvent, this,
                               [this](const QString &userID) { closeVideoWin(userID); });
    setIsZoomVideo(true);
    // Comes after the window is shown, because playVideo() looks for a visible window with this
    // participant to decide that the cell plays without its picture.
    playVideo(true);
    // While operations are synchronised, the opening is also sent out with the participant's
    // identifier and the sender's; the sender is an empty text if nobody is signed in.
    if (m_model->cbSynchOperate()) {
        platform::Value operation = platform::Value::object();
        operation.set(QStringLiteral("userID"), m_user->id());
        const auto self = m_model->currentUser();
        m_model->dispatcherSynchOperateEvent(self ? self->id() : QString(), QStringLiteral("openZoomVideos"), operation);
    }
}

void UIVideoListItem::takeZoomWindowDown()
{
    UIVideoWin *win = UIVideoWin::win();
    if (win && win->isVisible())
        win->takeDown();
}

// Gives the picture back to a cell. No value means a call that did not come from the window's
// signal, and the connection is kept; any text, even an empty one, ends it. Without a name, or
// with this participant's, the cell itself plays again.
void UIVideoListItem::closeVideoWin(const std::optional<QString> &userID)
{
    if (userID)
        disconnect(m_zoomConnection);
    setIsZoomVideo(false);
    // The window has to go down before a stream is restarted, since playVideo() keeps the picture
    // off while it sees a visible window with the participant.
    takeZoomWindowDown();
    const bool named = userID && !userID->isEmpty();
    if (named && (!m_user || m_user->id() != *userID)) {
        // The window showed someone who has left this cell: his cell, wherever it is, plays him.
        if (m_kind == VideoCellKind::Stage) {
            if (auto *area = qobject_cast<UIVideoLayoutArea *>(m_model->uiVideoLayoutArea().data()))
                area->replayVideo(*userID);
        } else if (m_kind == VideoCellKind::Wall) {
            if (auto *area = qobject_cast<UIVideosLayoutArea *>(m_model->uiVideosLayoutArea().data()))
                area->replayVideo(*userID);
        }
        // This cell's own participant was not in the window, so his stream is not restarted.
        return;
    }
    playVideo(true);
}
