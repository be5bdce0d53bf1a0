/*
 * Builds and drives the player's widgets around state kept in the room model: the role table names
 * the model properties, bindings redraw the widgets when those change, and the controls read them
 * before acting. The engine itself is looked up in the model on each use, so rules here must cope
 * with there being none. Engine signals go through the progress rule into the model and come back
 * to the widgets as property changes. User actions act on the engine and, in the shared player,
 * also go out as synchronised operations; operations arriving from the leader enter by the follow
 * methods, which send nothing. A follow that comes too early is parked until the engine reports
 * that it can play.
 */
#include "player/PlayerWindowLayout.h"

#include "app/Lang.h"
#include "assets/AssetCatalogue.h"
#include "common/ClickRule.h"
#include "common/FullScreenUtil.h"
#include "common/ImageFillBox.h"
#include "common/TimeTool.h"
#include "common/VideoImageButton.h"
#include "event/ShareFileEvent.h"
#include "model/ManagementRight.h"
#include "model/PlayerProgress.h"
#include "model/QvliveModelLocator.h"
#include "platform/device/Clock.h"
#include "platform/events/EventDispatcher.h"
#include "platform/media/MediaPlayback.h"
#include "platform/media/VideoSurface.h"
#include "player/UIVolumeVSlider.h"
#include "skins/QVHSlider.h"
#include "skins/SkinButton.h"
#include "skins/StyleClass.h"
#include "viewkit/ToolTipHost.h"
#include "viewkit/ViewBinding.h"
#include "vo/PlaybackUser.h"
#include "vo/User.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMovie>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

using platform::media::MediaPlayback;

namespace {

constexpr int kSeekRowHeight = 30;
// Used as the left and the top offset of the track inside its container, and taken off the track's
// width. With the height below, the track ends at 7 + 15 = 22, inside the 30 of the seek row.
constexpr int kTrackInset = 7;
constexpr int kTrackHeight = 15;
constexpr int kGaugeWidth = 8;
// How far a follower's place may be from the leader's before it goes to his.
constexpr double kFollowTolerance = 0.5;

QStringList props(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *name : list)
        out.append(QString::fromLatin1(name));
    return out;
}

} // namespace

// The order matters: the bindings write to widgets that build() creates, and the window is put
// into the model only once both are done. The role table is kept by reference, so it must outlive
// the window.
PlayerWindowLayout::PlayerWindowLayout(const PlayerRoles &roles, QWidget *parent)
    : QWidget(parent), m_roles(roles), m_model(QvliveModelLocator::getInstance())
{
    setObjectName(QString::fromLatin1(roles.objectName));
    build();
    bind();
    m_model->setPropertyValue(QString::fromLatin1(m_roles.layoutRef), QVariant::fromValue(qvlive::ViewRef(this)));
    // Follows the start-buffering countdown from now on, beginning with its current value (0
    // when no wait runs: the loading animation and the buffering notice start hidden).
    ViewBinding::onModel(this, props({m_roles.startBufferTime}), [this] { followStartBufferTime(); });
}

PlayerWindowLayout::~PlayerWindowLayout() = default;

// Looks the engine up in the model at every call instead of keeping a pointer. The cast gives null
// when the property holds no such object, so callers test the result before use.
MediaPlayback *PlayerWindowLayout::media() const
{
    return qobject_cast<MediaPlayback *>(m_model->propertyValue(QString::fromLatin1(m_roles.media)).value<qvlive::ObjectRef>().data());
}

