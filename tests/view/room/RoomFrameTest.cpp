// The room view's life: the meeting with the room's data, the set-up run, the shared-file list,
// the panels and the synchronised switching, and the main stack by room mode.

#include "RoomFrameFixture.h"
#include "support/ClickGestures.h"
#include "support/NothingHappens.h"

#include "event/SynchOperateEvent.h"
#include "model/QvliveListSorts.h"
#include "model/TaskList.h"
#include "platform/net/NetConnection.h"
#include "video/layout/UIVideoLayoutArea.h"
#include "view/share/UIShareScreen.h"
#include "view/whiteboard/UITabNavigator.h"
#include "video/CameraVideo.h"
#include "view/listen/UIListeningWin.h"
#include "view/right/UIRight.h"

#include "common/ElidedLabel.h"
#include "common/UIToolTip.h"
#include "viewkit/ToolTipHost.h"
#include "view/room/UITop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>
#include <QStackedWidget>

// Tests the room view by writing to the shared model and room, running the set-up, and reading
// back widgets, model lists and the events recorded by type. Most room tests first set what must
// hold at creation, then call makeView, then roomDataArrives, which runs reInit only once a view
// has raised the model's init flag. Calling roomDataArrives again repeats the set-up, so several
// tests check which effects recur and which happen once. Other tests skip the set-up and change a
// property directly, checking that the existing view follows it. The two ToolTipHost tests use
// plain widgets without the room fixture.
TEST_F(RoomFrameTest, SetsUpWhenViewAndRoomDataMeetInEitherOrderAndAgainOnLaterData)
{
    // The view first: the data's arrival sets it up.
    makeView();
    EXPECT_EQ(model->uiRoom(), view.get());
    EXPECT_EQ(view->reInitCount(), 0);
    roomDataArrives();
    EXPECT_EQ(view->reInitCount(), 1);
    roomDataArrives();
    EXPECT_EQ(view->reInitCount(), 2);

    // The data first: the view's own start sets it up.
    view.reset();
    // The first half needed this flag raised for roomDataArrives to reach reInit. It is lowered
    // here so the new view starts as if none had been initialised, and only its own init can bring
    // the count to 1.
    model->setInitRoomFlag(false);
    model->setLoadRoomDataFlag(true);
    makeView();
    EXPECT_EQ(view->reInitCount(), 1);
}

// The stored messages go into the model before the view exists, so the line counts separate what
// creation writes to the chat from what each set-up adds.
TEST_F(RoomFrameTest, ShowsTheStoredHistoryOnceAndTheSystemLinesFirst)
{
    for (const char *text : {"hello", "again"}) {
        platform::Value message = platform::Value::object();
        message.set(QStringLiteral("content"), QString::fromLatin1(text));
        message.set(QStringLiteral("userName"), QStringLiteral("Bob"));
        model->messageList()->append(message);
    }
    model->setCurrentVersion(QStringLiteral("v:1"));
    // Bans this user from chatting, which makes every set-up add one notice line.
    self->setLimitMessageFlag(1);
    makeView();
    EXPECT_EQ(chat->lineCount(), 2);          // the version and the connection notice
    roomDataArrives();
    // 2 lines from before, 1 ban notice and 2 stored messages make 5. A history shown again on the
    // next arrival would give 8 there instead of 6.
    EXPECT_EQ(chat->lineCount(), 5);          // the chat ban notice and the two stored messages
    roomDataArrives();
    EXPECT_EQ(chat->lineCount(), 6);          // only the ban notice again
    // The flag lives in the model, not in the view, and stands for the history having been shown.
    EXPECT_TRUE(model->showMessageDataFlag());
}

