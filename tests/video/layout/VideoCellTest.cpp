/*
 * Checks a single video cell, and the players and windows around it, against the shared model,
 * room and signed-in user that the fixture supplies. A test changes that state or calls the cell,
 * then reads the child widgets, play counts or sent messages straight away. No event loop runs in
 * between, so the cell's rules have to take effect within the setter call itself. The zoom window
 * and the picker windows are single shared objects reached through static functions, so tests that
 * open them also close or delete them.
 */
#include "VideoLayoutFixture.h"

#include "assets/EmbedUtil.h"
#include "common/UIToolTip.h"
#include "common/VideoImageButton.h"
#include "video/UIVideo.h"
#include "video/VideoView.h"
#include "support/ClickGestures.h"
#include "view/picker/UIPollingWin.h"
#include "view/picker/UIUserListWin.h"
#include "view/picker/UIUsersListWin.h"
#include "viewkit/ToolTipHost.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QStackedWidget>

#include <cmath>
#include <functional>

namespace {

// One row of the picture rule: the state to set up and the stack page it must lead to. A row that
// tests a later rule keeps the earlier ones from applying, so the order of the rules can be read
// from the rows.
struct PageCase {
    const char *what;
    bool user, bandwidth;
    // These flags are doubles so that a row can pass NaN. The NaN row ends on page 0, the same as
    // a row with both flags at 0, so a value that is no number neither bars the video nor counts
    // as the camera being off.
    double limitVideo, publishVideo;
    bool zoomed, openVideo, share;
    // Read when a screen is shared: 0 hides the videos and 1 keeps them. The row with 1 also has
    // handwriting on and hwVideoFlag 0, which alone would give page 1, yet it expects page 0, so
    // sharing settles the matter before handwriting is looked at.
    double ssVideoFlag;
    bool micHandwrite, serverHandwrite;
    double hwVideoFlag;
    // Expected index in bgVideoStack: 0 when the picture shows, 1 when the background covers it.
    int page;
};

// The video page rule in its order: the first test that holds decides.
const PageCase kPageCases[] = {
    {"no user", false, false, 0, 0, false, true, false, 0, false, false, 0, 1},
    {"bandwidth mode", true, true, 0, 0, false, true, false, 1, false, false, 1, 1},
    {"video barred", true, false, 1, 0, false, true, false, 1, false, false, 1, 1},
    {"camera off", true, false, 0, 1, false, true, false, 1, false, false, 1, 1},
    {"zoomed", true, false, 0, 0, true, true, false, 1, false, false, 1, 1},
    {"picture switched off", true, false, 0, 0, false, false, false, 1, false, false, 1, 1},
    {"share hides videos", true, false, 0, 0, false, true, true, 0, true, false, 1, 1},
    {"share keeps videos whatever the handwriting", true, false, 0, 0, false, true, true, 1, true, false, 0, 0},
    {"handwriting hides videos", true, false, 0, 0, false, true, false, 1, true, false, 0, 1},
    {"handwriting keeps videos", true, false, 0, 0, false, true, false, 1, true, false, 1, 0},
    {"the presenter's handwriting alone", true, false, 0, 0, false, true, false, 1, false, true, 0, 0},
    {"a flag that is no number", true, false, std::nan(""), std::nan(""), false, true, false, 1, false, false, 1, 0},
    {"live", true, false, 0, 0, false, true, false, 1, false, false, 1, 0},
};

} // namespace

