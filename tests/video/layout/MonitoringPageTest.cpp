// The monitoring pages of the stage and the wall: who their two tiles show, when the own video's
// frame and its show image appear, and the sizes of their boxes.

#include "VideoLayoutFixture.h"

#include "support/Pictures.h"
#include "support/ShippedLanguage.h"

#include "common/VideoImageButton.h"
#include "skins/AppStyleSheet.h"
#include "skins/StyleClass.h"
#include "video/layout/UIMonitoringVideoLayout.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

class MonitoringPageTest : public VideoLayoutTest
{
protected:
    void SetUp() override
    {
        VideoLayoutTest::SetUp();
        presenter = makeUser("1", "Teacher");
        presenter->setUserType(QStringLiteral("isServer"));
        model->setCurrentServerUser(presenter);
    }
    qvlive::UserPtr presenter;
};

} // namespace

TEST_F(MonitoringPageTest, TilesShowPeopleOnlyAtMonitoringOneInThePagesOwnMode)
{
    UIMonitoringVideoLayout stagePage(VideoLayoutFamily::Stage);
    UIMonitoringVideosLayout wallPage(VideoLayoutFamily::Wall);
    struct Case { double flag; double mode; QString type; double videoFlag; bool stageMain, stageSelf, wallMain, wallSelf; };
    const Case cases[] = {
        {1, 1, "isUser", 1, true, true, false, false},
        {1, 2, "isUser", 1, false, false, true, true},
        {1, 1, "isUser", 0, true, false, false, false},   // not on video: no own tile
        {1, 1, "isAdmin", 1, true, false, false, false},  // administrators see the presenter only
        {1, 1, "isServer", 1, false, false, false, false},
        {2, 1, "isUser", 1, false, false, false, false},  // shown, but nobody plays
        {0, 1, "isUser", 1, false, false, false, false},
        {1, 0, "isUser", 1, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.flag << " mode " << c.mode << " " << c.type.toStdString() << " video " << c.videoFlag);
        room->setMonitoringFlag(c.flag);
        room->setRoomMode(c.mode);
        self->setUserType(c.type);
        self->setVideoFlag(c.videoFlag);
        EXPECT_EQ(stagePage.largeVideo()->user(), c.stageMain ? presenter : nullptr);
        EXPECT_EQ(stagePage.selfVideoView()->user(), c.stageSelf ? self : nullptr);
        EXPECT_EQ(wallPage.largeVideo()->user(), c.wallMain ? presenter : nullptr);
        EXPECT_EQ(wallPage.selfVideoView()->user(), c.wallSelf ? self : nullptr);
        EXPECT_EQ(StyleClass::get(stagePage.minVideo()),
                  c.stageSelf ? QStringLiteral("bgGradient coteBox borderBox") : QStringLiteral("bgGradient coteBox "));
    }
    // No presenter in the room: the main tile is empty.
    room->setMonitoringFlag(1);
    room->setRoomMode(1);
    self->setUserType(QStringLiteral("isUser"));
    model->setCurrentServerUser(nullptr);
    EXPECT_EQ(stagePage.largeVideo()->user(), nullptr);
    EXPECT_EQ(stagePage.selfVideoView()->user(), self);
}

TEST_F(MonitoringPageTest, TheOwnFrameAndTheShowImageFollowOneFlagSharedByBothPages)
{
    UIMonitoringVideoLayout stagePage(VideoLayoutFamily::Stage);
    UIMonitoringVideosLayout wallPage(VideoLayoutFamily::Wall);
    room->setMonitoringFlag(1);
    self->setVideoFlag(1);
    EXPECT_FALSE(stagePage.minVideo()->isHidden());
    EXPECT_TRUE(stagePage.imgHide()->isHidden());

    model->setMinSelfVideoFlag(false);                      // the own tile's hide image
    EXPECT_TRUE(stagePage.minVideo()->isHidden());
    EXPECT_FALSE(stagePage.imgHide()->isHidden());
    room->setRoomMode(2);                                   // the wall starts hidden as well
    EXPECT_EQ(wallPage.selfVideoView()->user(), self);
    EXPECT_TRUE(wallPage.minVideo()->isHidden());
    EXPECT_FALSE(wallPage.imgHide()->isHidden());

    const QPoint at(2, 2);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, wallPage.imgHide()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(wallPage.imgHide(), &event);
    }
    EXPECT_TRUE(model->minSelfVideoFlag());
    EXPECT_FALSE(wallPage.minVideo()->isHidden());
    EXPECT_TRUE(wallPage.imgHide()->isHidden());

    // Off the own video the show image still follows the flag alone; so it does when the
    // configuration hides the own frame.
    self->setVideoFlag(0);
    model->setMinSelfVideoFlag(false);
    EXPECT_TRUE(wallPage.minVideo()->isHidden());
    EXPECT_FALSE(wallPage.imgHide()->isHidden());
    self->setVideoFlag(1);
    model->setHideMonitoringSelfVideoFlag(QStringLiteral("true"));
    model->setMinSelfVideoFlag(true);
    EXPECT_TRUE(wallPage.minVideo()->isHidden());
    EXPECT_TRUE(wallPage.imgHide()->isHidden());
}