// The rows agree with a width of min(photo width, room width - 100) and a height of room height -
// 100. For the first row, 500 - 100 = 400 is less than 640, so the width is cut to 400, and 600 -
// 100 gives 500. In the last row 900 is exactly the limit of 1000 - 100 and stays.
TEST_F(RoomFrameTest, FitsTheWindowsIntoTheRoom)
{
    struct Case { double width, height, photoWidth; double expectWidth, expectWinHeight; };
    const Case cases[] = {{500, 600, 640, 400, 500}, {1000, 625, 640, 640, 525}, {1000, 624, 900, 900, 524}};
    makeView();
    for (const Case &c : cases) {
        model->setRoomWidth(c.width);
        model->setRoomHeight(c.height);
        // The set-up writes its result back into this same model value, so it has to be set anew
        // for each row; otherwise the 400 of the first row would be the input of the second.
        model->setCamPhotoWidth(c.photoWidth);
        roomDataArrives();
        EXPECT_EQ(model->camPhotoWidth(), c.expectWidth);
        EXPECT_EQ(model->camPhotoWinHeight(), c.expectWinHeight);
    }
}

TEST_F(RoomFrameTest, RestoresThePanelAndTheWhiteboardTab)
{
    for (const char *page : {"0", "1", "2"})
        model->wbPageList()->append(platform::Value(QString::fromLatin1(page)));
    makeView();
    struct Case { const char *navigator; QWidget *(UIRoom::*page)() const; };
    // The last two rows hold codes that name no panel: an empty one, and one that belongs to the
    // right-hand column. Both end on the whiteboard.
    const Case cases[] = {{"selectPlayer", &UIRoom::playerArea},
                          {"selectShareScreen", &UIRoom::shareScreenArea},
                          {"selectHandwrite", &UIRoom::handwriteArea},
                          {"selectWhiteBoard", &UIRoom::whiteBoardArea},
                          {"", &UIRoom::whiteBoardArea},
                          {"setRightWidth", &UIRoom::whiteBoardArea}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.navigator);
        room->setCurrentNavigator(QString::fromLatin1(c.navigator));
        room->setWbCurrentTab(2);
        roomDataArrives();
        EXPECT_EQ(view->tabStack()->currentWidget(), (view.get()->*c.page)());
        // The set-up runs once per row over the same three pages, so a count that stays at 3 shows
        // that pages are not added a second time.
        EXPECT_EQ(view->tabNavigator()->qvRichTabNavigator()->count(), 3);
        // A page's object name is its id from the page list. Tab 2, counted from 0, is the third
        // page, whose id is also "2".
        EXPECT_EQ(view->tabNavigator()->qvRichTabNavigator()->currentWidget()->objectName(), QStringLiteral("2"));
    }
    // Restoring the stored panel must not be announced as if the user had switched; otherwise
    // merely entering the room would send an operation.
    EXPECT_EQ(sentCount("synchOperateEvent"), 0);
}

// The user type is set before the view is made, and the set-up then turns synchronisation on
// without anyone touching the switch. Each of the first two arrivals sends one synchEvent, hence
// 2.
TEST_F(RoomFrameTest, PresenterTurnsSynchronisationOnAndJoinsTheTaskListOnce)
{
    self->setUserType(QStringLiteral("isServer"));
    makeView();
    roomDataArrives();
    roomDataArrives();
    EXPECT_TRUE(model->cbSynchOperate());
    EXPECT_EQ(sentCount("synchEvent"), 2);
    // Taken after two set-ups, so the comparison below shows that a third one adds no further
    // task.
    const int tasks = model->taskArray()->size();
    roomDataArrives();
    EXPECT_EQ(model->taskArray()->size(), tasks);  // the room view joins once

    // One poll per period however often the set-up ran: 40 ticks of 500 ms with 10 s polls.
    room->setPollingFlag(1);
    room->setPollingLength(10);
    room->setRoomMode(1);
    room->setRoomLayout(QStringLiteral("4"));
    // Nothing calls this object directly; the pointer keeps the layout area alive while the clock
    // runs.
    auto stage = std::make_unique<UIVideoLayoutArea>();
    platform::Value candidate = platform::Value::object();
    candidate.set(QStringLiteral("id"), QStringLiteral("u9"));
    // Puts u9 on the polling list and on the user list as well, so the candidate counts as present
    // in the room.
    addCandidate(candidate);
    model->restartTaskTick();
    clock.advance(500 * 40);
    // 40 × 500 ms is 20 s, and at one poll per 10 s that makes 2. The set-up has run three times
    // by now, so a task that joined on each run would poll too often.
    EXPECT_EQ(sentCount("pollingEvent"), 2);
}

