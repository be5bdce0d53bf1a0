/*
 * Shows one participant's video enlarged in a floating window, of which show() and close() handle
 * a single current instance through s_win. A new participant, size, mode or bound model value ends
 * in refresh(), which recomputes the geometry, title, pictures and player settings from the stored
 * fields; starting and stopping the stream is left to setUserListener(). The window switches
 * between a large size and a small one in the bottom left corner, and remembers where the large
 * one stood. Closing clears the participant first and then tells the listeners, who are expected
 * to take the window off the screen.
 */
#include "video/UIVideoWin.h"

#include "app/LoaderSwf.h"
#include "assets/EmbedUtil.h"
#include "common/ClickRule.h"
#include "common/PopUpManager.h"
#include "common/VideoImageButton.h"
#include "common/WindowTitleBar.h"
#include "model/QvliveModelLocator.h"
#include "platform/binding/Binding.h"
#include "skins/StyleClass.h"
#include "video/VideoView.h"
#include "vo/User.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QStackedWidget>

namespace {

QvliveModelLocator *winModel()
{
    return QvliveModelLocator::getInstance();
}

constexpr int kTitleHeight = 38;

} // namespace

// The children must exist before the model is bound, because the bindings call refresh(), which
// uses them without null checks.
UIVideoWin::UIVideoWin(QWidget *parent) : QFrame(parent)
{
    StyleClass::set(this, QStringLiteral("borderBox"));
    buildChildren();
    bindModel();
    init();
}

UIVideoWin::~UIVideoWin() = default;

void UIVideoWin::buildChildren()
{
    auto *mainBox = new QWidget(this);
    mainBox->setObjectName(QStringLiteral("mainBox"));
    StyleClass::set(mainBox, QStringLiteral("wbcBox"));

    auto *titleBar = new WindowTitleBar(mainBox);
    StyleClass::set(titleBar, QStringLiteral("borderBox"));
    m_titleBar = titleBar;
    m_headBox = titleBar->headBox();
    m_ssLabel = titleBar->titleLabel();
    QWidget *strip = m_headBox->parentWidget();
    m_imgReset = new VideoImageButton(strip);
    m_imgReset->setFixedSize(30, 30);
    m_resetBox = m_imgReset;
    m_imgClose = new VideoImageButton(strip);
    m_imgClose->setFixedSize(30, 30);
    m_imgClose->setPictures(EmbedUtil::WIN_HEAD_CLOSE, EmbedUtil::WIN_HEAD_CLOSE_HOVER);
    m_closeBox = m_imgClose;
    titleBar->strip()->addWidget(m_imgReset);
    titleBar->strip()->addWidget(m_imgClose);

    m_videoArea = new QWidget(mainBox);
    m_videoStack = new QStackedWidget(m_videoArea);
    auto *videoPage = new QWidget;
    auto *videoRow = new QHBoxLayout(videoPage);
    videoRow->setContentsMargins(0, 0, 0, 0);
    videoRow->setSpacing(0);
    m_vvVideo = new VideoView(videoPage);
    m_vvVideo->videoToolTip = false;
    m_vvVideo->setAutoPlay(false);
    m_vvVideo->setHasOpearButton(false);
    videoRow->addWidget(m_vvVideo, 0, Qt::AlignLeft | Qt::AlignTop);
    m_videoStack->addWidget(videoPage);
    m_bgBox = new QWidget;
    auto *bgRow = new QHBoxLayout(m_bgBox);
    bgRow->setContentsMargins(0, 0, 0, 0);
    bgRow->setSpacing(0);
    m_bgImage = new QLabel(m_bgBox);
    m_bgImage->setScaledContents(true);
    bgRow->addWidget(m_bgImage, 0, Qt::AlignCenter);
    m_videoStack->addWidget(m_bgBox);
    // Created after the stack, so it lies above both pages and receives the double-click wherever
    // the video or the background image is pressed.
    m_boxUser = new QWidget(m_videoArea);
    connect(ClickRule::on(m_boxUser), &ClickRule::doubleClicked, this, [] { UIVideoWin::close(); });

    connect(m_imgReset, &VideoImageButton::clicked, this, [this] { resetWin(m_winMode != 0 ? 0 : 1); });
    connect(m_imgClose, &VideoImageButton::clicked, this, [] { UIVideoWin::close(); });
    PopUpManager::closeOnEscape(this, [] { UIVideoWin::close(); });
}

void UIVideoWin::bindModel()
{
    auto *m = winModel();
    for (const char *name : {"currentUser", "videoNetConnection", "resSwf", "roomHeight"})
        platform::binding::bind(m, QString::fromLatin1(name), this, std::function<void()>([this] { refresh(); }));
    // The title shadow colour is a static value announced by the static dispatcher, so binding to
    // the model instance as above would not cover it.
    platform::binding::bind(QvliveModelLocator::staticEventDispatcher(), QStringLiteral("HEAD_FILTERS_COLOR"), this,
                            [this](const QVariant &) { refresh(); });
}