// Runs each row for the three kinds of cell, 39 combinations in all. The cell is new for each
// combination, but the room and the model are shared between them.
TEST_F(VideoLayoutTest, ThePictureRuleTakesTheFirstTestThatHolds)
{
    // The stage, wall and monitoring cells share the rule.
    for (const VideoCellKind kind : {VideoCellKind::Stage, VideoCellKind::Wall, VideoCellKind::Monitoring})
    for (const PageCase &c : kPageCases) {
        SCOPED_TRACE(testing::Message() << c.what << " (kind " << int(kind) << ")");
        UIVideoListItem cell(kind);
        auto other = makeUser("2", "Ann", 1);
        // The room and model setters run for each row, passing nullptr where a row has no sharer
        // or writer. Without that, a share or handwriting left by one row would decide the next
        // one.
        room->setSsVideoFlag(c.ssVideoFlag);
        room->setHwVideoFlag(c.hwVideoFlag);
        model->setCbBandwidthMode(c.bandwidth);
        model->setCurrentShareScreenUser(c.share ? other : nullptr);
        model->setCurrentMicHandwrite(c.micHandwrite ? other : nullptr);
        model->setCurrentServerHandwrite(c.serverHandwrite ? other : nullptr);
        if (c.user) {
            auto shown = makeUser("3", "Bob", 1);
            shown->setLimitVideoFlag(c.limitVideo);
            shown->setPublishVideoFlag(c.publishVideo);
            cell.setUser(shown);
        }
        // The second argument false marks a layout's call rather than a press of the cell's own
        // button.
        cell.setVideo(c.openVideo, false);
        // Zooming comes last because it needs a participant and is refused in bandwidth mode. The
        // assertion stops the test if the window did not open, since the page check would then
        // fail for a misleading reason.
        if (c.zoomed) {
            cell.openVideoWin();
            ASSERT_TRUE(cell.isZoomVideo());
        }
        EXPECT_EQ(cell.bgVideoStack()->currentIndex(), c.page);
        // Which background is used depends on the bandwidth mode alone, whatever page is in front.
        // isHidden() reads the widget's own hidden state, so the check works although the cell
        // itself is not on screen.
        EXPECT_EQ(!cell.bgAudio()->isHidden(), c.bandwidth);
        EXPECT_EQ(!cell.bgVideo()->isHidden(), !c.bandwidth);
        // Closes the shared zoom window while this cell still exists, so that the next row starts
        // without one.
        UIVideoWin::close();
    }
}

// The image and its side change at different sizes. At 200 x 200 the small image is used and at
// 201 x 201 the large one, still 80 pixels wide. The side becomes 200 only when the width is over
// 250 and the height over 230: 251 x 230 and 250 x 231 both stay at 80.
TEST_F(VideoLayoutTest, TheBackgroundImageFollowsTwoSizeThresholds)
{
    struct Case { int w, h; const char *image; int side; };
    const Case cases[] = {
        {200, 200, "minVideoBgImage", 80}, {201, 201, "maxVideoBgImage", 80}, {220, 220, "maxVideoBgImage", 80},
        {251, 230, "maxVideoBgImage", 80}, {250, 231, "maxVideoBgImage", 80}, {251, 231, "maxVideoBgImage", 200},
    };
    UIVideoListItem cell;
    // Qt holds back the resize events of a hidden widget until it is shown, so the cell is shown
    // before the sizes are tried.
    cell.show();
    for (const Case &c : cases) {
        cell.resize(c.w, c.h);
        EXPECT_EQ(UIVideoListItem::imageName(cell.bgVideo()), QString::fromLatin1(c.image)) << c.w << "x" << c.h;
        EXPECT_EQ(cell.bgVideo()->width(), c.side) << c.w << "x" << c.h;
    }
    // The cell still has the last row's 251 x 231, so the audio background is expected in its
    // large form too.
    model->setCbBandwidthMode(true);
    EXPECT_EQ(UIVideoListItem::imageName(cell.bgAudio()), QStringLiteral("maxAudioBgImage"));
}

TEST_F(VideoLayoutTest, TheCellNumberIsACircledDigitUpToTwentyAndDigitImagesAbove)
{
    struct Case { int num; QString text; bool images; const char *tens; const char *units; };
    const Case cases[] = {
        {9, QStringLiteral("⑨"), false, "ICO_NUM_2", ""}, {20, QStringLiteral("⑳"), false, "ICO_NUM_2", ""},
        {21, QString(), true, "ICO_NUM_2", "ICO_NUM_1"}, {25, QString(), true, "ICO_NUM_2", "ICO_NUM_5"},
        {26, QString(), true, "ICO_NUM_2", ""}, {0, QString(), false, "ICO_NUM_2", ""},
        {1, QStringLiteral("①"), false, "ICO_NUM_1", ""},
    };
    UIVideosListItem cell(VideoCellKind::Wall);
    for (const Case &c : cases) {
        cell.setNum(c.num);
        // isVisibleTo() tells whether the child would show if the cell did, so the cell need not
        // be shown.
        EXPECT_EQ(cell.txtNumber()->isVisibleTo(&cell), !c.images) << c.num;
        EXPECT_EQ(cell.numberImageBox()->isVisibleTo(&cell), c.images) << c.num;
        // The text of the image rows is only a filler: the label is hidden there and its content
        // is not checked. 21, for example, is drawn as tens image 2 beside units image 1.
        if (!c.images) {
            EXPECT_EQ(cell.txtNumber()->text(), c.text) << c.num;
        }
        EXPECT_EQ(UIVideoListItem::imageName(cell.imgNumberTens()), QString::fromLatin1(c.tens)) << c.num;
        EXPECT_EQ(UIVideoListItem::imageName(cell.imgNumberUnits()), QString::fromLatin1(c.units)) << c.num;
    }
}