// Stores the engine in the model first, because updateControls() and the layout rules find it only
// there. Loop, volume and mute chosen before an engine existed are then handed over, and the
// signals are connected last. Needs the widgets of build().
void PlayerWindowLayout::attachEngine(MediaPlayback *media)
{
    set(m_roles.media, QVariant::fromValue(qvlive::ObjectRef(media)));
    media->setLoop(flag(m_roles.loop));
    media->setVolume(number(m_roles.volume));
    media->setMuted(flag(m_roles.muted));
    // A streaming server is told who connects: a playback record of its own for each attempt.
    media->setConnectArguments([] { return QList<platform::Value>{PlaybackUser::forConnectAttempt()->connectArgument()}; });
    // Wraps a play or pause call so that canPlay() is asked when the progress rule makes the call,
    // not now, while the engine may still be without media.
    const auto whenPlayable = [media](void (MediaPlayback::*call)()) {
        return [media, call] {
            if (media->canPlay())
                (media->*call)();
        };
    };
    // The old rule goes before the new one is made, so two never write the same properties. On the
    // first call the pointer is null and the delete does nothing. The handlers below use the
    // member, so they reach the current rule.
    delete m_progress;
    m_progress = new PlayerProgress(*m_model, m_roles,
                                    {[this](bool visible) { setLoadingVisible(visible); },
                                     whenPlayable(&MediaPlayback::pause), whenPlayable(&MediaPlayback::play)},
                                    this);
    // The progress rule sees the state before anything else here, so the model has its say before
    // tellPlace() reads the playing flag from it.
    connect(media, &MediaPlayback::stateChanged, this, [this](const QString &state) {
        m_progress->onState(state);
        updateControls();
        if (m_tellWhenPlaying && state == QLatin1String("playing")) {
            // Cleared before telling, so the place goes out once for each new element and not at
            // every later resume; takeNewElement() sets it again.
            m_tellWhenPlaying = false;
            tellPlace();
        }
    });
    // A change of capability may mean the media can play now, which is the moment a parked follow
    // waits for.
    connect(media, &MediaPlayback::capabilityChanged, this, [this] {
        updateControls();
        followPending();
    });
    // A duration that is not finite, as a live stream may have, leaves the slider's range
    // untouched in this handler.
    connect(media, &MediaPlayback::durationChanged, this, [this](double seconds) {
        m_progress->onDuration(seconds);
        if (std::isfinite(seconds))
            m_seekBar->setMaximum(seconds);
    });
    // The progress rule decides whether the model's time moves. Comparing the time before and
    // after lets the seek bar move only when it did, so the bar and the time label change
    // together. The bar takes whole seconds: an engine time of 12.8 puts it at 12. Media without a
    // time line keeps it at 0.
    connect(media, &MediaPlayback::currentTimeChanged, this, [this, media](double seconds) {
        const double before = number(m_roles.currentTime);
        m_progress->onPlayTime(seconds, media->state() == QLatin1String("buffering"));
        if (number(m_roles.currentTime) != before)
            m_seekBar->setValue(media->temporal() ? std::trunc(media->currentTime()) : 0);
    });
    connect(media, &MediaPlayback::bytesTotalChanged, this, [this](double bytes) { set(m_roles.bytesTotal, bytes); });
    // The surface is the connection's context, so the connection ends with it. A null picture
    // means there is nothing to show and blanks the area.
    connect(media, &MediaPlayback::pictureChanged, m_pictureSurface, [this](const QImage &picture) {
        if (picture.isNull())
            m_pictureSurface->clear();
        else
            m_pictureSurface->showPicture(picture);
    });
    // Drops any picture left on the surface, then gives the engine the current size, since
    // layoutMedia() passes it on only when a size property changes.
    m_pictureSurface->clear();
    media->setDisplaySize(displaySize());
    // The total comes from the model, where the bytesTotalChanged handler above stored it.
    connect(media, &MediaPlayback::bytesLoadedChanged, this,
            [this](double bytes) { m_progress->onBytes(bytes, number(m_roles.bytesTotal)); });
    updateControls();
}

// With no engine, or media without a time line, the range shrinks to 0 and the thumb has nowhere
// to go.
void PlayerWindowLayout::updateControls()
{
    MediaPlayback *player = media();
    m_seekBar->setMaximum(player && player->temporal() ? player->duration() : 0);
}

int PlayerWindowLayout::stripHeight() const
{
    return kSeekRowHeight + m_roles.controlRowHeight;
}

// A missing property gives 0, and so do NaN and infinity. Callers cast the result to int, which is
// undefined for values that are not finite.
double PlayerWindowLayout::number(const char *name) const
{
    const double value = m_model->propertyValue(QString::fromLatin1(name)).toDouble();
    return std::isfinite(value) ? value : 0;
}

bool PlayerWindowLayout::flag(const char *name) const
{
    return m_model->propertyValue(QString::fromLatin1(name)).toBool();
}

void PlayerWindowLayout::set(const char *name, const QVariant &value)
{
    m_model->setPropertyValue(QString::fromLatin1(name), value);
}

// ------------------------------------------------------------------ tree

QWidget *PlayerWindowLayout::separator()
{
    auto *box = new QWidget;
    box->setFixedWidth(2);
    auto *line = new ImageFillBox(AssetCatalogue::player_control_line, box);
    line->setGeometry(0, 0, 2, 24);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(line, 0, Qt::AlignVCenter);
    return box;
}

QWidget *PlayerWindowLayout::cell(int width, QWidget *content, bool withSeparator, bool filled)
{
    auto *box = new QWidget;
    box->setFixedWidth(width);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (withSeparator)
        layout->addWidget(separator());
    // In a Qt layout a widget added with an alignment keeps its own size, while one added without
    // is stretched over the whole cell.
    if (filled)
        layout->addWidget(content, 1);
    else
        layout->addWidget(content, 1, Qt::AlignCenter);
    return box;
}

