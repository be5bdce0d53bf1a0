#include "video/VideoView.h"

#include "app/Lang.h"
#include "assets/EmbedUtil.h"
#include "common/PopUpManager.h"
#include "framework/RoomLogging.h"
#include "model/QvliveModelLocator.h"
#include "platform/binding/Binding.h"
#include "platform/device/Timer.h"
#include "platform/media/StreamPlayer.h"
#include "platform/media/VideoSurface.h"
#include "platform/net/NetConnection.h"
#include "platform/net/NetStream.h"
#include "skins/StyleClass.h"
#include "video/LevelMeter.h"
#include "video/PlayedStream.h"
#include "video/StreamName.h"
#include "viewkit/ToolTipHost.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QHBoxLayout>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>
#include <utility>


QString VideoView::s_zoomSize = QStringLiteral("1");
bool VideoView::s_tookFullScreen = false;
QPointer<VideoView> VideoView::s_winVideoView;

namespace {

QvliveModelLocator *viewModel()
{
    return QvliveModelLocator::getInstance();
}

bool isPresenter(const qvlive::UserPtr &user)
{
    return user && user->userType() == User::USER_TYPE_ISSERVER();
}

} // namespace

VideoView::VideoView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    buildChildren();
    bindModel();
    // Join the task tick (held weakly, so the list drops the view with it).
    viewModel()->taskArray()->append(this);
    // Creation complete comes from the event loop, once the host has set the view up: only
    // then is `autoPlay` what the host wants.
    QMetaObject::invokeMethod(this, [this] {
        if (m_autoPlay)
            playVideo(false);
    }, Qt::QueuedConnection);
}

VideoView::~VideoView()
{
    if (s_winVideoView == this)
        s_winVideoView = nullptr;
    m_startDelay.reset();
    closeStream();
}

void VideoView::buildChildren()
{
    auto *bgBox = new QWidget(this);
    bgBox->setObjectName(QStringLiteral("bgBox"));
    bgBox->setAttribute(Qt::WA_StyledBackground);
    StyleClass::set(bgBox, QStringLiteral("bgGradient coteBox"));
    auto *bgLayout = new QHBoxLayout(bgBox);
    bgLayout->setContentsMargins(0, 0, 0, 0);
    m_bgVideo = new QLabel(bgBox);
    m_bgVideo->setScaledContents(true);
    bgLayout->addWidget(m_bgVideo, 0, Qt::AlignCenter);

    m_videoUI = new QWidget(this);

    // Over the picture, beneath the name and the level: the veil of a frozen picture.
    m_frozenMark = new QLabel(this);
    m_frozenMark->setObjectName(QStringLiteral("frozenMark"));
    m_frozenMark->setTextFormat(Qt::PlainText);
    m_frozenMark->setAlignment(Qt::AlignCenter);
    m_frozenMark->setWordWrap(true);
    m_frozenMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    StyleClass::set(m_frozenMark, QStringLiteral("frozenPicture"));
    m_frozenMark->hide();

    // The overlay lets presses through to the player (a plain widget passes on what it does not
    // take) but not past its own children: the name keeps its hand cursor and its tip.
    m_menuBox = new QWidget(this);
    auto *menu = new QVBoxLayout(m_menuBox);
    menu->setContentsMargins(0, 0, 0, 0);
    menu->setSpacing(0);
    m_btnBox = new QWidget(m_menuBox);
    auto *buttons = new QHBoxLayout(m_btnBox);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(4);
    buttons->addStretch(1);
    m_soundBox = new QWidget(m_btnBox);
    m_soundBox->setFixedSize(50, 16);
    m_soundBox->hide();
    auto *soundLayout = new QHBoxLayout(m_soundBox);
    soundLayout->setContentsMargins(0, 0, 0, 0);
    m_micBackBox = new LevelMeter(QSize(46, 8), m_soundBox);
    soundLayout->addWidget(m_micBackBox, 0, Qt::AlignCenter);
    buttons->addWidget(m_soundBox);
    menu->addWidget(m_btnBox);
    menu->addStretch(1);
    m_nameBox = new QWidget(m_menuBox);
    m_nameBox->setFixedHeight(22);
    m_nameBox->hide();
    auto *nameLayout = new QHBoxLayout(m_nameBox);
    nameLayout->setContentsMargins(0, 0, 4, 0);
    m_lblName = new QLabel(m_nameBox);
    m_lblName->setTextFormat(Qt::PlainText);
    StyleClass::set(m_lblName, QStringLiteral("zoomName"));
    m_lblName->setCursor(Qt::PointingHandCursor);
    ToolTipHost::install(m_lblName, ToolTipHost::textTip(0));
    nameLayout->addStretch(1);
    nameLayout->addWidget(m_lblName);
    menu->addWidget(m_nameBox);

    m_loadingSWF = new QLabel(this);
    StyleClass::set(m_loadingSWF, QStringLiteral("loadingText"));
    m_loadingSWF->hide();
}

