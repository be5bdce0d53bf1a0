/*
 * Builds the viewer's widget tree once, then keeps it in step with the room model. A stack
 * switches between the picture page and an idle page as a sharer appears or goes. Changes to the
 * room's zoom or screen size, and resizes of the view, all end in one layout pass. Starting a
 * stream checks the connection and the sharer before the base class opens it, and the loading
 * notice covers the wait until the base reports that the stream has started.
 */
#include "view/share/UIShareScreen.h"

#include "app/Lang.h"
#include "assets/EmbedUtil.h"
#include "model/QvliveModelLocator.h"
#include "platform/media/StreamPlayer.h"
#include "platform/media/VideoSurface.h"
#include "video/LevelMeter.h"
#include "viewkit/ViewBinding.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr LiveStreamPolicy kShareScreenPolicy{"ss_", true, true};

// NaN and both infinities become 0 rather than a limit, so the int conversions in `fit` stay
// defined. For example, 20000 becomes 16384 and -5 becomes 0.
double screenSide(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 16384.0) : 0;
}

} // namespace

UIShareScreen::Fit UIShareScreen::fit(double ssScale, QSize viewer, double screenWidth, double screenHeight)
{
    const double w = screenSide(screenWidth);
    const double h = screenSide(screenHeight);
    if (ssScale == -2)
        return {viewer, false, false};
    if (ssScale == -1) {
        // Computed in double and cut to int only at the end: a viewer 800 wide showing a 1600 by
        // 900 screen gives 800 * 900 / 1600 = 450. The test on the width keeps the division from
        // dividing by zero.
        const int height = w > 0 ? int(viewer.width() * h / w) : viewer.height();
        return {QSize(viewer.width(), height), false, true};
    }
    return {QSize(int(w), int(h)), true, true};
}

UIShareScreen::UIShareScreen(QWidget *parent) : LiveStreamView(kShareScreenPolicy, parent)
{
    setObjectName(QStringLiteral("uiShareScreenArea"));
    // The widgets must exist before `bindModel`, whose callbacks use them without null checks. The
    // model gets the pointer last, when the view is complete.
    build();
    bindModel();
    model()->setUiShareScreen(this);
}