// Makes the whole widget tree once. Widgets created without a parent get one when a layout takes
// them. The media area, the track pictures and the strip are in no layout: layoutMedia() and its
// helpers place them by hand.
void PlayerWindowLayout::build()
{
    m_playerBox = new QWidget(this);
    m_playerBox->setObjectName(QStringLiteral("playerBox"));

    m_mediaContainer = new QWidget(m_playerBox);
    m_mediaContainer->setObjectName(QStringLiteral("mediaContainer"));
    StyleClass::fill(m_mediaContainer, QStringLiteral("blackBox"));
    // A video's or a still picture's pictures, fitted with their shape kept at the top left.
    m_pictureSurface = new platform::media::VideoSurface(m_mediaContainer);
    m_pictureSurface->setObjectName(QStringLiteral("mediaPicture"));
    m_pictureSurface->setKeepShape(true);
    // Mouse events pass through the picture to the container beneath it.
    m_pictureSurface->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_loading = new QLabel(m_playerBox);
    m_loading->setObjectName(QStringLiteral("loadingPlayer"));
    m_loadingMovie = AssetCatalogue::player_loading.createMovie(m_loading);
    m_loading->setMovie(m_loadingMovie);
    // No layout manages this label, so it is sized here; placeLoading() needs its width and height
    // to centre it.
    m_loading->resize(AssetCatalogue::player_loading.initialSize());
    m_loading->setVisible(false);

    // The control strip: seek row over control row.
    m_strip = new QWidget(m_playerBox);
    m_strip->setObjectName(QStringLiteral("btnFullScreen"));
    auto *stripLayout = new QVBoxLayout(m_strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->setSpacing(0);

    auto *seekRow = new QWidget;
    seekRow->setObjectName(QStringLiteral("seekRow"));
    StyleClass::fill(seekRow, QStringLiteral("blackBox"));
    seekRow->setFixedHeight(kSeekRowHeight);
    auto *seekLayout = new QHBoxLayout(seekRow);
    seekLayout->setContentsMargins(4, 0, 4, 0);
    seekLayout->setSpacing(2);
    // A seek step: an arrow in a cell of its own. The arrow's button fills the cell, so that the
    // whole cell takes the click and shows the hover picture; the arrow keeps its place in it.
    const auto stepCell = [this, seekLayout](const char *name, const AssetImage &rest, const AssetImage &over, int width,
                                             Qt::Alignment align, void (PlayerWindowLayout::*step)()) {
        auto *button = new VideoImageButton;
        button->setObjectName(QString::fromLatin1(name));
        button->setPictures(rest, over);
        button->setAlignment(align | Qt::AlignVCenter);
        button->setContentsMargins(0, 2, 0, 0);
        button->setFixedWidth(width);
        connect(button, &VideoImageButton::clicked, this, step);
        seekLayout->addWidget(button);
        return button;
    };
    m_sl = stepCell("sl", AssetCatalogue::player_slider_left, AssetCatalogue::player_slider_left_hover, 15, Qt::AlignLeft,
                    &PlayerWindowLayout::backSeek);

    m_bufferContainer = new QWidget;
    m_bufferContainer->setObjectName(QStringLiteral("bufferContainer"));
    // Siblings created later lie above earlier ones: the loaded part covers the plain track, and
    // the slider lies on top of both and takes the mouse. Changing the order of creation would
    // hide one behind another.
    m_track = new ImageFillBox(AssetCatalogue::player_slider_bg, m_bufferContainer);
    m_bufferBar = new ImageFillBox(AssetCatalogue::player_slider_buffer, m_bufferContainer);
    m_bufferBar->setObjectName(QStringLiteral("bufferBar"));
    m_seekBar = new QVHSlider(m_bufferContainer);
    m_seekBar->setObjectName(QStringLiteral("seekBar"));
    m_seekBar->setMinimum(0);
    // A provisional range; updateControls() replaces it once an engine is attached.
    m_seekBar->setMaximum(100);
    m_seekBar->setSnapInterval(1);
    m_seekBar->setThumbTop(-6);
    m_seekBar->setCornerRadius(0);
    m_seekBar->setBorderWeight(0);
    m_seekBar->setBorderWeightHighLight(1);
    m_seekBar->setTrackHighLightColor(0xC25F08);
    m_seekBar->setShowDataTip(true);
    m_seekBar->setDataTipFormatFunction([this](double value) { return myDataTipFormatter(value); });
    m_seekBar->setStyle(QStringLiteral("liveDragging"), true);
    // The slider draws no track of its own: the loaded and unloaded track pictures under it show.
    if (auto *track = m_seekBar->track())
        track->setStyle(QStringLiteral("showTrack"), false);
    m_seekBar->setCursor(Qt::PointingHandCursor);
    // Only the user's own moves seek: values the program writes announce no change. A drag
    // seeks as it goes; the room hears the place once, where the click or the drag ended.
    const auto onSeek = [this] {
        if (MediaPlayback *player = media(); player && player->canSeek())
            player->seek(m_seekBar->value());
    };
    connect(m_seekBar, &QVHSlider::change, this, onSeek);
    connect(m_seekBar, &QVHSlider::thumbDrag, this, onSeek);
    // A press on the thumb let go where it was seeks nowhere.
    connect(m_seekBar, &QVHSlider::changeStart, this, [this] { m_seekFrom = m_seekBar->value(); });
    // The media has already been moved by onSeek, so this only tells the room. A press at 40
    // released at 40 sends nothing; released at 65 it sends one seekPlayer with 65.
    connect(m_seekBar, &QVHSlider::changeEnd, this, [this] {
        if (MediaPlayback *player = media(); player && player->canSeek() && m_seekBar->value() != m_seekFrom)
            lead(QStringLiteral("seekPlayer"), m_seekBar->value());
    });
    seekLayout->addWidget(m_bufferContainer);

    m_sr = stepCell("sr", AssetCatalogue::player_slider_right, AssetCatalogue::player_slider_right_hover, 23,
                    Qt::AlignRight, &PlayerWindowLayout::frontSeek);
    stripLayout->addWidget(seekRow);

    // Control row
    QWidget *controlRow = m_roles.tiledControlRow ? static_cast<QWidget *>(new ImageFillBox(AssetCatalogue::player_control_bg))
                                                  : new QWidget;
    controlRow->setObjectName(QStringLiteral("controlRow"));
    if (!m_roles.tiledControlRow)
        StyleClass::fill(controlRow, QStringLiteral("blackBox"));
    controlRow->setFixedHeight(m_roles.controlRowHeight);
    auto *row = new QHBoxLayout(controlRow);
    row->setContentsMargins(0, 0, 4, 0);
    row->setSpacing(0);

    m_pp = new VideoImageButton;
    m_pp->setObjectName(QStringLiteral("pp"));
    connect(m_pp, &VideoImageButton::clicked, this, &PlayerWindowLayout::play);
    row->addWidget(cell(m_roles.playCellWidth, m_pp, false, true));
    row->addWidget(separator());

    auto *timeCell = new QWidget;
    timeCell->setObjectName(QStringLiteral("timeCell"));
    auto *timeLayout = new QHBoxLayout(timeCell);
    timeLayout->setContentsMargins(2, 0, 0, 0);
    timeLayout->setSpacing(0);
    const auto whiteLabel = [](const QString &name) {
        auto *label = new QLabel;
        label->setObjectName(name);
        StyleClass::set(label, QStringLiteral("whiteText"));
        return label;
    };
    m_currentTime = whiteLabel(QStringLiteral("currentTimeLabel"));
    m_totalTime = whiteLabel(QStringLiteral("totalTimeLabel"));
    m_bytes = whiteLabel(QStringLiteral("bytesLabel"));
    m_buffering = whiteLabel(QStringLiteral("bufferingLabel"));
    m_buffering->setVisible(false);   // shown and hidden with the loading animation
    QLabel *slash = whiteLabel(QStringLiteral("slash"));
    slash->setText(QStringLiteral("/"));
    slash->setFixedWidth(8);
    slash->setAlignment(Qt::AlignCenter);
    timeLayout->addWidget(m_currentTime);
    timeLayout->addWidget(slash);
    timeLayout->addWidget(m_totalTime);
    timeLayout->addWidget(m_bytes);
    timeLayout->addSpacing(5);
    timeLayout->addWidget(m_buffering);
    timeLayout->addStretch(1);
    row->addWidget(timeCell, 1);

    m_volumeBox = new QWidget;
    m_volumeBox->setObjectName(QStringLiteral("boxVolume"));
    m_volumeBox->setCursor(Qt::PointingHandCursor);
    auto *volumeLayout = new QHBoxLayout(m_volumeBox);
    volumeLayout->setContentsMargins(0, 0, 0, 0);
    volumeLayout->setSpacing(2);
    m_volumeButton = new QLabel;
    m_volumeButton->setObjectName(QStringLiteral("btnVolume"));
    m_volumeButton->setPixmap(AssetCatalogue::player_ico_sound.pixmap());
    // A click on the loudspeaker mutes or unmutes; it is the loudspeaker's alone and opens no
    // pop-up of the box around it.
    connect(ClickRule::on(m_volumeButton), &ClickRule::clicked, this, &PlayerWindowLayout::changeMuted);
    auto *gauge = new QWidget;
    gauge->setFixedSize(kGaugeWidth, m_roles.controlRowHeight);
    auto *scale = new ImageFillBox(AssetCatalogue::player_ico_sound_v, gauge);
    scale->setGeometry(0, 15, kGaugeWidth, 10);
    // Lies over the scale and carries the control background, so the part of the gauge it covers
    // looks empty. The volume binding sets how much that is.
    m_volumeCover = new ImageFillBox(AssetCatalogue::player_control_bg, gauge);
    m_volumeCover->setObjectName(QStringLiteral("volumeCover"));
    volumeLayout->addWidget(m_volumeButton);
    volumeLayout->addWidget(gauge);
    // A click elsewhere in the box opens the volume pop-up.
    connect(ClickRule::on(m_volumeBox), &ClickRule::clicked, this, &PlayerWindowLayout::showVolumePopup);
    auto *volumeCell = cell(m_roles.groupCellWidth, m_volumeBox, true);
    row->addWidget(volumeCell);

    m_lp = new VideoImageButton;
    m_lp->setObjectName(QStringLiteral("lp"));
    connect(m_lp, &VideoImageButton::clicked, this, &PlayerWindowLayout::loop);
    ToolTipHost::install(m_lp, ToolTipHost::textTip(0));
    row->addWidget(cell(m_roles.groupCellWidth, m_lp, true));

    m_df = new VideoImageButton;
    m_df->setObjectName(QStringLiteral("df"));
    ToolTipHost::install(m_df, ToolTipHost::textTip(0));
    m_fullBox = cell(m_roles.groupCellWidth, m_df, true);
    m_fullBox->setObjectName(QStringLiteral("fullBox"));
    // Both players are handed sound files alone (the room shares only MP3 files with them):
    // there is no picture to show full screen, so the full-screen cell stays hidden on every
    // platform.
    m_fullBox->setVisible(false);
    row->addWidget(m_fullBox);

    m_cl = new VideoImageButton;
    m_cl->setObjectName(QStringLiteral("cl"));
    m_cl->setPictures(AssetCatalogue::player_btn_close, AssetCatalogue::player_btn_close_hover);
    connect(m_cl, &VideoImageButton::clicked, this, &PlayerWindowLayout::closePlayer);
    ToolTipHost::install(m_cl, ToolTipHost::textTip(0));
    m_closeCell = cell(m_roles.groupCellWidth, m_cl, true, true);
    m_closeCell->setObjectName(QStringLiteral("closeCell"));
    row->addWidget(m_closeCell);
    stripLayout->addWidget(controlRow);
}

// ------------------------------------------------------------------ bindings

void PlayerWindowLayout::bind()
{
    // Each rule below reads its properties afresh from the model, so it does not matter which of
    // them changed or in what order. They run with the current values when set up, hence the
    // widgets must exist already.
    const PlayerRoles &r = m_roles;
    ViewBinding::onModel(this, props({r.width, r.height, r.controlHeight}), [this] { layoutMedia(); });
    ViewBinding::onModel(this, props({r.bufferRectWidth}), [this] {
        // Only the width follows the model; layoutMedia() sets the position. A negative width,
        // possible when the container is narrower than 10, is held at 0.
        m_bufferBar->resize(std::max(0, int(number(m_roles.bufferRectWidth))), kTrackHeight);
    });
    ViewBinding::onModel(this, props({r.playing}), [this] {
        const bool playing = flag(m_roles.playing);
        const AssetImage &rest = playing ? AssetCatalogue::player_btn_pause : AssetCatalogue::player_btn_play;
        const AssetImage &over = playing ? AssetCatalogue::player_btn_pause_hover : AssetCatalogue::player_btn_play_hover;
        // A player without hover pictures on its toggles is given the resting picture for both
        // states.
        m_pp->setPictures(rest, m_roles.hoverOnToggles ? over : rest);
    });
    ViewBinding::onModel(this, props({r.currentTime}), [this] {
        m_currentTime->setText(TimeTool::getTimeBySecond2(int(number(m_roles.currentTime))));
    });
    ViewBinding::onModel(this, props({r.totalTime}), [this] {
        m_totalTime->setText(TimeTool::getTimeBySecond2(int(number(m_roles.totalTime))));
    });
    ViewBinding::onModel(this, props({"userParameter", r.bytesTotal, r.bytesLoaded, r.bytesPlayed}), [this] {
        // The byte counts are a diagnostic line: they show only with the tiled control row and
        // while the user parameter is "buffer".
        const bool shown = m_roles.tiledControlRow && m_model->userParameter() == QLatin1String("buffer");
        m_bytes->setVisible(shown);
        // Fifteen digits keep large counts readable: the default of six would turn 12345678 into
        // 1.23457e+07.
        m_bytes->setText(QStringLiteral("total:%1 loaded:%2 played:%3")
                             .arg(QString::number(number(m_roles.bytesTotal), 'g', 15),
                                  QString::number(number(m_roles.bytesLoaded), 'g', 15),
                                  QString::number(number(m_roles.bytesPlayed), 'g', 15)));
    });
    ViewBinding::onLang(this, [this] {
        m_buffering->setText(Lang::getInstance()->getString(QStringLiteral("Public_BufferingWait")));
        m_cl->setToolTip(Lang::getInstance()->getString(QStringLiteral("Public_ClosePlayer")));
    });
    ViewBinding::onModel(this, props({r.muted, r.volume}), [this] {
        // The clamp keeps the cover between 0 and the gauge's width, whatever the model holds.
        const double volume = std::clamp(number(m_roles.volume), 0.0, 1.0);
        const int covered = flag(m_roles.muted) ? kGaugeWidth : int(kGaugeWidth - volume * kGaugeWidth);
        // The cover grows from the right. At volume 0.75 it is 8 - 6 = 2 wide and starts at 6,
        // leaving 6 of the scale visible; when muted it is 8 wide from 0 and hides the scale,
        // while the volume itself stays in the model.
        m_volumeCover->setGeometry(kGaugeWidth - covered, 0, covered, m_roles.controlRowHeight);
    });
    // Bound both to the loop flag and to the language, because the tip's text depends on both.
    const auto loopRule = [this] {
        const bool on = flag(m_roles.loop);
        const AssetImage &rest = on ? AssetCatalogue::player_btn_loop : AssetCatalogue::player_btn_noloop;
        const AssetImage &over = on ? AssetCatalogue::player_btn_loop_hover : AssetCatalogue::player_btn_noloop_hover;
        m_lp->setPictures(rest, m_roles.hoverOnToggles ? over : rest);
        m_lp->setToolTip(Lang::getInstance()->getString(on ? QStringLiteral("Public_CloseLoop") : QStringLiteral("Public_OpenLoop")));
    };
    ViewBinding::onModel(this, props({r.loop}), loopRule);
    ViewBinding::onLang(this, loopRule);
    ViewBinding::onLang(this, [this] { followFullScreenPicture(); });
    if (r.closeOnlyForManagers) {
        // Rights and identities change on the same records too, not only with the references.
        const auto closeRule = [this] {
            // The cell shows for a user with the management right and for the one whose id is that
            // of the current microphone user. With no current user it is hidden.
            const auto self = m_model->currentUser();
            const auto mic = m_model->currentMicUser();
            m_closeCell->setVisible(self && (ManagementRight::holds(self) || (mic && mic->id() == self->id())));
        };
        ViewBinding::onUser(this, ManagementRight::fields() << QStringLiteral("id"), closeRule);
        // The record is fetched through a function, so that the watch can move on when another
        // user takes the microphone.
        ViewBinding::onRecord(this, QStringLiteral("currentMicUser"),
                              [this] { return static_cast<platform::binding::ObservableObject *>(m_model->currentMicUser().get()); },
                              {QStringLiteral("id")}, closeRule);
    }
}

bool PlayerWindowLayout::fullWidth() const
{
    // A widget may have no screen to report, so the primary one stands in; with neither, the
    // answer is false. Only the width is compared, not the height.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen && m_playerBox->width() == screen->geometry().width();
}

void PlayerWindowLayout::layoutMedia()
{
    // The player box is sized first because the strip, the loading animation and the full-width
    // test all measure it, and the container before displaySize() reads it. For 400 by 300 with
    // controls of 60, the media area is 400 by 240, the track container 351 wide and the track
    // 344.
    const int width = int(number(m_roles.width));
    const int height = int(number(m_roles.height));
    const int controlHeight = int(number(m_roles.controlHeight));
    m_playerBox->resize(width, height);
    m_mediaContainer->setGeometry(0, 0, width, std::max(0, height - controlHeight));
    m_pictureSurface->setGeometry(m_mediaContainer->rect());
    if (MediaPlayback *player = media())
        player->setDisplaySize(displaySize());
    // Setting a fixed width resizes the widget at once, so the next line already reads the new
    // width.
    m_bufferContainer->setFixedWidth(std::max(0, width - 49));
    const int trackWidth = std::max(0, m_bufferContainer->width() - kTrackInset);
    m_track->setGeometry(kTrackInset, kTrackInset, trackWidth, kTrackHeight);
    m_bufferBar->move(kTrackInset, kTrackInset);
    m_seekBar->setGeometry(kTrackInset, kTrackInset, trackWidth, kTrackHeight);
    placeStrip();
    placeLoading();
    followFullScreenPicture();
}

QSize PlayerWindowLayout::displaySize() const
{
    // Widget sizes are in logical pixels: 400 by 240 at a ratio of 1.5 asks for pictures of 600 by
    // 360.
    return (QSizeF(m_mediaContainer->size()) * devicePixelRatioF()).toSize();
}

void PlayerWindowLayout::followFullScreenPicture()
{
    // Derived from the player box's width, so layoutMedia() calls this after resizing the box. A
    // language change runs it too, for the tip.
    const bool full = fullWidth();
    m_df->setPictures(full ? AssetCatalogue::player_btn_default : AssetCatalogue::player_btn_full,
                      m_roles.hoverOnToggles ? (full ? AssetCatalogue::player_btn_default_hover : AssetCatalogue::player_btn_full_hover)
                                             : (full ? AssetCatalogue::player_btn_default : AssetCatalogue::player_btn_full));
    m_df->setToolTip(Lang::getInstance()->getString(full ? QStringLiteral("Public_ExitFullScreen") : QStringLiteral("Public_OpenFullScreen")));
}

void PlayerWindowLayout::placeStrip()
{
    // The test uses the window's own height, the other case the player box's, and the two can
    // differ. With controls of 60 and a box of 300, the strip sits at 240, but a window 60 tall
    // puts it at 0, where it can be seen.
    const int controlHeight = int(number(m_roles.controlHeight));
    // A window exactly as tall as the strip shows the strip alone, at its top.
    const int y = height() == controlHeight ? 0 : m_playerBox->height() - controlHeight;
    m_strip->setGeometry(0, y, m_playerBox->width(), controlHeight);
}

void PlayerWindowLayout::placeLoading()
{
    // Centred in what is left above the controls, less one more seek row. A 40 by 40 animation in
    // a 400 by 300 box with controls of 60 lands at 180, (300 - 60 - 30 - 40) / 2 = 85.
    const int controlHeight = int(number(m_roles.controlHeight));
    m_loading->move((m_playerBox->width() - m_loading->width()) / 2,
                    (m_playerBox->height() - controlHeight - kSeekRowHeight - m_loading->height()) / 2);
}

void PlayerWindowLayout::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The strip's place depends on the window's height, which can change without any of the size
    // properties that run layoutMedia().
    placeStrip();
}