void VideoView::bindModel()
{
    auto *m = viewModel();
    // The level bar and the name follow the model's signed-in user and own level.
    platform::binding::bind(m, QStringLiteral("localMicActivityLevel"), this, std::function<void()>([this] { refreshOverlay(); }));
    platform::binding::bind(m, QStringLiteral("currentUser"), this, std::function<void()>([this] { refreshOverlay(); }));
    // The sound menu changes the room's volume while streams play: a stream whose sound is on
    // follows at once, a muted one stays silent.
    connect(m, &QvliveModelLocator::propertyChange, this, [this](const platform::binding::PropertyChangeEvent &event) {
        if (event.property == QLatin1String("soundVolume"))
            applyRoomVolume();
    });
    if (Lang *lang = Lang::getInstance())
        connect(lang, &Lang::langChange, this, [this] { refreshOverlay(); });
    connect(&m_micLevel, &StreamMicLevel::levelChanged, this, [this] {
        refreshOverlay();
        emit micActivityLevelChanged();
    });
    refreshOverlay();
}

void VideoView::refreshOverlay()
{
    const QSize size = this->size();
    const bool large = size.width() > 250 && size.height() > 230;
    m_bgVideo->setFixedSize(large ? QSize(200, 200) : QSize(80, 80));
    const bool bigPicture = size.width() > 200 && size.height() > 200;
    m_bgVideo->setPixmap((bigPicture ? EmbedUtil::maxVideoBgImage : EmbedUtil::minVideoBgImage).pixmap());
    // Left empty, the overlay would be painted again over every picture for nothing.
    m_menuBox->setVisible(m_user != nullptr && (m_hasOpearButton || !m_nameBox->isHidden()));
    m_btnBox->setVisible(m_hasOpearButton);
    m_micBackBox->showLevelOf(*this);
    m_lblName->setText(m_user ? m_user->name() : QString());
    m_lblName->setToolTip(m_lblName->text());
    if (Lang *lang = Lang::getInstance()) {
        m_loadingSWF->setText(lang->getStrings(QStringLiteral("Public_Loading")));
        m_frozenMark->setText(lang->getStrings(QStringLiteral("VideoView_PictureFrozen")));
    }
    m_loadingSWF->adjustSize();
    m_loadingSWF->move((width() - m_loadingSWF->width()) / 2, (height() - m_loadingSWF->height()) / 2);
}

void VideoView::setUser(const qvlive::UserPtr &user)
{
    m_user = user;
    // The name and the level follow the record: a renamed participant, a changed id.
    m_userWatch.follow(m_user.get());
    m_cameraWatch.follow(m_user.get());
    refreshOverlay();
}

void VideoView::setCurrentUser(const qvlive::UserPtr &user)
{
    m_currentUser = user;
    refreshOverlay();
}

void VideoView::setHasOpearButton(bool on)
{
    m_hasOpearButton = on;
    refreshOverlay();
}

QWidget *VideoView::levelBar() const
{
    return m_micBackBox->bar();
}

bool VideoView::isOwnView() const
{
    return m_user && m_currentUser && m_currentUser->id() == m_user->id();
}