TEST_F(VideoLayoutTest, EveryPlayerShowsTheLevelInPixelsAndAFullVoiceFillsItsMeter)
{
    // The cells of the stage, the wall and the monitoring page, the video panel and a player of
    // its own: one meter, one rule.
    UIVideoListItem stage(VideoCellKind::Stage), wall(VideoCellKind::Wall), monitoring(VideoCellKind::Monitoring);
    UIVideo panel;
    VideoView view;
    struct Place {
        const char *name;
        // Hides the different setUser() calls behind one signature. The lambdas capture the
        // players by reference, so those must outlive the table.
        std::function<void(const qvlive::UserPtr &)> show;
        VideoView *player;
        // The filled part of the meter. Its width is the level in pixels, and its parent widget is
        // the meter's full box.
        QWidget *bar;
    };
    const Place places[] = {
        {"stage cell", [&](const qvlive::UserPtr &u) { stage.setUser(u); }, stage.minVideo(), stage.micLevelBar()},
        {"wall cell", [&](const qvlive::UserPtr &u) { wall.setUser(u); }, wall.minVideo(), wall.micLevelBar()},
        {"monitoring cell", [&](const qvlive::UserPtr &u) { monitoring.setUser(u); }, monitoring.minVideo(),
         monitoring.micLevelBar()},
        {"panel", [&](const qvlive::UserPtr &u) { panel.setUser(u); }, panel.minVideo(), panel.micLevelBar()},
        {"player", [&](const qvlive::UserPtr &u) { view.setUser(u); }, &view, view.levelBar()},
    };
    // Levels run from 0 to 50 in halves.
    const std::pair<double, int> levels[] = {{0, 0}, {12.5, 12}, {24, 24}, {37.5, 37}, {50, 50}, {-3, 0}, {std::nan(""), 0}};
    auto other = makeUser("3", "Bob", 1);
    for (const Place &p : places) {
        SCOPED_TRACE(p.name);
        p.show(nullptr);
        EXPECT_EQ(p.bar->width(), 0);
        p.show(self);           // the own microphone
        // Levels are cut, not rounded: 12.5 gives 12 pixels and 37.5 gives 37. Negative values and
        // NaN give an empty bar.
        for (const auto &[level, width] : levels) {
            model->setLocalMicActivityLevel(level);
            EXPECT_EQ(p.bar->width(), width) << level;
        }
        model->setLocalMicActivityLevel(50);
        // The bar is 50 pixels wide at the top level, so this holds only while the meter's box is
        // no wider than 50.
        EXPECT_GE(p.bar->width(), p.bar->parentWidget()->width()) << "a full voice fills the meter";
        p.show(other);          // another participant's level comes with his stream
        platform::Value message = platform::Value::object();
        message.set(QStringLiteral("micActivityLevel"), 30.5);
        p.player->onMetaDataHandler(message);
        // 30.5 is cut to 30. The local level still stands at 50, so this width also shows that the
        // own microphone does not drive another participant's bar.
        EXPECT_EQ(p.bar->width(), 30);
        // A message without a level has to be accepted as well; no particular width is expected
        // afterwards.
        p.player->onMetaDataHandler(platform::Value::object());
    }
}