TEST_F(MonitoringPageTest, BoxSizesOfTheStageAndTheWall)
{
    using F = VideoLayoutFamily;
    struct Case { F family; QSize page; int tile; QSize inside; };
    const Case cases[] = {
        {F::Stage, {802, 602}, 0, {800, 600}},
        {F::Wall, {1002, 602}, 0, {800, 600}},
        {F::Wall, {642, 602}, 0, {640, 480}},
        {F::Wall, {802, 602}, 0, {800, 600}},      // w equal to 4:3 of h
        {F::Wall, {1002, 602}, 1, {1000, 600}},
        {F::Wall, {643, 400}, 0, {530, 398}},      // 398 * 4 / 3 = 530.67, cut
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.page.width() << "x" << c.page.height() << " tile " << c.tile);
        EXPECT_EQ(UIMonitoringVideoLayout::videoSize(c.family, c.page, c.tile), c.inside);
    }

    UIMonitoringVideoLayout stagePage(F::Stage);
    EXPECT_EQ(stagePage.layoutBox()->size(), QSize(2, 2));  // no size yet
    // Qt tells a widget of its size once it is shown.
    stagePage.setAttribute(Qt::WA_DontShowOnScreen);
    stagePage.show();
    stagePage.resize(802, 602);
    EXPECT_EQ(stagePage.layoutBox()->size(), QSize(802, 602));
    EXPECT_EQ(stagePage.rowBox()->geometry(), QRect(0, 1, 802, 600));
    EXPECT_EQ(stagePage.largeVideo()->size(), QSize(802, 602));
    // The page-sized canvas is centred on the row box, so the large tile stands where the page
    // has it: only the page's outermost rows fall outside the row box.
    EXPECT_EQ(stagePage.largeVideo()->mapTo(&stagePage, QPoint()), QPoint(0, 0));
    EXPECT_EQ(stagePage.minVideo()->mapTo(&stagePage, QPoint()), QPoint(682, 511));
    EXPECT_EQ(stagePage.imgHide()->mapTo(&stagePage, QPoint()), QPoint(780, 579));
    stagePage.resize(0, 300);                                // keeps the last size
    EXPECT_EQ(stagePage.videoWidth(), 800);
    EXPECT_EQ(stagePage.videoHeight(), 600);

    UIMonitoringVideosLayout wallPage(F::Wall);
    wallPage.setAttribute(Qt::WA_DontShowOnScreen);
    wallPage.show();
    wallPage.resize(1002, 602);
    EXPECT_EQ(wallPage.layoutBox()->size(), QSize(802, 602));
    EXPECT_EQ(wallPage.largeVideo()->size(), QSize(1002, 602));
    model->setVideosTile(1);
    EXPECT_EQ(wallPage.layoutBox()->size(), QSize(1002, 602));
}

// The own frame and its show image stand whole in the bottom-right corner of the box that
// shows the videos, whatever the room's size: on the wall the 4:3 box may be narrower or lower
// than the page.
TEST_F(MonitoringPageTest, TheOwnFrameAndTheShowImageStandInTheBoxsCorner)
{
    using F = VideoLayoutFamily;
    // The wall's page is the room less the right-hand panel (322) and the title and note rows (66).
    struct Case { const char *room; F family; QSize page; int tile; QSize box; };
    const Case cases[] = {
        {"1025x700", F::Wall, {703, 634}, 0, {703, 525}},    // the box is lower than the page
        {"1324x668", F::Wall, {1002, 602}, 0, {802, 600}},   // and narrower
        {"1122x668", F::Wall, {800, 602}, 0, {800, 598}},
        {"1324x668 tiled", F::Wall, {1002, 602}, 1, {1002, 600}},
        {"stage page 802x602", F::Stage, {802, 602}, 0, {802, 600}},
        {"stage page 478x534", F::Stage, {478, 534}, 0, {478, 532}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.room);
        model->setVideosTile(c.tile);
        UIMonitoringVideoLayout page(c.family);
        page.setAttribute(Qt::WA_DontShowOnScreen);
        page.show();
        page.resize(c.page);
        const QWidget *box = page.rowBox();
        ASSERT_EQ(box->size(), c.box);
        const auto inBox = [box](const QWidget *w) { return QRect(w->mapTo(box, QPoint()), w->size()); };
        EXPECT_EQ(inBox(page.minVideo()), QRect(c.box.width() - 120, c.box.height() - 90, 120, 90));
        EXPECT_EQ(inBox(page.imgHide()), QRect(c.box.width() - 22, c.box.height() - 22, 20, 20));
        EXPECT_TRUE(box->rect().contains(inBox(page.minVideo())));
    }
}

TEST_F(MonitoringPageTest, Pictures)
{
    AppStyleSheet::registerOnce(*qApp);
    room->setMonitoringFlag(1);
    self->setVideoFlag(1);
    // The stage's page, and the wall's in a 1025 x 700 room, whose 4:3 box is lower than the page.
    struct Page { VideoLayoutFamily family; QSize size; double mode; const char *name; };
    for (const Page &p : {Page{VideoLayoutFamily::Stage, {642, 482}, 1, "monitoring_page"},
                          Page{VideoLayoutFamily::Wall, {703, 634}, 2, "monitoring_wall_page"}}) {
        room->setRoomMode(p.mode);
        QWidget holder;
        holder.setObjectName(QString::fromLatin1(AppStyleSheet::kApplicationRoot));
        holder.resize(p.size);
        auto *page = new UIMonitoringVideoLayout(p.family, &holder);
        page->resize(holder.size());
        holder.setAttribute(Qt::WA_DontShowOnScreen);
        holder.show();
        for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
            ASSERT_TRUE(testsupport::useShippedLanguage(language));
            model->setMinSelfVideoFlag(true);
            testsupport::savePicture(&holder, QStringLiteral("%1_%2").arg(QString::fromLatin1(p.name), language));
            model->setMinSelfVideoFlag(false);
            testsupport::savePicture(&holder, QStringLiteral("%1_own_hidden_%2").arg(QString::fromLatin1(p.name), language));
            EXPECT_EQ(page->imgHide()->toolTip(), Lang::getInstance()->getStrings(QStringLiteral("VideoView_ShowVideo")));
        }
    }
}