bool VideoView::userSendsPicture() const
{
    return m_user && m_user->limitVideoFlag() != 1 && m_user->publishVideoFlag() != 1;
}

bool VideoView::roomTakesPicture() const
{
    auto *m = viewModel();
    const auto room = m->currentRoom();
    return !(m->cbBandwidthMode()
             || (m->currentShareScreenUser() && room && room->ssVideoFlag() == 0)
             || ((m->currentServerHandwrite() || m->currentMicHandwrite()) && room && room->hwVideoFlag() == 0)
             || m->limitRoomVideoFlag() == QLatin1String("true"));
}

bool VideoView::startPending() const
{
    return m_startDelay && m_startDelay->isActive();
}

void VideoView::ensureSurface()
{
    if (!m_surface) {
        m_surface = new platform::media::VideoSurface(m_videoUI);
        m_surface->resize(320, 240);
        connect(m_surface, &platform::media::VideoSurface::opaqueChanged, this, &VideoView::followSurfaceCover);
    }
    m_surface->setVisible(true);
    followSurfaceCover();
    setVideoSize();
    m_surface->setSmoothing(true);
    m_surface->setDeblocking(3);
}

void VideoView::dropSurface()
{
    setFrozen(false);
    if (!m_surface)
        return;
    m_surface->detach();
    m_surface->clear();
    delete m_surface;
    m_surface = nullptr;
    followSurfaceCover();
}

void VideoView::playVideo(bool first)
{
    ++m_playCount;
    m_firstFlag = first;
    stopVideo();
    if (!m_user) {
        m_loadingSWF->hide();
        return;
    }
    auto *m = viewModel();
    const auto room = m->currentRoom();
    const auto self = m->currentUser();
    const bool cell = m_videoType == QLatin1String("video") || m_videoType == QLatin1String("videos");
    if (cell && room && room->monitoringFlag() != 0 && !isPresenter(self) && !isPresenter(m_user))
        return;
    const double mode = room ? room->roomMode() : 0;
    if ((m_videoType == QLatin1String("video") && mode != QvliveModelLocator::ROOM_MODE_1())
        || (m_videoType == QLatin1String("videos") && mode != QvliveModelLocator::ROOM_MODE_2()))
        return;
    m_roomTakesPicture = roomTakesPicture();
    m_roomShowsPicture = m_roomTakesPicture && userSendsPicture();
    const bool picture = showVideo();
    m_started = true;
    qCDebug(lcRoomVideo).noquote() << m_videoType << "view starts" << m_user->account() << "client" << m_user->clientID()
                                   << "camera" << m_user->publishVideoFlag() << "picture" << picture << "own" << isOwnView();

    if (isOwnView()) {
        showOwnCamera();
        return;
    }
    m_wantsStream = true;
    if (!m_netConnection || !m_netConnection->isConnected())
        return;
    auto *stream = new platform::net::NetStream(m_netConnection.get(), this);
    m_inStream = stream;
    m_micLevel.watch(stream);
    m_player = PlayedStream::wire(
        stream, this, [this](const platform::Value &info) { netStatusHandler(info); },
        [this](const platform::Value &info) { onMetaDataHandler(info); });
    // A stream whose pictures cannot be decoded shows the no-video picture and keeps playing sound.
    connect(m_player.get(), &platform::media::StreamPlayer::videoFailedChanged, this, &VideoView::showNoVideo);
    if (picture) {
        ensureSurface();
        m_surface->attachStream(m_player.get());
    } else {
        showNoVideo();
    }
    stream->setBufferTime(0);
    m_player->setBufferTime(0);
    if (m_firstFlag) {
        m_loadingSWF->show();
        m_loadingSWF->raise();
    }
    m_showTipInsufficientBW = 0;
    const QString servers = room ? room->rtmptVideo() : QString();
    const int delay = servers.contains(QLatin1Char(',')) ? 3000 : 1000;
    // One pending start per view: a new start or a stop replaces or cancels it.
    m_startDelay = std::make_unique<platform::device::Timer>(delay, true);
    connect(m_startDelay.get(), &platform::device::Timer::timeout, this, [this] { p(); });
    m_startDelay->start();
}