TEST_F(VideoLayoutTest, AReplacedParticipantIsNoLongerFollowed)
{
    UIVideoListItem cell;
    auto first = makeUser("3", "Bob", 1);
    auto second = makeUser("4", "Cid", 1);
    cell.setUser(first);
    cell.setUser(second);
    first->setName(QStringLiteral("Bob again"));
    // Were the first participant still followed, this would turn the cell to page 1, as the
    // camera-off row of the page table does.
    first->setPublishVideoFlag(1);
    EXPECT_EQ(cell.lblName()->text(), QStringLiteral("Cid"));
    EXPECT_EQ(cell.bgVideoStack()->currentIndex(), 0);

    // A change of the shown name re-runs the name rule alone.
    const int pageRuns = cell.ruleRuns(UIVideoListItem::PageRule);
    // The counters are read just before the change, so the checks below measure only what the
    // rename sets off.
    const int nameRuns = cell.ruleRuns(UIVideoListItem::NameRule);
    second->setName(QStringLiteral("Cid B"));
    EXPECT_EQ(cell.lblName()->text(), QStringLiteral("Cid B"));
    EXPECT_EQ(cell.ruleRuns(UIVideoListItem::NameRule), nameRuns + 1);
    EXPECT_EQ(cell.ruleRuns(UIVideoListItem::PageRule), pageRuns);

    // A model property no rule reads re-runs nothing; a replaced signed-in user is followed anew.
    const int allRuns = cell.ruleRuns(UIVideoListItem::MicBoxRule);
    model->setNoiseSuppressionLevel(-10);
    EXPECT_EQ(cell.ruleRuns(UIVideoListItem::MicBoxRule), allRuns);
    auto other = makeUser("9", "Admin");
    model->setCurrentUser(other);
    model->setHugMicLimitAudio(1);
    // This user is no longer the signed-in one, so making him an administrator must leave the
    // microphone box hidden. Only the same change on his replacement brings it up.
    self->setRoomAdmin(1);
    EXPECT_FALSE(cell.micBox()->isVisibleTo(&cell));
    other->setRoomAdmin(1);
    EXPECT_TRUE(cell.micBox()->isVisibleTo(&cell));
}

TEST_F(VideoLayoutTest, ANewRecordOfTheShownParticipantStartsHimAfresh)
{
    UIVideoListItem cell;
    auto first = makeUser("3", "Bob", 1);
    first->setVideoID(QStringLiteral("31"));
    cell.setUser(first);
    // Setting the participant may already have played the stream, so later counts are compared
    // with this one and not with zero.
    const int plays = cell.minVideo()->playCount();
    cell.setSound(false);
    cell.setVideo(false, true);
    cell.setUser(first);                        // the same record again: nothing changes
    EXPECT_FALSE(cell.isOpenSound());
    EXPECT_FALSE(cell.isOpenVideo());
    EXPECT_EQ(cell.minVideo()->playCount(), plays);
    // He came back with a new stream: a new record plays it, with sound and picture on again.
    platform::Value again = entry(QStringLiteral("3"), 1);
    // The id stays 3 and only the stream differs, 32 instead of 31, so the cell cannot go by the
    // id alone to decide that nothing changed.
    again.set(QStringLiteral("videoID"), QStringLiteral("32"));
    cell.setData(again);
    EXPECT_TRUE(cell.isOpenSound());
    EXPECT_TRUE(cell.isOpenVideo());
    EXPECT_EQ(cell.minVideo()->playCount(), plays + 1);
    // The play counts as a first one although this cell has played before, because it belongs to a
    // new record.
    EXPECT_TRUE(cell.minVideo()->lastPlayWasFirst());
    EXPECT_EQ(cell.minVideo()->user()->videoID(), QStringLiteral("32"));
}

// Flags 1, 2 and NaN all count as monitored. The user type is set before the cell gets its
// participant, since the play count is checked right after setUser(): an ordinary user's cell
// stays at 0 and the presenter's reaches 1.
TEST_F(VideoLayoutTest, AMonitoredRoomStartsStreamsOnlyOnThePresentersClient)
{
    for (const double flag : {1.0, 2.0, std::nan("")}) {
        room->setMonitoringFlag(flag);
        self->setUserType(QStringLiteral("isUser"));
        UIVideoListItem held;
        held.setUser(makeUser("3", "Bob", 1));
        EXPECT_EQ(held.minVideo()->playCount(), 0) << flag;
        self->setUserType(QStringLiteral("isServer"));
        UIVideoListItem presenters;
        presenters.setUser(makeUser("3", "Bob", 1));
        EXPECT_EQ(presenters.minVideo()->playCount(), 1) << flag;
    }
}