// ------------------------------------------------------------------ controls

void PlayerWindowLayout::play()
{
    MediaPlayback *player = media();
    if (!player || !player->canPlay())
        return;
    // Read once, so that the operation sent and the action taken here agree even if the engine's
    // reports change the flag in between.
    const bool playing = flag(m_roles.playing);
    lead(playing ? QStringLiteral("pausePlayer") : QStringLiteral("playPlayer"), player->currentTime());
    // Without a position this is a plain play or pause with no seek, and it also drops a parked
    // follow, which the user's own click has overtaken.
    followPlaying(!playing);
}

void PlayerWindowLayout::lead(const QString &code, double position)
{
    // The on-demand player never gets past this test, so callers need not ask which player they
    // serve.
    if (!m_roles.isShared() || !m_model->cbSynchOperate())
        return;
    platform::Value operation = platform::Value::object();
    if (std::isfinite(position))
        operation.set(QString::fromLatin1(kPlayTimeField), position);
    const auto self = m_model->currentUser();
    m_model->dispatcherSynchOperateEvent(self ? self->id() : QString(), code, operation);
}

void PlayerWindowLayout::followPlaying(bool playing, double position)
{
    MediaPlayback *player = media();
    if (!player)
        return;
    // Media that cannot play yet parks the operation with the time it came. A later one replaces
    // it, so the leader's last word counts. With neither an element nor a shared file, nothing is
    // parked, since no element is expected.
    if (!player->canPlay()) {
        // Before any element, only while the room has a file: the element to come opens it.
        const bool beforeAnyElement = !player->mediaElement().has_value();
        if (!beforeAnyElement || m_model->currentShareFile())
            m_pendingFollow = PendingFollow{playing, position, platform::device::Clock::instance().monotonicMs(), beforeAnyElement};
        return;
    }
    // Dropped before the engine is touched: a capability signal sent from within seek() or play()
    // would otherwise carry out the same follow again. The tolerance works so: at 12.3 with the
    // leader at 12.0 the sound runs on, at 14.0 it seeks.
    m_pendingFollow.reset();
    // A place a little off is the trip's delay, not a seek of the leader's: going there would
    // only break the sound.
    if (std::isfinite(position) && player->canSeek() && std::abs(player->currentTime() - position) > kFollowTolerance)
        player->seek(position);
    if (playing)
        player->play();
    else
        player->pause();
}