// A file is admitted if it is public, belongs to the room (owner 0) or belongs to the user; an
// isAdmin user also gets other users' private files. The order is by id as a number, descending:
// 10, 9, 7, 3. Compared as text, "10" would come last.
TEST_F(RoomFrameTest, AdmitsSharedFilesByOwnerAndSortsNewestFirst)
{
    const QByteArray files =
        "<?xml version=\"1.0\"?><root><uploadFileList>"
        "<uploadFile><id>3</id><userID>u7</userID><publicFile>1</publicFile><fileName>public</fileName></uploadFile>"
        "<uploadFile><id>10</id><userID>0</userID><publicFile>0</publicFile><fileName>room</fileName></uploadFile>"
        "<uploadFile><id>7</id><userID>u1</userID><publicFile>0</publicFile><fileName>mine</fileName></uploadFile>"
        "<uploadFile><id>9</id><userID>u7</userID><publicFile>0</publicFile><fileName>theirs</fileName></uploadFile>"
        "</uploadFileList></root>";
    struct Case { const char *type; double roomAdmin; QString limit; QStringList expected; bool asks; };
    // The last two rows differ only in the room admin value: with the limit on, an ordinary user
    // does not even ask for the list, while a room admin does. That right does not extend to
    // "theirs", which stays hidden from the room admin of type isUser.
    const Case cases[] = {
        {"isUser", 0, "", {"room", "mine", "public"}, true},
        {"isAdmin", 1, "", {"room", "theirs", "mine", "public"}, true},
        {"isUser", 0, "1", {}, false},
        {"isUser", 1, "1", {"room", "mine", "public"}, true},
    };
    server.reply("listUploadFile", files);
    makeView();
    int asked = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        // Emptied so that the wait below is met by this row's answer and not by entries left from
        // the row before.
        model->shareFileList()->clear();
        self->setUserType(QString::fromLatin1(c.type));
        self->setRoomAdmin(c.roomAdmin);
        config.insert(QStringLiteral("limitShareFile"), c.limit);
        roomDataArrives();
        if (!c.asks) {
            // There is no event to wait for when nothing should be asked, so the test lets some
            // time pass before it compares the request count.
            testsupport::nothingHappensFor(100);
            EXPECT_EQ(server.requests("listUploadFile").size(), asked);
            continue;
        }
        // The answer arrives asynchronously, so the names can be read only once the list has its
        // expected length.
        ASSERT_TRUE(testsupport::waitUntil([&] { return model->shareFileList()->size() == c.expected.size(); }));
        QStringList names;
        for (int i = 0; i < model->shareFileList()->size(); ++i)
            names << model->shareFileList()->at(i).get(QStringLiteral("fileName")).toString();
        EXPECT_EQ(names, c.expected);
        // Exactly one request per admitted arrival. The counter goes 1, 2, stays at 2 for the row
        // that does not ask, and ends at 3.
        EXPECT_EQ(server.requests("listUploadFile").size(), ++asked);
    }
}

// The reply breaks off inside its closing tag and cannot be parsed. The entry put in beforehand
// shows whether the list was cleared before the reply proved readable.
TEST_F(RoomFrameTest, AnUnreadableFileListKeepsTheListItHad)
{
    server.reply("listUploadFile", "<html>busy</html");
    platform::Value kept = platform::Value::object();
    kept.set(QStringLiteral("id"), QStringLiteral("1"));
    model->shareFileList()->append(kept);
    makeView();
    roomDataArrives();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !server.requests("listUploadFile").isEmpty(); }));
    // The wait above ends when the server has seen the request, which is before the view has
    // handled the reply. This pause gives the reply time to arrive.
    testsupport::nothingHappensFor(100);
    EXPECT_EQ(model->shareFileList()->size(), 1);
}