void VideoView::showOwnCamera()
{
    if (!showVideo()) {
        dropSurface();
        return;
    }
    auto *m = viewModel();
    ensureSurface();
    if (!m->currentCam())
        m->getCamera(m->camIndex());
    m_surface->attachCamera(m->currentCam());
}

// Her stream keeps playing and keeps taking pictures while her camera is off (she sends none
// then): when it comes back, its first key frame reaches this player at once, without a
// restart, a start delay or a request to the server that could come after it.
void VideoView::followCameraFlags()
{
    const bool shows = m_roomTakesPicture && userSendsPicture();
    qCDebug(lcRoomVideo).noquote() << m_videoType << "view of" << (m_user ? m_user->account() : QString()) << "camera"
                                   << (m_user ? m_user->publishVideoFlag() : -1.0) << "shows" << shows << "was"
                                   << m_roomShowsPicture << "started" << m_started << "player" << bool(m_player);
    if (shows == m_roomShowsPicture)
        return;
    m_roomShowsPicture = shows;
    if (!m_started)
        return;     // the next start asks again
    if (isOwnView()) {
        showOwnCamera();
        return;
    }
    if (!m_player)
        return;
    if (showVideo()) {
        ensureSurface();
        m_surface->attachStream(m_player.get());
        if (lcRoomVideo().isDebugEnabled()) {
            auto once = std::make_shared<QMetaObject::Connection>();
            *once = connect(m_surface, &platform::media::VideoSurface::pictureShown, this,
                            [this, once, account = m_user ? m_user->account() : QString()] {
                                qCDebug(lcRoomVideo).noquote() << m_videoType << "view shows the first picture of" << account
                                                               << "after her camera came back";
                                disconnect(*once);
                            });
        }
    } else if (m_surface) {
        m_surface->detach();
        showNoVideo();
    }
}

void VideoView::p()
{
    if (!m_inStream || !m_user || !m_netConnection)
        return;
    if (!m_netConnection->isConnected()) {
        // The play connection is shared by every player: drop only this view's stream.
        closeStream();
        return;
    }
    auto *m = viewModel();
    const auto self = m->currentUser();
    if (!(self && self->id() == m_user->id()) && m_showAudio) {
        setSoundValue(m->soundVolume());
    } else {
        m_inStream->receiveAudio(false);
        m_player->receiveAudio(false);
        setSoundValue(0);
    }
    qCDebug(lcRoomVideo).noquote() << m_videoType << "view plays" << StreamName::of(m->webName(), m_user->id(), m_user->videoID());
    m_inStream->play(StreamName::of(m->webName(), m_user->id(), m_user->videoID()));
    // Her own camera switch does not count here: see followCameraFlags.
    const bool picture = m_showVideo && m_roomTakesPicture;
    m_inStream->receiveVideo(picture);
    m_player->receiveVideo(picture);
    if (!picture)
        m_inStream->receiveVideoFps(0);
}

void VideoView::setNetConnection(const qvlive::NetConnectionPtr &connection)
{
    if (connection == m_netConnection)
        return;
    disconnect(m_connectionWatch);
    m_netConnection = connection;
    if (connection)
        m_connectionWatch = connect(connection.get(), &platform::net::NetConnection::netStatus, this,
                                    &VideoView::onConnectionStatus);
}

void VideoView::onConnectionStatus(const platform::Value &info)
{
    const QString code = info.get(QStringLiteral("code")).toString();
    if (code == QLatin1String("NetConnection.Connect.Closed") || code == QLatin1String("NetConnection.Connect.Failed")) {
        // A participant's picture stops with the connection but stays on show: it says so.
        // Pictures of the dead stream still on their way are no longer shown, so the next one
        // comes from the stream played again. The own camera's picture is local and goes on.
        if (!isOwnView() && m_surface && !m_surface->isHidden() && !m_surface->picture().isNull()) {
            m_surface->detach();
            setFrozen(true);
        }
        return;
    }
    // The play connection object outlives its reconnections, so its success is the only sign
    // that streams can start again; a stream already under way is left alone.
    if (code != QLatin1String("NetConnection.Connect.Success"))
        return;
    if (!m_wantsStream || startPending() || (m_inStream && m_inStream->isPlaying()))
        return;
    playVideo(false);
}