TEST_F(VideoLayoutTest, TheMicrophoneSwitchAsksForTheOppositeOfItsState)
{
    UIVideoListItem cell;
    auto shown = makeUser("3", "Bob", 1);
    cell.setUser(shown);
    // Of the values tried only 0 asks for "false"; 1, 2 and NaN all ask for "true".
    const std::pair<double, const char *> cases[] = {{0, "false"}, {1, "true"}, {2, "true"}, {std::nan(""), "true"}};
    for (const auto &[flag, value] : cases) {
        shown->setPublishAudioFlag(flag);
        cell.pAudioChange();
        EXPECT_EQ(sentField(QStringLiteral("settingValue")), QString::fromLatin1(value)) << flag;
        EXPECT_EQ(sentField(QStringLiteral("settingCode")), QStringLiteral("pAudioChange"));
        EXPECT_EQ(sentField(QStringLiteral("userID")), QStringLiteral("3"));
        EXPECT_EQ(sentField(QStringLiteral("settingUserID")), QStringLiteral("7"));
    }
    UIVideoListItem empty;
    // Messages from the loop above are still in the list, so an empty cell's silence shows as an
    // unchanged size.
    const auto before = sent.size();
    empty.pAudioChange();
    EXPECT_EQ(sent.size(), before);
}

// The cell's switches show the state they switch, and its pointer-over twin while the pointer
// rests over the button; a click that changes the state shows the new state at rest until the
// pointer comes over the button again.
TEST_F(VideoLayoutTest, TheCellsSwitchesShowTheirStateAndThePointerOverTwin)
{
    UIVideoListItem cell;
    cell.setUser(makeUser("3", "Bob", 1));
    VideoImageButton *sound = cell.imgSound();
    EXPECT_EQ(sound->picture(), &EmbedUtil::CONTROL_SOUND);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(sound, &enter);
    EXPECT_EQ(sound->picture(), &EmbedUtil::CONTROL_SOUND_HOVER);
    // The signal is emitted directly, so the pointer still counts as being over the button. The
    // resting picture below therefore comes from the state change and not from a leave event.
    emit sound->clicked();
    EXPECT_FALSE(cell.isOpenSound());
    EXPECT_EQ(sound->picture(), &EmbedUtil::CONTROL_SOUND_CLOSE);
    EXPECT_TRUE(sound->isPointerOver());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(sound, &leave);
    EXPECT_EQ(sound->picture(), &EmbedUtil::CONTROL_SOUND_CLOSE);
    QCoreApplication::sendEvent(sound, &enter);
    EXPECT_EQ(sound->picture(), &EmbedUtil::CONTROL_SOUND_CLOSE_HOVER);
    QCoreApplication::sendEvent(sound, &leave);

    emit cell.imgVideo()->clicked();
    EXPECT_FALSE(cell.isOpenVideo());
    EXPECT_EQ(cell.imgVideo()->picture(), &EmbedUtil::CONTROL_VIDEO_CLOSE);
}

TEST_F(VideoLayoutTest, ADoubleClickOnAnEmptyCellOpensTheFamilysPicker)
{
    UIVideoListItem stage;
    UIVideosListItem wall(VideoCellKind::Wall);
    stage.doubleClickVideo();
    wall.doubleClickVideo();
    // Neither cell opens a picker yet: an empty cell is not enough, the signed-in user must also
    // be a room administrator.
    EXPECT_FALSE(UIUserListWin::isShown());
    EXPECT_FALSE(UIUsersListWin::isShown());
    EXPECT_TRUE(stage.boxUser()->toolTip().isEmpty());

    self->setRoomAdmin(1);
    EXPECT_FALSE(stage.boxUser()->toolTip().isEmpty());
    // The invitation shows as the program's own tip.
    auto *host = stage.boxUser()->findChild<ToolTipHost *>();
    ASSERT_TRUE(host);
    auto *tip = qobject_cast<UIToolTip *>(host->showAt(QPoint(100, 100)));
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text(), stage.boxUser()->toolTip());
    host->hideTip();
    // Platform "2" takes away both the invitation and the picker, even from an administrator. It
    // is set back to "1" below so that the wall cell can be tried.
    model->setCurrentPlatform(QStringLiteral("2"));
    EXPECT_TRUE(stage.boxUser()->toolTip().isEmpty());
    stage.doubleClickVideo();
    EXPECT_FALSE(UIUserListWin::isShown());
    model->setCurrentPlatform(QStringLiteral("1"));
    // Only the left button's double click on the cell counts.
    testsupport::sendMouse(wall.boxUser(), wall.boxUser(), QEvent::MouseButtonDblClick, {5, 5}, Qt::RightButton);
    EXPECT_FALSE(UIUsersListWin::isShown());
    testsupport::sendMouse(wall.boxUser(), wall.boxUser(), QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton);
    EXPECT_FALSE(UIUserListWin::isShown());
    EXPECT_TRUE(UIUsersListWin::isShown());
    stage.doubleClickVideo();
    EXPECT_TRUE(UIUserListWin::isShown());
    // The pickers are shared windows, so they are removed here; otherwise isShown() could still be
    // true for a later check.
    delete UIUserListWin::win();
    delete UIUsersListWin::win();

    // On a phone a double-click toggles another participant's sound.
    model->setCurrentPlatform(QStringLiteral("3"));
    stage.setUser(makeUser("3", "Bob", 1));
    stage.doubleClickVideo();
    EXPECT_FALSE(stage.isOpenSound());
}