TEST_F(RoomFrameTest, MainStackFollowsTheRoomMode)
{
    // The view has to cope with being created while no room is set, and then shows page 0.
    model->setCurrentRoom(nullptr);
    makeView();
    EXPECT_EQ(view->mStack()->currentIndex(), 0);
    model->setCurrentRoom(room);
    // Only mode 2 selects page 1; an unknown mode such as 7 and a NaN fall back to page 0. The 2
    // comes up twice so that the stack is seen to go there and back. No set-up runs in between:
    // the stack follows the room's property itself.
    const std::pair<double, int> modes[] = {{2.0, 1}, {0.0, 0}, {1.0, 0}, {2.0, 1}, {7.0, 0}, {std::nan(""), 0}};
    for (const auto &[mode, index] : modes) {
        room->setRoomMode(mode);
        EXPECT_EQ(view->mStack()->currentIndex(), index) << mode;
    }
}

TEST_F(RoomFrameTest, PanelSwitchingIsSentOnlyWithSynchronisationOn)
{
    makeView();
    view->showScreenShare();
    EXPECT_EQ(view->tabStack()->currentWidget(), view->shareScreenArea());
    EXPECT_EQ(sentCount("synchOperateEvent"), 0);
    // The highlight follows the shown panel even with synchronisation off; only the sending
    // depends on the switch.
    EXPECT_EQ(view->highlightOpacity(1), 1);
    EXPECT_EQ(view->highlightOpacity(0), 0);

    model->setCbSynchOperate(true);
    view->showWhiteboard();
    view->showWhiteboard();             // sent again although already shown
    view->showPlayer();
    ASSERT_EQ(sentCount("synchOperateEvent"), 3);
    // The list returned here is a temporary copy, but the recorded events are still held by the
    // fixture's own map, so the plain pointer stays valid for the checks below.
    const auto *last = static_cast<const SynchOperateEvent *>(sent.value("synchOperateEvent").last().get());
    EXPECT_EQ(last->operateCode, QStringLiteral("selectPlayer"));
    EXPECT_EQ(last->operateUserID, QStringLiteral("u1"));

    view->tabStack()->setCurrentIndex(2);     // whoever switches, the highlight follows
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(view->highlightOpacity(i), i == 2 ? 1 : 0);

    // The argument is a switch and not a width in pixels: 1 folds the right-hand column away, 0
    // lets it grow to 322 again.
    view->setRightWidth(1);
    EXPECT_EQ(view->rightBox()->width(), 0);
    view->setRightWidth(0);
    EXPECT_EQ(view->rightBox()->maximumWidth(), 322);
}