void VideoView::netStatusHandler(const platform::Value &info)
{
    if (info.isNullish())
        return;
    const QString code = info.get(QStringLiteral("code")).toString();
    if (code == QLatin1String("NetStream.Play.InsufficientBW")) {
        ++m_showTipInsufficientBW;
        if (m_showTipInsufficientBW >= 9 && !viewModel()->insufficientBWTipFlag()) {
            viewModel()->setInsufficientBWTipFlag(true);
            m_showTipInsufficientBW = 0;
        }
    } else if (code == QLatin1String("NetStream.InvalidArg")) {
        playVideo(false);
    } else if (code == QLatin1String("NetStream.Play.Start")) {
        m_loadingSWF->hide();
    } else if (code == QLatin1String("NetStream.Play.PublishNotify")) {
        m_loadingSWF->hide();
        if (viewModel()->rtmptVideoType() == QLatin1String("1"))
            playVideo(false);
    }
}

void VideoView::onMetaDataHandler(const platform::Value &info)
{
    m_micLevel.report(info);
}

void VideoView::closeStream()
{
    if (m_surface)
        m_surface->detach();
    if (m_inStream) {
        m_inStream->disconnect(this);
        m_inStream->close();
        m_inStream->deleteLater();
        m_inStream = nullptr;
        m_micLevel.watch(nullptr);
    }
    m_player.reset();
}

void VideoView::stopVideo()
{
    m_wantsStream = false;
    m_started = false;
    m_startDelay.reset();
    if (m_inStream)
        closeStream();
    if (m_surface && (!m_user || m_firstFlag)) {
        dropSurface();
    } else if (m_surface) {
        m_surface->detach();    // a restart keeps the last picture until the new stream comes
    }
    m_loadingSWF->hide();
}

// The last picture goes with the surface: once the view shows none, a later start (a camera
// that comes back) shows the background until its stream's first picture, never one from
// before the pause.
void VideoView::setFrozen(bool frozen)
{
    disconnect(m_thaw);
    m_frozenMark->setGeometry(rect());
    m_frozenMark->setVisible(frozen);
    // The next picture of the stream, once it plays again, is live.
    if (frozen)
        m_thaw = connect(m_surface, &platform::media::VideoSurface::pictureShown, this, [this] { setFrozen(false); });
}

void VideoView::showNoVideo()
{
    setFrozen(false);
    if (m_surface) {
        m_surface->hide();
        m_surface->clear();
    }
    followSurfaceCover();
}

// A shown picture covers the whole video area (the surface fills it): the background beneath
// is then not painted again under every picture. Only a direct child that is opaque itself
// hides its lower siblings from painting, so the area takes the surface's opacity.
void VideoView::followSurfaceCover()
{
    m_videoUI->setAttribute(Qt::WA_OpaquePaintEvent, m_surface && !m_surface->isHidden() && m_surface->isOpaque());
}

void VideoView::switchVideo(bool on)
{
    if (!m_inStream)
        return;
    if (m_surface) {
        if (on && m_roomShowsPicture) {
            m_surface->attachStream(m_player.get());
        } else if (!on) {
            m_surface->detach();
            m_surface->clear();     // switched on again, it shows the new pictures only
        }
    }
    m_inStream->receiveVideo(on);
    m_player->receiveVideo(on);
    if (on) {
        if (!m_showVideo || !m_roomTakesPicture) {
            m_showVideo = true;
            playVideo(false);
        } else {
            m_inStream->receiveVideoFps(1);
        }
    } else {
        m_showVideo = false;
        m_inStream->receiveVideoFps(0);
    }
}

void VideoView::setSoundValue(double volume)
{
    if (!m_inStream || !m_player)
        return;
    m_inStream->setVolume(volume);
    m_player->setVolume(volume);
}