void PlayerWindowLayout::followPending()
{
    MediaPlayback *player = media();
    if (!m_pendingFollow || !player || !player->canPlay())
        return;
    // A copy, because followPlaying() resets the member while its values are still in use.
    const PendingFollow pending = *m_pendingFollow;
    const double waited = (platform::device::Clock::instance().monotonicMs() - pending.sinceMs) / 1000.0;
    // While parked, a playing leader moved on: a place of 30 that waited 2500 ms becomes 32.5. A
    // paused leader stays at 30, and an operation without a place stays without one.
    followPlaying(pending.playing, pending.playing && std::isfinite(pending.position) ? pending.position + waited : pending.position);
}

void PlayerWindowLayout::tellPlace()
{
    // Without a shared file, or before its element can play, there is no place worth telling.
    // Whether this client leads at all is left to lead().
    MediaPlayback *player = media();
    if (!m_roles.isShared() || !m_model->currentShareFile() || !player || !player->mediaElement() || !player->canPlay())
        return;
    lead(flag(m_roles.playing) ? QStringLiteral("playPlayer") : QStringLiteral("pausePlayer"), player->currentTime());
}

void PlayerWindowLayout::followSeek(double position)
{
    MediaPlayback *player = media();
    // Unlike a play or pause, a seek that comes while the media cannot seek is dropped, not
    // parked.
    if (player && player->canSeek() && std::isfinite(position))
        player->seek(position);
}