TEST(ToolTipHost, ShowsThePlainTextWithinItsWidthAndGoesWithTheTarget)
{
    // Tips are top-level windows, so they are found through the application and not as children of
    // the target. Hidden ones are left out because a host may keep its tip after hiding it.
    const auto shownTips = [] {
        QList<UIToolTip *> shown;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *tip = qobject_cast<UIToolTip *>(w); tip && tip->isVisible())
                shown << tip;
        return shown;
    };
    const auto ask = [](QWidget *target) {
        QHelpEvent request(QEvent::ToolTip, QPoint(1, 1), target->mapToGlobal(QPoint(1, 1)));
        return QApplication::sendEvent(target, &request);
    };
    // Allocated without an owner because the test itself deletes the target while its tip is still
    // up.
    auto *target = new QWidget;
    target->setToolTip("<i>from the network</i>");
    ToolTipHost::install(target, ToolTipHost::textTip(120));
    target->show();
    ask(target);
    ASSERT_EQ(shownTips().size(), 1);
    UIToolTip *tip = shownTips().constFirst();
    // The markup comes through as typed. Texts can come from other users, so the label must show
    // the tags and not interpret them.
    EXPECT_EQ(tip->text(), "<i>from the network</i>");
    EXPECT_EQ(tip->label()->textFormat(), Qt::PlainText);
    EXPECT_LE(tip->label()->width(), 120);
    // Qt's own tip would appear if the help event went on to the widget's default handling.
    EXPECT_FALSE(QToolTip::isVisible());
    // A target that goes away while its tip is up takes the tip with it.
    delete target;
    // Qt carries out deleteLater only when deferred deletions are processed, and no event loop
    // runs here, so they are flushed by hand before looking for the tip.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shownTips().isEmpty());

    // A cut label's whole text shows while its button has no tip of its own; the button's own
    // text wins when it has one.
    QWidget button;
    button.resize(40, 20);
    auto *label = new ElidedLabel(&button);
    label->setText(QStringLiteral("A rather long label"));
    label->setGeometry(0, 0, 30, 20);
    ToolTipHost::install(&button, ToolTipHost::wholeTextTip(label));
    ToolTipHost::install(&button, ToolTipHost::textTip(0));
    button.show();
    // A precondition: at 30 pixels the text must really be cut, or there would be no reason for
    // the label's whole text to show.
    ASSERT_TRUE(label->isElided());
    ask(&button);
    ASSERT_EQ(shownTips().size(), 1);
    EXPECT_EQ(shownTips().constFirst()->text(), QStringLiteral("A rather long label"));
    button.setToolTip(QStringLiteral("Own tip"));
    ask(&button);
    // Two hosts sit on the same button, yet only one tip may be visible, so the label's tip has to
    // be gone once the button's own appears.
    ASSERT_EQ(shownTips().size(), 1);
    EXPECT_EQ(shownTips().constFirst()->text(), QStringLiteral("Own tip"));
}

// A tip near the screen's right or bottom edge stays whole on the screen: at the pointer it opens
// to the pointer's other side (never under it), beside an anchor it moves in from the edge.
TEST(ToolTipHost, KeepsTheTipOnTheScreen)
{
    QWidget target;
    target.setToolTip(QStringLiteral("A tip of some length to show"));
    QWidget anchor;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char *name;
        QPoint pointer;
        bool anchored;
    };
    // The edge rows lie 2 pixels inside the screen. With the usual offset of 12 to the right and
    // 16 down, the tip would start 10 pixels past the right edge or 14 past the bottom one, so it
    // has to be moved.
    const Case cases[] = {
        {"middle", area.center(), false},
        {"right edge", QPoint(area.right() - 2, area.center().y()), false},
        {"bottom edge", QPoint(area.center().x(), area.bottom() - 2), false},
        {"corner", area.bottomRight() - QPoint(2, 2), false},
        {"anchored at the corner", area.bottomRight() - QPoint(2, 2), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        anchor.move(c.pointer);
        // With a null anchor the tip is placed by the pointer, otherwise beside the anchor, which
        // was moved to the same point just before.
        ToolTipHost *host = ToolTipHost::install(&target, ToolTipHost::textTip(0),
                                                 ToolTipHost::Placement{c.anchored ? &anchor : nullptr, 10, 10});
        QWidget *tip = host->showAt(c.pointer);
        ASSERT_TRUE(tip);
        const QRect shown = tip->frameGeometry();
        EXPECT_TRUE(area.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
        if (!c.anchored) {
            // Simply pushing the tip back onto the screen would lay it over the pointer in the
            // corner. Anchored tips are exempt, as they are placed by the anchor.
            EXPECT_FALSE(shown.contains(c.pointer));
        }
        // Only in the middle is there room on all sides, so only there can the exact offset be
        // expected.
        if (QLatin1String(c.name) == QLatin1String("middle")) {
            EXPECT_EQ(tip->pos(), c.pointer + QPoint(12, 16));
        }
        host->hideTip();
        // Each row installs a new host on the same target; without this the earlier ones, with
        // their other placement, would still be attached.
        delete host;
    }
}

TEST_F(RoomFrameTest, TheRoomNameAndTheNavigationShowTheApplicationsOwnTip)
{
    model->setCurrentPlatform(QStringLiteral("1"));
    model->setLimitEditRoomFlag(0);
    self->setRoomAdmin(1);
    makeView();
    QList<QWidget *> targets{view->uiTop()->tiRoomName()};
    for (int i = 0; i < 4; ++i)
        targets << view->naviEntry(i);
    for (QWidget *target : targets) {
        SCOPED_TRACE(target->objectName().toStdString());
        ASSERT_FALSE(target->toolTip().isEmpty());
        const QPoint centre = target->rect().center();
        QHelpEvent request(QEvent::ToolTip, centre, target->mapToGlobal(centre));
        QCoreApplication::sendEvent(target, &request);
        // The host is a child of its target, which is how the test reaches the tip without the
        // view handing it out.
        auto *host = target->findChild<ToolTipHost *>();
        ASSERT_TRUE(host);
        auto *tip = qobject_cast<UIToolTip *>(host->tip());
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->text(), target->toolTip());
        EXPECT_FALSE(QToolTip::isVisible());
        host->hideTip();
    }
}