void UIVideoWin::init()
{
    // Called directly because setUser() returns early when the participant is unchanged, as it
    // would be for null here.
    setUserListener(m_user);
}

void UIVideoWin::refresh()
{
    auto *m = winModel();
    const int w = m_winWidth;
    const int h = m_winHeight;
    // The size has to be set first: contentsRect() below is derived from it.
    setFixedSize(w, h);
    if (QWidget *mainBox = findChild<QWidget *>(QStringLiteral("mainBox"))) {
        // Inside the window's own border.
        const QRect inside = contentsRect();
        mainBox->setGeometry(inside);
        m_titleBar->setGeometry(0, 0, inside.width(), kTitleHeight);
        m_videoArea->setGeometry(0, kTitleHeight, inside.width(), std::max(0, inside.height() - kTitleHeight));
        m_videoStack->setGeometry(m_videoArea->rect());
        m_boxUser->setGeometry(m_videoArea->rect());
    }
    // The two 30-pixel buttons share the title strip, so the title part gets the width less 75:
    // 725 in an 800-pixel window.
    m_headBox->setFixedWidth(std::max(0, w - 75));
    m_ssLabel->setText(m_user ? m_user->name() : QString());
    static_cast<WindowTitleBar *>(m_titleBar)->setShadowColour(QvliveModelLocator::HEAD_FILTERS_COLOR());
    if (m_winMode != 0)
        m_imgReset->setPictures(EmbedUtil::BTN_MIN, EmbedUtil::BTN_MIN_HOVER);
    else
        m_imgReset->setPictures(EmbedUtil::BTN_MAX, EmbedUtil::BTN_MAX_HOVER);
    m_videoStack->setCurrentIndex(m_user ? 0 : 1);
    m_vvVideo->setNetConnection(m->videoNetConnection());
    m_vvVideo->setCurrentUser(m->currentUser());
    m_vvVideo->setFixedSize(w, std::max(0, h - kTitleHeight));

    // The square background image takes one of two fixed sizes or, in a very low window, the full
    // height: 600 gives 200, 150 gives 80, 60 gives 60.
    const int side = h > 200 ? 200 : (h > 80 ? 80 : h);
    m_bgImage->setFixedSize(side, side);
    const LoaderSwf *resources = m->resSwf().get();
    const AssetImage *picture =
        resources ? resources->getClass(QString::fromLatin1(h > 200 ? "maxVideoBgImage" : "minVideoBgImage")) : nullptr;
    // Until the resources are loaded the label stays blank; the resSwf binding runs refresh()
    // again when they arrive.
    m_bgImage->setPixmap(picture ? picture->pixmap() : QPixmap());
}

void UIVideoWin::setUser(const qvlive::UserPtr &user)
{
    if (user == m_user)
        return;
    m_user = user;
    m_userWatch.follow(m_user.get());
    // Refreshing before playback gives the player its connection and signed-in user before
    // setUserListener() starts the stream.
    refresh();
    setUserListener(m_user);
}

void UIVideoWin::setWinSize(int width, int height)
{
    m_winWidth = width;
    m_winHeight = height;
    refresh();
}

// Sizes the window to 4:3 with 50 pixels of the room height left over, or to the default maximum
// when the room is at least that high. With a maximum above 650, a room height of 650 gives 800 by
// 600. A NaN height fails the comparison and so takes the maximum.
void UIVideoWin::fullSize()
{
    const double roomHeight = winModel()->roomHeight();
    if (roomHeight < QvliveModelLocator::DEFAULT_VIDEO_MAX_HEIGHT()) {
        const int height = std::isfinite(roomHeight) ? int(roomHeight - 50) : 0;
        setWinSize(int(height * 4.0 / 3.0), height);
    } else {
        setWinSize(QvliveModelLocator::DEFAULT_VIDEO_MAX_WITDH(), QvliveModelLocator::DEFAULT_VIDEO_MAX_HEIGHT());
    }
}