void PlayerWindowLayout::loop()
{
    set(m_roles.loop, !flag(m_roles.loop));
    // The model is changed first and the engine gets the value read back from it. With no engine
    // the choice stays in the model until attachEngine() applies it. The room is not told, since
    // looping is each user's own.
    if (MediaPlayback *player = media())
        player->setLoop(flag(m_roles.loop));
}

void PlayerWindowLayout::changeMuted()
{
    set(m_roles.muted, !flag(m_roles.muted));
    // Works as loop() does: the model keeps the choice for an engine attached later, and the
    // volume cover follows from the binding.
    if (MediaPlayback *player = media())
        player->setMuted(flag(m_roles.muted));
}

void PlayerWindowLayout::backSeek()
{
    MediaPlayback *player = media();
    if (!player || !player->canSeek())
        return;
    // Steps from the model's time, the one the user sees, and stops at the start: 4 less a step of
    // 10 gives 0.
    const double target = number(m_roles.currentTime) - number(m_roles.perSeekTime);
    seekTo(target > 0 ? target : 0);
}

void PlayerWindowLayout::frontSeek()
{
    MediaPlayback *player = media();
    if (!player || !player->canSeek())
        return;
    // Stops at the end: with a total of 100, a step of 10 from 95 goes to 100.
    const double target = number(m_roles.currentTime) + number(m_roles.perSeekTime);
    const double total = number(m_roles.totalTime);
    seekTo(target > total ? total : target);
}