TEST_F(VideoLayoutTest, OneZoomWindowMovesBetweenCells)
{
    UIVideoListItem a;
    UIVideoListItem b;
    a.setUser(makeUser("3", "Ann", 1));
    b.setUser(makeUser("4", "Bob", 2));
    a.openVideoWin();
    EXPECT_TRUE(a.isZoomVideo());
    EXPECT_EQ(a.bgVideoStack()->currentIndex(), 1);
    b.openVideoWin();
    // Opening the zoom from the second cell takes it from the first, which must drop its zoom
    // state and return to page 0 without being told separately.
    EXPECT_FALSE(a.isZoomVideo());
    EXPECT_EQ(a.bgVideoStack()->currentIndex(), 0);
    EXPECT_TRUE(b.isZoomVideo());
    EXPECT_EQ(UIVideoWin::win()->user()->id(), QStringLiteral("4"));
    // The cell's own picture button does nothing while zoomed; a layout's call applies.
    b.setVideo(false, true);
    EXPECT_TRUE(b.isOpenVideo());
    b.setVideo(false, false);
    EXPECT_FALSE(b.isOpenVideo());
    // Switches the picture on again before closing, so that the zoom alone is what changes next.
    b.setVideo(true, false);
    // A layout closes it without a notice: the window goes, the picture comes back.
    b.closeVideoWin();
    EXPECT_FALSE(b.isZoomVideo());
    EXPECT_FALSE(UIVideoWin::isShown());

    // Refused while the bandwidth mode is on; nothing opens.
    model->setCbBandwidthMode(true);
    a.openVideoWin();
    EXPECT_FALSE(a.isZoomVideo());
    EXPECT_FALSE(UIVideoWin::isShown());
}

TEST_F(VideoLayoutTest, TheMonitoringCellResumesOnlyForItsOwnParticipant)
{
    UIVideoListItem cell(VideoCellKind::Monitoring);
    cell.setVideoType(QStringLiteral("video"));
    cell.setIsHideButton(true);
    cell.setUser(makeUser("3", "Teacher", 0));
    EXPECT_FALSE(cell.imgHide()->isHidden());
    EXPECT_FALSE(cell.locationBox()->isVisibleTo(&cell));
    EXPECT_TRUE(cell.lblName()->text().isEmpty());
    cell.openVideoWin();
    ASSERT_TRUE(cell.isZoomVideo());
    // Read after the zoom has opened, so that only plays caused by the two close notices are
    // counted.
    const int plays = cell.minVideo()->playCount();
    // A close notice for someone else clears the zoom but does not resume.
    cell.closeVideoWin(QStringLiteral("9"));
    EXPECT_FALSE(cell.isZoomVideo());
    EXPECT_EQ(cell.minVideo()->playCount(), plays);
    cell.closeVideoWin(QStringLiteral("3"));
    // The zoom was already cleared by the notice for the other id, and the cell resumes all the
    // same: resuming depends on the id matching, not on the cell still being zoomed.
    EXPECT_EQ(cell.minVideo()->playCount(), plays + 1);
    // Its hide image hides the own corner cell.
    cell.showPollingHandle();
    delete UIPollingWin::win();
}