// The entry needs more than 882 pixels: hidden at 882, shown at 883. The second width is set on
// the finished view, so the entry follows the model without a new set-up.
TEST_F(RoomFrameTest, ApplicationsEntryNeedsRoomAndIconsFollowThePointer)
{
    model->setRoomWidth(882);
    makeView();
    EXPECT_FALSE(view->naviEntry(4)->isVisibleTo(view.get()));
    model->setRoomWidth(883);
    EXPECT_TRUE(view->naviEntry(4)->isVisibleTo(view.get()));

    // The images are compared by content, so the pointer's leaving must bring back exactly the
    // picture shown before it entered.
    const QImage normal = view->naviImage(0)->pixmap().toImage();
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(view->naviEntry(0), &enter);
    EXPECT_NE(view->naviImage(0)->pixmap().toImage(), normal);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view->naviEntry(0), &leave);
    EXPECT_EQ(view->naviImage(0)->pixmap().toImage(), normal);
}

TEST_F(RoomFrameTest, ScaleAndSharerLabelsFollowTheRoomAndTheSharer)
{
    makeView();
    // Only -1 and -2 select the adaptive labels; every other value in the table, 0 and NaN
    // included, reads as original size.
    const std::pair<double, const char *> scales[] = {{-1.0, "<Public_AdaptiveWidth>"}, {-2.0, "<Public_AdaptiveSize>"},
                                                      {1.0, "<Public_OriginalSize>"}, {0.0, "<Public_OriginalSize>"},
                                                      {std::nan(""), "<Public_OriginalSize>"}};
    for (const auto &[scale, text] : scales) {
        room->setSsScale(scale);
        EXPECT_EQ(view->scaleLabel()->text(), QString::fromLatin1(text));
    }
    // Without a sharer the label is empty, not the sentence with a gap where the name belongs.
    EXPECT_EQ(view->sharerLabel()->text(), QString());
    auto sharer = std::make_shared<User>();
    sharer->setName(QStringLiteral("<b>Bob</b>"));
    model->setCurrentShareScreenUser(sharer);
    EXPECT_EQ(view->sharerLabel()->text(), QStringLiteral("<b>Bob</b> shares"));
    // The sharer object stays the same and only its name changes, so the label must watch the
    // user's name as well as the model's current sharer.
    sharer->setName(QStringLiteral("Rob"));
    EXPECT_EQ(view->sharerLabel()->text(), QStringLiteral("Rob shares"));
}

TEST_F(RoomFrameTest, ConnectionOfThePublisherAndTheScreenViewer)
{
    makeView();
    auto play = std::make_shared<platform::net::NetConnection>();
    auto publish = std::make_shared<platform::net::NetConnection>();
    model->setVideoNetConnection(play);
    model->setPublishVideoNetConnection(publish);
    // Type "1" takes the publishing connection; "0" and an empty type take the playing one.
    // Starting with "1" makes the step to "0" a real change for both the camera and the shared
    // screen.
    const std::pair<const char *, qvlive::NetConnectionPtr> types[] = {{"1", publish}, {"0", play}, {"", play}};
    for (const auto &[type, expected] : types) {
        model->setRtmptVideoType(QString::fromLatin1(type));
        EXPECT_EQ(view->cameraVideo()->netConnection(), expected) << type;
        EXPECT_EQ(view->uiShareScreenArea()->netConnection(), expected) << type;
    }
}