void PlayerWindowLayout::seekTo(double seconds)
{
    // Uses the engine without a test, so callers must have checked that there is one and that it
    // can seek, as both step methods do.
    media()->seek(seconds);
    lead(QStringLiteral("seekPlayer"), seconds);
}

QString PlayerWindowLayout::myDataTipFormatter(double seconds) const
{
    return TimeTool::getMinuteTimeBySecond(int(seconds));
}

void PlayerWindowLayout::showVolumePopup()
{
    UIVolumeVSlider::showAt(m_roles, m_volumeButton, this);
}

void PlayerWindowLayout::closePlayer()
{
    // The shared player only clears the file in the model and announces it; the engine is not
    // touched in this branch.
    if (m_roles.isShared()) {
        resetSizeVideo();
        m_model->setCurrentShareFile(nullptr);
        platform::events::EventDispatcher::instance().dispatchEvent(
            std::make_shared<ShareFileEvent>(ShareFileEvent::SHARE_FILE_REMOVE_CURRENT_EVENT));
        return;
    }
    // On demand, full screen ends before the sizes are worked out again. The progress rule is
    // detached before the engine is paused and emptied, so the reports this causes come after the
    // detach. The item is cleared last, and no event goes out to the room.
    FullScreenUtil::exitFullScreen();
    resetSizeVideo();
    // Closing the item ends its sound too: a closed window playing on unseen is a fault.
    if (m_progress)
        m_progress->detach();
    if (MediaPlayback *player = media()) {
        player->pause();
        player->setMediaElement(std::nullopt);
    }
    m_model->setCurrentDibbling(nullptr);
}