UIVideoWin *UIVideoWin::show(const qvlive::UserPtr &user, QWidget *parent)
{
    // Closing first announces the end of the previous participant's zoom before the new window
    // replaces s_win.
    close();
    // A closed window is never shown again; the new one takes its place.
    if (UIVideoWin *old = s_win.data()) {
        PopUpManager::removePopUp(old);
        old->deleteLater();
    }
    if (!parent)
        parent = PopUpManager::application();
    auto *window = new UIVideoWin;
    s_win = window;
    PopUpManager::addPopUp(window, parent, false);
    window->setUser(user);
    window->fullSize();
    auto *m = winModel();
    const QWidget *stage = parent ? parent->window() : nullptr;
    // Centres on the top-level window, or on the room size when there is no parent or its size is
    // still zero. A stage of 1000 by 700 puts an 800 by 600 window at 100, 50.
    const double stageWidth = stage && stage->width() != 0 ? stage->width() : m->roomWidth();
    const double stageHeight = stage && stage->height() != 0 ? stage->height() : m->roomHeight();
    const int x = std::isfinite(stageWidth) ? int((stageWidth - window->m_winWidth) * 0.5) : 0;
    int y = std::isfinite(stageHeight) ? int((stageHeight - window->m_winHeight) * 0.5) : 0;
    // Keeps the title bar from starting above the stage when the window is taller than it.
    y = std::max(0, y);
    window->move(x, y);
    // resetWin(1) below moves the window to this remembered position, so it must be filled in
    // beforehand.
    window->m_tmpX = x;
    window->m_tmpY = y;
    PopUpManager::bringToFront(window);
    window->resetWin(1);
    return window;
}

void UIVideoWin::close()
{
    UIVideoWin *window = s_win.data();
    if (!window)
        return;
    window->m_vvVideo->stopVideo();
    // A window without a participant has already been closed, so a second call sends no further
    // notice.
    if (!window->m_user)
        return;
    // Copied now because setUser(nullptr) drops the record, while the operation and the signal
    // still need the identifier.
    const QString id = window->m_user->id();
    window->setUser(nullptr);
    if (!id.isEmpty()) {
        auto *m = winModel();
        // Only with cbSynchOperate on is the closing passed on as an operation naming the
        // participant.
        if (m->cbSynchOperate()) {
            platform::Value operation = platform::Value::object();
            operation.set(QStringLiteral("userID"), id);
            const auto self = m->currentUser();
            m->dispatcherSynchOperateEvent(self ? self->id() : QString(), QStringLiteral("closeZoomVideos"), operation);
        }
    }
    // The opener takes the window off the screen; a window nobody listens to takes itself off,
    // so it never stays behind empty.
    if (!window->isSignalConnected(QMetaMethod::fromSignal(&UIVideoWin::closeVideoWinEvent))) {
        PopUpManager::removePopUp(window);
        return;
    }
    emit window->closeVideoWinEvent(id);
}

// Removes the window silently: unlike close(), it sends neither the operation nor the signal. With
// the participant cleared, a later close() does nothing more than stop the player.
void UIVideoWin::takeDown()
{
    m_vvVideo->stopVideo();
    setUser(nullptr);
    PopUpManager::removePopUp(this);
}

// Mode 1 is the large window, any other value the small one.
void UIVideoWin::resetWin(double mode)
{
    if (mode == 1) {
        fullSize();
        move(int(m_tmpX), int(m_tmpY));
    } else {
        // Remembers the large window's place, so one dragged to 120, 40 returns there. A second
        // call with 0 in a row would overwrite it with the corner position.
        m_tmpX = x();
        m_tmpY = y();
        setWinSize(180, QvliveModelLocator::DEFAULT_ROOM_NOTE_HEIGHT());
        const double roomHeight = winModel()->roomHeight();
        move(0, std::isfinite(roomHeight) ? int(roomHeight - QvliveModelLocator::DEFAULT_ROOM_NOTE_HEIGHT()) : 0);
    }
    m_winMode = mode;
    // setWinSize() refreshed while m_winMode still held the old mode; this second pass gives the
    // reset button the picture for the new one.
    refresh();
}

// A record with an empty identifier is treated like no participant and stops the player.
void UIVideoWin::setUserListener(const qvlive::UserPtr &user)
{
    if (!user || user->id().isEmpty())
        m_vvVideo->stopVideo();
    else
        playVideo();
}

void UIVideoWin::playVideo()
{
    if (!m_user)
        return;
    m_vvVideo->setUser(m_user);
    m_vvVideo->peerID = m_user->peerID();
    m_vvVideo->setShowAudio(false);
    m_vvVideo->playVideo(false);
}

// Dragging: the whole window is the handle; it may leave the application while dragged and
// comes back inside when dropped.
void UIVideoWin::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QFrame::mousePressEvent(event);
    m_drag.press(event->position().toPoint());
    // The shadow marks the window as being dragged and lasts until the release.
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(2, 2);
    shadow->setBlurRadius(8);
    setGraphicsEffect(shadow);
}

void UIVideoWin::mouseMoveEvent(QMouseEvent *event)
{
    // Moves without a drag in progress go to the base class.
    if (!m_drag.move(event->position().toPoint()))
        return QFrame::mouseMoveEvent(event);
    update();
}

void UIVideoWin::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_drag.release())
        return QFrame::mouseReleaseEvent(event);
    // Removing the effect also deletes it, since the widget owns it; each press therefore creates
    // a new one.
    setGraphicsEffect(nullptr);
}