// Both users wait in the queue, but only u1, the signed-in user, is on the video list. So both
// must lose their place, while only u1 gets the video flag.
TEST_F(RoomFrameTest, OutsideTeachingModeTheUsersLeaveTheQueueAndTheOwnVideoPublishes)
{
    for (const char *id : {"u1", "u2"}) {
        platform::Value user = platform::Value::object();
        user.set(QStringLiteral("id"), QString::fromLatin1(id));
        user.set(QStringLiteral("onMic"), 1);
        user.set(QStringLiteral("micNO"), 3);
        model->userList()->append(user);
    }
    platform::Value video = platform::Value::object();
    video.set(QStringLiteral("id"), QStringLiteral("u1"));
    model->videoList()->append(video);
    makeView();
    roomDataArrives();                        // teaching mode: nothing changes
    EXPECT_EQ(model->userList()->at(0).get(QStringLiteral("onMic")).toNumber(), 1);
    EXPECT_FALSE(view->cameraVideo()->isExecute());

    room->setRoomMode(1);
    roomDataArrives();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(model->userList()->at(i).get(QStringLiteral("onMic")).toNumber(), 0);
        // This number marks an entry without a place in the queue; being so large, it sorts behind
        // every real place.
        EXPECT_EQ(model->userList()->at(i).get(QStringLiteral("micNO")).toNumber(), 999999999);
        EXPECT_EQ(model->userList()->at(i).get(QStringLiteral("videoFlag")).toNumber(), i == 0 ? 1 : 0);
    }
}

// The user list keeps its sort while the entries change: everyone still leaves the queue, and the
// own entry is found on the video list (its camera publishes) whatever place it had.
TEST_F(RoomFrameTest, OutsideTeachingModeEveryEntryOfTheSortedListLeavesTheQueue)
{
    // With a sort in force, changing an entry's queue values can move it at once. A pass by index
    // over the live list could then skip one entry and meet another twice.
    model->userList()->setSort(QvliveListSorts::userList());
    struct Entry { const char *id; double onMic; double micNO; };
    // The places run against the order of the ids, so clearing them reshuffles the list. u4 is
    // already out of the queue, and u5 has an onMic of 2, which must be cleared just like a 1.
    for (const Entry &e : {Entry{"u1", 1, 3}, Entry{"u2", 1, 2}, Entry{"u3", 1, 1}, Entry{"u4", 0, 999999999},
                           Entry{"u5", 2, 4}}) {
        platform::Value user = platform::Value::object();
        user.set(QStringLiteral("id"), QString::fromLatin1(e.id));
        user.set(QStringLiteral("userType"), QStringLiteral("isUser"));
        user.set(QStringLiteral("onMic"), e.onMic);
        user.set(QStringLiteral("micNO"), e.micNO);
        model->userList()->append(user);
    }
    platform::Value video = platform::Value::object();
    video.set(QStringLiteral("id"), QStringLiteral("u1"));
    model->videoList()->append(video);
    room->setRoomMode(1);
    makeView();
    roomDataArrives();
    ASSERT_EQ(model->userList()->size(), 5);
    // Checked by id and not by position, since the order after the set-up is not what matters
    // here.
    for (const platform::Value &entry : model->userList()->items()) {
        const QString id = entry.get(QStringLiteral("id")).toString();
        EXPECT_EQ(entry.get(QStringLiteral("onMic")).toNumber(), 0) << id.toStdString();
        EXPECT_EQ(entry.get(QStringLiteral("micNO")).toNumber(), 999999999) << id.toStdString();
        EXPECT_EQ(entry.get(QStringLiteral("videoFlag")).toNumber(), id == QLatin1String("u1") ? 1 : 0) << id.toStdString();
    }
}