void PlayerWindowLayout::resetSizeVideo()
{
    // The container width must be in the model before resetBufferRectWidth(), which computes the
    // loaded part from it.
    layoutMedia();
    set(m_roles.bufferContainerWidth, number(m_roles.width) - number(m_roles.reduceWidth));
    resetBufferRectWidth();
}

void PlayerWindowLayout::resetBufferRectWidth()
{
    // With a container width of 350 and 25 of 100 bytes loaded, the bar gets (350 - 10) * 0.25 =
    // 85, and the binding resizes it. While either count is 0 the old width stays, which also
    // rules out a division by zero.
    const double loaded = number(m_roles.bytesLoaded);
    const double total = number(m_roles.bytesTotal);
    if (loaded > 0 && total > 0)
        set(m_roles.bufferRectWidth, (number(m_roles.bufferContainerWidth) - 10) * (loaded / total));
}

void PlayerWindowLayout::setLoadingVisible(bool visible)
{
    // The animation and the notice switch together, and the movie is stopped while hidden so that
    // it does not keep decoding frames unseen.
    m_loading->setVisible(visible);
    m_buffering->setVisible(visible);
    if (visible)
        m_loadingMovie->start();
    else
        m_loadingMovie->stop();
}

void PlayerWindowLayout::followStartBufferTime()
{
    // With an initial value of 5, the count of 5 does nothing, 4 shows the animation and pauses, 3
    // to 1 do nothing, and 0 hides it and plays. Pausing at a single value keeps the later ticks
    // from pausing again.
    const int countdown = int(number(m_roles.startBufferTime));
    MediaPlayback *player = media();
    if (countdown != 0) {
        if (countdown == int(number(m_roles.startInitBufferTime)) - 1) {
            setLoadingVisible(true);
            if (player && player->canPlay())
                player->pause();
        }
        return;
    }
    // Reached at 0, including the first run from the constructor, when there may be no engine yet;
    // hence the null test.
    setLoadingVisible(false);
    if (player && player->canPlay())
        player->play();
}