void UIShareScreen::build()
{
    m_ssStack = new QStackedWidget(this);
    m_ssStack->setObjectName(QStringLiteral("ssStack"));

    m_picturePage = new QWidget(m_ssStack);
    m_ssBox = new QScrollArea(m_picturePage);
    m_ssBox->setObjectName(QStringLiteral("ssBox"));
    m_ssBox->setFrameShape(QFrame::NoFrame);
    m_ssBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Created without a parent because `setWidget` hands it to the scroll area, which then owns
    // it. The area does not resize its widget by default, so the fixed size set in `layOut` holds.
    m_shareScreenUI = new QWidget;
    m_shareScreenUI->setObjectName(QStringLiteral("shareScreenUI"));
    m_ssBox->setWidget(m_shareScreenUI);

    // The level and the loading notice lie over the picture and do not scroll with it.
    m_levelBox = new QWidget(m_picturePage);
    m_levelBox->setObjectName(QStringLiteral("ssLevelBox"));
    auto *levelRow = new QHBoxLayout(m_levelBox);
    levelRow->setContentsMargins(0, 0, 2, 0);
    levelRow->setSpacing(2);
    levelRow->addStretch();
    auto *levelHolder = new QWidget(m_levelBox);
    levelHolder->setFixedSize(48, 24);
    auto *holderColumn = new QVBoxLayout(levelHolder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    m_level = new LevelMeter(QSize(48, 10), levelHolder);
    holderColumn->addWidget(m_level, 0, Qt::AlignCenter);
    levelRow->addWidget(levelHolder, 0, Qt::AlignVCenter);

    m_loadingBox = new QWidget(m_picturePage);
    m_loadingBox->setObjectName(QStringLiteral("loadingBox"));
    auto *loadingRow = new QHBoxLayout(m_loadingBox);
    loadingRow->addStretch();
    auto *animation = new QLabel(m_loadingBox);
    QMovie *movie = EmbedUtil::SWF_LOADING.createMovie(animation);
    animation->setMovie(movie);
    movie->start();
    loadingRow->addWidget(animation);
    m_loadingText = new QLabel(m_loadingBox);
    m_loadingText->setTextFormat(Qt::PlainText);
    QFont bold = m_loadingText->font();
    bold.setBold(true);
    m_loadingText->setFont(bold);
    loadingRow->addWidget(m_loadingText);
    loadingRow->addStretch();
    m_loadingBox->hide();

    auto *idlePage = new QWidget(m_ssStack);
    idlePage->setObjectName(QStringLiteral("ssIdlePage"));
    auto *idleColumn = new QVBoxLayout(idlePage);
    auto *idleGroup = new QWidget(idlePage);
    idleGroup->setFixedSize(500, 420);
    auto *idlePicture = new QLabel(idleGroup);
    idlePicture->setPixmap(EmbedUtil::maxVideoBgImage.pixmap());
    // Centres the 320 by 240 picture in the 500 by 420 group, which puts its corner at 90, 90.
    idlePicture->setGeometry((500 - 320) / 2, (420 - 240) / 2, 320, 240);
    idleColumn->addWidget(idleGroup, 0, Qt::AlignCenter);

    // The order matters: `bindModel` selects these pages by index, 0 for the picture and 1 for
    // idle.
    m_ssStack->addWidget(m_picturePage);
    m_ssStack->addWidget(idlePage);
}

void UIShareScreen::bindModel()
{
    QvliveModelLocator *m = model();
    ViewBinding::onModel(this, {QStringLiteral("currentShareScreenUser")}, [this, m] {
        m_ssStack->setCurrentIndex(m->currentShareScreenUser() ? 0 : 1);
        showLevel();
    });
    ViewBinding::onRoom(this, {QStringLiteral("ssScale"), QStringLiteral("screenWidth"), QStringLiteral("screenHeight")},
                        [this] { layOut(); });
    ViewBinding::onLang(this, [this] {
        m_loadingText->setText(Lang::getInstance()->getStrings(QStringLiteral("UIShareScreen_LoadingShareScreen")));
    });
    connect(this, &LiveStreamView::micActivityLevelChanged, this, &UIShareScreen::showLevel);
    connect(this, &LiveStreamView::streamStarted, m_loadingBox, &QWidget::hide);
}

void UIShareScreen::showLevel()
{
    // Without a sharer the meter is held at 0, whatever level the stream last reported. This is
    // why a change of sharer calls this too, not just a change of level.
    m_level->setLevel(model()->currentShareScreenUser() ? micActivityLevel() : 0);
}

void UIShareScreen::layOut()
{
    // The stack and its pages fill the viewer.
    m_ssStack->setGeometry(rect());
    m_picturePage->setGeometry(rect());
    m_ssBox->setGeometry(rect());
    m_levelBox->setGeometry(0, 0, width(), 20);
    m_loadingBox->setGeometry(rect());
    // Without a room the values fall back to zoom 0 and 640 by 480, so the picture takes that size
    // with scroll bars as needed.
    const auto room = model()->currentRoom();
    const Fit f = fit(room ? room->ssScale() : 0, size(), room ? room->screenWidth() : 640,
                      room ? room->screenHeight() : 480);
    m_ssBox->setHorizontalScrollBarPolicy(f.scrollAcross ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_ssBox->setVerticalScrollBarPolicy(f.scrollDown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_shareScreenUI->setFixedSize(f.picture);
    // An empty picture, such as one for a room that reports a 0 by 0 screen at its own size,
    // leaves the surface unsized.
    if (f.picture.width() != 0 && f.picture.height() != 0)
        sizeSurface();
}

void UIShareScreen::resizeEvent(QResizeEvent *)
{
    layOut();
}

qvlive::UserPtr UIShareScreen::watchedUser() const
{
    return model()->currentShareScreenUser();
}

void UIShareScreen::playShareScreen()
{
    // Counts every call, including those that return below without opening a stream.
    ++m_playCount;
    QvliveModelLocator *m = model();
    watchState().resetCounts();
    if (!connectionReady()) {
        watchState().setRunning(false);
        return;
    }
    const qvlive::UserPtr sharer = m->currentShareScreenUser();
    if (!sharer) {
        watchState().setRunning(false);
        stopSSInStream();
        return;
    }
    const auto self = m->currentUser();
    // Compared by id, so two objects that describe the same participant still match.
    if (self && sharer->id() == self->id())
        return;
    // Raised because it shares the picture page with the scroll area and the level box, and must
    // lie above both.
    m_loadingBox->show();
    m_loadingBox->raise();
    // The sharer named when the request goes out is played.
    openStream([m] { return m->currentShareScreenUser(); });
}

void UIShareScreen::stopSSInStream()
{
    stopStream();
}