TEST_F(RoomFrameTest, MicrophoneOnEntryAndListeningLimit)
{
    config.insert(QStringLiteral("enterOnMic"), QStringLiteral("1"));
    room->setRoomMaxUsers(2);
    room->setAutoMic(1);
    makeView();
    roomDataArrives();
    EXPECT_EQ(sentCount("queueMicEvent"), 1);
    // With room for three the set-up no longer asks for the microphone, so the count stays at 1
    // although it ran again.
    room->setRoomMaxUsers(3);
    roomDataArrives();
    EXPECT_EQ(sentCount("queueMicEvent"), 1);

    self->setVisitor(1);
    room->setListenFlag(1);
    room->setListenTime(45);
    roomDataArrives();
    // The window is reached through a static accessor that is null while none is open, so this
    // check must come before its time is read.
    ASSERT_NE(UIListeningWin::win(), nullptr);
    EXPECT_EQ(UIListeningWin::win()->listenTime(), 45);
    // Any value of the room's converts as the listening notification's does.
    for (const double seconds : {1e12, -1e12, std::nan("")}) {
        // 1e12 does not fit an int, and converting it or a NaN with a plain cast is undefined in
        // C++. The expected number is therefore taken from the same Value conversion.
        room->setListenTime(seconds);
        roomDataArrives();
        EXPECT_EQ(UIListeningWin::win()->listenTime(), platform::Value(seconds).toInt()) << seconds;
    }
}

TEST_F(RoomFrameTest, ClosingTheLocalDeviceGivesUpOnlyTheOwnMicrophone)
{
    makeView();
    auto other = std::make_shared<User>();
    other->setId(QStringLiteral("u2"));
    // Somebody else holds the microphone: the own camera still stops, but no event may take the
    // microphone from u2.
    model->setCurrentMicUser(other);
    view->closeLocalDevice();
    EXPECT_FALSE(view->cameraVideo()->isExecute());
    EXPECT_EQ(sentCount("onMicDownEvent"), 0);
    model->setCurrentMicUser(self);
    view->closeLocalDevice();
    EXPECT_EQ(sentCount("onMicDownEvent"), 1);
}

TEST_F(RoomFrameTest, ClosingTheConnectionShowsTheErrorView)
{
    makeView();
    // Raised first, so that finding it lowered afterwards is the work of closeNetConnection.
    model->setReconnectFlag(true);
    view->closeNetConnection();
    EXPECT_FALSE(model->reconnectFlag());
    EXPECT_EQ(RootViewStack::lastRequested(), 5);
}

// The navigation entries, the applications entry and the shared screen's zoom box act on a
// left click alone: a right click or a press dragged off them changes nothing.
TEST_F(RoomFrameTest, TheNavigationAndTheZoomBoxActOnALeftClickAlone)
{
    makeView();
    for (int entry = 0; entry < 4; ++entry) {
        SCOPED_TRACE(entry);
        const auto panel = UIRoom::Panel(entry);
        // The neighbouring panel, wrapping from entry 3 to panel 0. Selecting it first ensures
        // that the entry's own panel is not already shown when a click is judged.
        const auto other = UIRoom::Panel((entry + 1) % 4);
        testsupport::expectOnlyALeftClickActs(
            view->naviEntry(entry), [&] { view->selectPanel(other); }, [&] { return view->shownPanel() == panel; });
    }
    // The model may hold no menu yet before the first click, so a null pointer counts as not
    // shown.
    const auto shown = [](QWidget *menu) { return menu && menu->isVisible(); };
    testsupport::expectOnlyALeftClickActs(
        view->naviEntry(4), [&] { if (QWidget *menu = model->uiAppMenu()) menu->hide(); },
        [&] { return shown(model->uiAppMenu()); });
    testsupport::expectOnlyALeftClickActs(
        view->sBox(), [&] { if (QWidget *menu = model->uiSSScaleMenu()) menu->hide(); },
        [&] { return shown(model->uiSSScaleMenu()); });
}