void VideoView::setShowAudio(bool on)
{
    if (on == m_showAudio)
        return;
    m_showAudio = on;
    if (!on || !m_inStream || !m_player || startPending() || !m_user)
        return;
    const auto self = viewModel()->currentUser();
    if (self && self->id() == m_user->id())
        return;
    m_inStream->receiveAudio(true);
    m_player->receiveAudio(true);
}

void VideoView::applyRoomVolume()
{
    if (!m_inStream || !m_user || startPending() || !m_showAudio)
        return;
    const auto self = viewModel()->currentUser();
    if (self && self->id() == m_user->id())
        return;
    setSoundValue(viewModel()->soundVolume());
}

void VideoView::setBufferTime(double seconds)
{
    m_bufferTime = seconds;
    if (!m_inStream)
        return;
    if (m_inStream->bufferTime() < seconds) {
        m_inStream->pause();
        m_player->pause();
        m_inStream->setBufferTime(seconds);
        m_player->setBufferTime(seconds);
        m_inStream->resume();
        m_player->resume();
    } else {
        m_inStream->setBufferTime(seconds);
        m_player->setBufferTime(seconds);
    }
}

void VideoView::setVideoSize()
{
    if (!m_surface)
        return;
    const int w = width();
    const int h = height();
    QSize area = w / 4.0 > h / 3.0 ? QSize(w, w * 3 / 4) : QSize(h * 4 / 3, h);
    m_videoUI->setGeometry((w - area.width()) / 2, (h - area.height()) / 2, area.width(), area.height());
    m_surface->setGeometry(0, 0, area.width(), area.height());
}

void VideoView::resizeEvent(QResizeEvent *)
{
    findChild<QWidget *>(QStringLiteral("bgBox"))->setGeometry(rect());
    m_menuBox->setGeometry(rect());
    m_frozenMark->setGeometry(rect());
    if (!m_surface)
        m_videoUI->setGeometry(rect());
    setVideoSize();
    refreshOverlay();
}

// ---- zoom pop-up ----

void VideoView::openZoomVideo(const QString &size, bool audio)
{
    if (size == QLatin1String("max") && viewModel()->cbBandwidthMode())
        return;
    if (!curVideoSprite)
        curVideoSprite = this;
    m_showAudio = audio;
    openZoomVideoView(size, curVideoSprite, nullptr);
    if (s_winVideoView) {
        s_winVideoView->hasMaxButton = false;
        s_winVideoView->hasSoundButton = false;
    }
}

void VideoView::openZoomVideoView(const QString &size, VideoView *source, QWidget *parent)
{
    QWidget *app = PopUpManager::application();
    if (!parent)
        parent = app;
    if (size == s_zoomSize || !source)
        return;
    VideoView *win = s_winVideoView;
    if (!win) {
        win = new VideoView;
        s_winVideoView = win;
        PopUpManager::addPopUp(win, parent, false);
        PopUpManager::centerPopUp(win);
    }
    win->m_nameBox->show();
    win->m_soundBox->show();
    win->refreshOverlay();
    QWidget *stage = parent ? parent->window() : nullptr;
    if (size == QLatin1String("1.5")) {
        win->hasMiddleButton = false;
        win->hasMaxButton = true;
        win->hasResetButton = true;
        win->hasSoundButton = true;
        win->resize(640, 480);
        if (parent)
            win->move((parent->width() - 640) / 2, (parent->height() - 480) / 2);
    } else if (size == QLatin1String("max")) {
        win->hasMiddleButton = false;
        win->hasMaxButton = false;
        win->hasResetButton = true;
        win->hasSoundButton = true;
        if (stage) {
            // A window already in full screen goes back to normal; the close gives back only
            // a full screen that the pop-up took.
            s_tookFullScreen = !stage->isFullScreen();
            if (s_tookFullScreen)
                stage->showFullScreen();
            else
                stage->showNormal();
            stage->removeEventFilter(win);
            stage->installEventFilter(win);
        }
        // The window changes its size later, when the window system has done it: the pop-up
        // takes the application's area now and again on each of its resizes while it is "max".
        if (app && app != stage) {
            app->removeEventFilter(win);
            app->installEventFilter(win);
        }
        const QSize screen = app ? app->size() : QSize(640, 480);
        win->setGeometry(0, 0, screen.width(), screen.height());
    }
    s_zoomSize = size;
    // Escape closes the pop-up wherever the keyboard is in the application's window, not only
    // while the pop-up holds the focus.
    qApp->removeEventFilter(win);
    qApp->installEventFilter(win);
    win->setUser(source->m_user);
    win->setCurrentUser(source->m_currentUser);
    win->setNetConnection(source->m_netConnection);
    win->peerID = source->peerID;
    win->videoToolTip = false;
    win->curVideoSprite = source;
    StyleClass::fill(win, QStringLiteral("zoomBox"));
    win->show();
    win->raise();
    win->setFocus();
    source->buttonEnable = false;
    source->stopVideo();
    win->playVideo(false);
    auto *m = viewModel();
    if (win->m_user && m->cbSynchOperate() && m->currentUser()) {
        platform::Value data = platform::Value::object();
        data.set(QStringLiteral("userID"), win->m_user->id());
        data.set(QStringLiteral("winSize"), size);
        m->dispatcherSynchOperateEvent(m->currentUser()->id(), QStringLiteral("openZoomVideos"), data);
    }
}

void VideoView::closeZoomVideoView(VideoView *)
{
    VideoView *win = s_winVideoView;
    // Every room-mode change calls this too: a pop-up closed already has nothing to give back.
    if (!win || win->isHidden())
        return;
    // Escape and the end of full screen close the pop-up: its player stops and the view it
    // showed plays again.
    QPointer<VideoView> source = win->curVideoSprite;
    win->curVideoSprite = nullptr;
    const bool tookFullScreen = std::exchange(s_tookFullScreen, false);
    if (QWidget *stage = win->window(); stage && stage != win) {
        stage->removeEventFilter(win);
        if (tookFullScreen && stage->isFullScreen())
            stage->showNormal();
    }
    if (QWidget *app = PopUpManager::application())
        app->removeEventFilter(win);
    qApp->removeEventFilter(win);
    win->stopVideo();
    win->setUser(nullptr);
    win->hide();
    PopUpManager::removePopUp(win);
    s_zoomSize = QStringLiteral("1");
    if (source && source != win) {
        source->buttonEnable = true;
        source->playVideo(false);
    }
}

void VideoView::destroyZoomForTesting()
{
    delete s_winVideoView.data();
    s_winVideoView = nullptr;
    s_zoomSize = QStringLiteral("1");
    s_tookFullScreen = false;
}

void VideoView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && s_winVideoView == this) {
        closeZoomVideoView(nullptr);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool VideoView::eventFilter(QObject *watched, QEvent *event)
{
    if (s_winVideoView == this) {
        if (event->type() == QEvent::Resize && watched == PopUpManager::application()
            && s_zoomSize == QLatin1String("max")) {
            const QWidget *app = PopUpManager::application();
            setGeometry(0, 0, app->width(), app->height());
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
            && watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == window()) {
            closeZoomVideoView(nullptr);
            return true;
        }
        if (event->type() == QEvent::WindowStateChange && watched->isWidgetType()
            && !static_cast<QWidget *>(watched)->isFullScreen() && s_zoomSize == QLatin1String("max")) {
            closeZoomVideoView(nullptr);
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Drag-to-move of a floating view (the zoom pop-up); it ends inside the application.
void VideoView::mousePressEvent(QMouseEvent *event)
{
    if (s_winVideoView != this || s_zoomSize != QLatin1String("1.5"))
        return QWidget::mousePressEvent(event);
    m_drag.press(event->position().toPoint());
}

void VideoView::mouseMoveEvent(QMouseEvent *event)
{
    m_drag.move(event->position().toPoint());
}

void VideoView::mouseReleaseEvent(QMouseEvent *)
{
    m_drag.release();
}
