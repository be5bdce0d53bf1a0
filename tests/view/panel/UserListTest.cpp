/*
 * Drives the participant list, its rows and the user tip through the shared room model, and checks
 * what the widgets then show or send. Tests change the model's collection, the room mode or the
 * viewer's own rights, and the widgets are expected to follow without being told. Clicks go the
 * other way: they set the model's list flag or send events, which the fixture has captured into
 * lists the tests clear and count. Rows and tips are also built alone, without a list, where a
 * single entry is enough. Rights and mode are mostly set before a widget is built, and changed
 * afterwards where the following itself is tested.
 */
#include "common/UIAlert.h"
#include "PanelFixture.h"
#include "support/ClickGestures.h"

#include "assets/EmbedUtil.h"
#include "event/HoldVideoEvent.h"
#include "event/HugVideoEvent.h"
#include "event/OnMicEvent.h"
#include "model/QvliveListSorts.h"
#include "WebAppServer.h"
#include "viewkit/RemoteImage.h"
#include "viewkit/ToolTipHost.h"
#include "viewkit/WebPictureLoader.h"
#include "view/message/UIMessage.h"
#include "view/userlist/UIUserList.h"
#include "view/userlist/UIUserListItem.h"
#include "view/userlist/UIUserTip.h"
#include "vo/FieldSource.h"
#include "vo/User.h"

#include <QBuffer>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>

namespace {

// Fixture for the list and its rows. It adds captures of the four events the row icons can send,
// so a test can count what a click caused.
class UserListTest : public PanelTest
{
protected:
    // The base set-up runs first because the captures rely on the fixture it prepares. They start
    // before a test builds its widgets, so no click is missed.
    void SetUp() override
    {
        PanelTest::SetUp();
        micEvents = capture(OnMicEvent::ON_MIC_UP_EVENT);
        micDownEvents = capture(OnMicEvent::ON_MIC_DOWN_EVENT);
        stageDown = capture(HugVideoEvent::HUG_DOWN_VIDEO_EVENT);
        wallDown = capture(HoldVideoEvent::HOLD_DOWN_VIDEO_EVENT);
    }

    // Builds a row outside any list, fed directly with one entry. It is never shown unless the
    // test shows it, which is why the tests ask isHidden() of its parts: isVisible() is false for
    // a child of an unshown parent.
    std::unique_ptr<UIUserListItem> rowOf(const platform::Value &value)
    {
        auto item = std::make_unique<UIUserListItem>();
        item->setData(value);
        return item;
    }

    // The names are read from the row widgets and not from the collection, so a list that failed
    // to follow its model would be noticed.
    QStringList listedNames(const UIUserList &list) const
    {
        QStringList names;
        for (int i = 0; i < list.rowCount(); ++i)
            names << list.row(i)->account()->text();
        return names;
    }

    // The captures fill these while a test runs; a test clears a list before the click it wants to
    // count.
    std::shared_ptr<QList<platform::events::EventPtr>> micEvents, micDownEvents, stageDown, wallDown;
};

TEST_F(UserListTest, RowsFollowTheCollectionInItsSortOrder)
{
    // The list exists before the collection has entries, so each change below must reach it as a
    // live update.
    UIUserList list;
    auto users = model->userList();
    // With the sort set first, each entry is placed as it arrives: Cy is appended before Bob but
    // listed after him.
    users->setSort(QvliveListSorts::userList());
    users->append(entry("u3", "Cy"));
    users->append(entry("t1", "Teacher", "isServer"));
    users->append(entry("u2", "Bob"));
    EXPECT_EQ(listedNames(list), (QStringList{"Teacher", "Bob", "Cy"}));
    users->append(entry("a1", "Admin", "isAdmin"));
    EXPECT_EQ(listedNames(list), (QStringList{"Admin", "Teacher", "Bob", "Cy"}));
    // The position is looked up because the sort, not the order of appending, decides it.
    users->removeAt(users->indexWhere([](const platform::Value &v) { return v.get("id").toString() == "u2"; }));
    EXPECT_EQ(listedNames(list), (QStringList{"Admin", "Teacher", "Cy"}));
    // A replaced entry reaches its row; a new collection replaces every row.
    users->replace(2, entry("u3", "Cyrus"));
    EXPECT_EQ(listedNames(list), (QStringList{"Admin", "Teacher", "Cyrus"}));
    // This collection has no sort set, so Yan simply follows Zoe in order of appending. The append
    // also proves that the list now listens to the new collection.
    model->setUserList(std::make_shared<qvlive::ValueList>(QList<platform::Value>{entry("z9", "Zoe")}));
    EXPECT_EQ(listedNames(list), QStringList{"Zoe"});
    model->userList()->append(entry("y8", "Yan"));
    EXPECT_EQ(listedNames(list), (QStringList{"Zoe", "Yan"}));
}

TEST_F(UserListTest, AMoveShiftsOnlyItsRowAndEachHeadPictureIsFetchedOnce)
{
    // The loader is shared by the whole process; pictures kept from an earlier test would spoil
    // the count of requests.
    WebPictureLoader::instance().clearForTesting();
    WebAppServer server;
    QImage face(20, 20, QImage::Format_RGB32);
    face.fill(Qt::darkCyan);
    // The picture is encoded to PNG in memory, so the server has real image bytes to send and the
    // test needs no file.
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    face.save(&png, "PNG");
    server.reply("head", png.data());
    const QString head = server.url() + QStringLiteral("?action=head");
    // Three entries with the same picture address; just Cy's onMic varies, so a change of order
    // can come from nothing else.
    const auto people = [&](double cyOnMic) {
        return QList<platform::Value>{entry("u1", "Ann", "isUser", {{"headImg", head}, {"onMic", 0}}),
                                      entry("u2", "Bob", "isUser", {{"headImg", head}, {"onMic", 0}}),
                                      entry("u3", "Cy", "isUser", {{"headImg", head}, {"onMic", cyOnMic}})};
    };
    // A row names its picture only while it shows a built-in one. An empty name together with a
    // pixmap therefore means that the fetched picture is on display.
    const auto showsPicture = [](UIUserListItem *row) {
        return row->headPictureName().isEmpty() && !row->headPicture()->pixmap().isNull();
    };

    UIUserList list;
    auto users = model->userList();
    users->setSort(QvliveListSorts::userList());
    for (const platform::Value &person : people(0))
        users->append(person);
    // Fetching is asynchronous, so the rows get time to receive the picture before the requests
    // are counted.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return showsPicture(list.row(0)) && showsPicture(list.row(1)) && showsPicture(list.row(2));
    }));
    EXPECT_EQ(server.requests("head").size(), 1);           // three rows, one address, one request

    // Cy raises a hand and moves to the top: the rows are the same widgets in a new order.
    const QList<UIUserListItem *> before{list.row(0), list.row(1), list.row(2)};
    // Index 2 is Cy's place both in the sorted collection and in people(). His onMic of 2 lifts
    // him above Ann and Bob.
    users->replace(2, people(2).at(2));
    ASSERT_EQ(listedNames(list), (QStringList{"Cy", "Ann", "Bob"}));
    // Pointers are compared, not names: rows 0, 1, 2 must now be the old rows 2, 0, 1. Rebuilt
    // rows would show the right names and still fail here.
    EXPECT_EQ((QList<UIUserListItem *>{list.row(0), list.row(1), list.row(2)}),
              (QList<UIUserListItem *>{before[2], before[0], before[1]}));

    // New rows for a new collection, and a picture view of the same address, show the picture
    // at once without asking again.
    model->setUserList(std::make_shared<qvlive::ValueList>(people(0)));
    // The loop below indexes three rows, so a wrong count must stop the test first.
    ASSERT_EQ(list.rowCount(), 3);
    // There is no waiting this time: the new rows must have the picture as soon as they exist.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(showsPicture(list.row(i))) << i;
    RemoteImage picture;
    picture.setSource(head);
    EXPECT_TRUE(picture.hasPicture());
    // Still the single request from the start, after six rows and a separate picture view have
    // used the address.
    EXPECT_EQ(server.requests("head").size(), 1);
}

TEST_F(UserListTest, ArrowsOpenAndCloseTheListOverTheChat)
{
    UIUserList list;
    list.resize(161, 300);
    // The open list's height is given separately from the widget's own size, and the lower arrow
    // is placed from it.
    list.setUserListHeight(300);
    list.show();
    EXPECT_TRUE(list.upperArrowBox()->isVisible());
    EXPECT_FALSE(list.userListBox()->isVisible());
    EXPECT_EQ(list.upperArrowBox()->geometry(), QRect(30, 0, 161, 17));
    // While it lives, the list can be reached through the model locator.
    EXPECT_EQ(QvliveModelLocator::getInstance()->uiUserList().data(), &list);

    // The click is checked by its effect on the model's flag and on both boxes, since the flag is
    // what opens and closes the list.
    QTest::mouseClick(list.listDown(), Qt::LeftButton);
    EXPECT_TRUE(model->userListFlag());
    EXPECT_FALSE(list.upperArrowBox()->isVisible());
    EXPECT_TRUE(list.userListBox()->isVisible());
    EXPECT_EQ(list.userListBox()->geometry(), QRect(0, 0, 161, 300));
    // The lower arrow sits at the foot of the list: 300 - 17 = 283.
    EXPECT_EQ(list.lowerArrowBox()->geometry(), QRect(30, 283, 107, 17));
    // The rows scroll above the arrow's band: the arrow covers no row's name.
    const auto *rows = list.userListBox()->findChild<QScrollArea *>();
    ASSERT_TRUE(rows);
    // QRect::bottom() is the last row of pixels inside the rectangle, so one more is the first
    // free row. It must be the arrow's top, 283.
    EXPECT_EQ(rows->geometry().bottom() + 1, list.lowerArrowBox()->y());

    QTest::mouseClick(list.listUp(), Qt::LeftButton);
    EXPECT_FALSE(model->userListFlag());
    EXPECT_TRUE(list.upperArrowBox()->isVisible());
    // Nothing is checked after this swipe. The flag is then set directly, so the list is open
    // whatever the swipe did, and a swipe of -1 has to close it.
    list.onSwipe(1);
    model->setUserListFlag(true);
    list.onSwipe(-1);
    EXPECT_FALSE(model->userListFlag());

    list.setUserListHeight(0);
    // The arrow's place is not held at zero: 0 - 17 = -17 puts it just above the widget, out of
    // sight.
    EXPECT_EQ(list.lowerArrowBox()->y(), -17);
    EXPECT_EQ(list.listDown()->toolTip(), text("UIRoom_ShowUserList"));
    EXPECT_EQ(list.listUp()->toolTip(), text("UIRoom_HideUserList"));
}

TEST_F(UserListTest, StatePageByRoomModeAndMicrophone)
{
    // In mode 0 the microphone state decides: onMic 1 shows the hand, 0 and 2 the speaker. In mode
    // 1 the stage page comes up whatever onMic is, and both 2 and 7 give the wall page.
    const struct { double mode, onMic; int page; } cases[] = {
        {0, 0, UIUserListItem::SpeakerPage}, {0, 1, UIUserListItem::HandPage}, {0, 2, UIUserListItem::SpeakerPage},
        {1, 1, UIUserListItem::StagePage},   {1, 0, UIUserListItem::StagePage}, {2, 1, UIUserListItem::WallPage},
        {7, 0, UIUserListItem::WallPage},
    };
    // One row serves all the cases, so each must also replace the page left by the one before.
    auto item = rowOf(entry("u2", "Bob"));
    for (const auto &c : cases) {
        room->setRoomMode(c.mode);
        item->setData(entry("u2", "Bob", "isUser", {{"onMic", c.onMic}}));
        EXPECT_EQ(item->videoStack()->currentIndex(), c.page) << c.mode << " " << c.onMic;
    }
    // Every row follows a change of mode at once.
    room->setRoomMode(1);
    // The last case left the wall page on show and setData() is not called again, so the row
    // itself must have noticed the mode.
    EXPECT_EQ(item->videoStack()->currentIndex(), UIUserListItem::StagePage);
}

TEST_F(UserListTest, IconsTheirTipsAndActionsByTheViewersRights)
{
    // Teaching mode: the speaker icon of the participant holding the microphone.
    auto bob = entry("u2", "Bob", "isUser", {{"videoFlag", 1}});
    // Bob's row shows the speaker icon because his is the record set as current speaker here; Cy's
    // row further down has no such link and hides it.
    model->setCurrentMicUser(User::parseObject(FieldSource(bob)));
    model->userList()->append(bob);
    // Only a roomAdmin of 1 carries the right to stop a speech; 2 is refused just as 0 is, so the
    // test is for equality and not for "non-zero".
    const struct { double viewerAdmin; bool stops; } speaker[] = {{1, true}, {0, false}, {2, false}};
    for (const auto &c : speaker) {
        // Rights are set before the row is built, and each case gets a new row, so tool tip and
        // cursor reflect this viewer.
        self->setRoomAdmin(c.viewerAdmin);
        auto item = rowOf(bob);
        QLabel *icon = item->icon(UIUserListItem::SpeakerPage);
        EXPECT_FALSE(icon->isHidden());
        EXPECT_EQ(icon->toolTip(), text(c.stops ? "UIUserListItem_StopSpeech" : "UIUserListItem_Speaking"));
        // The pointing hand appears only where a click does something; the other viewers keep the
        // plain arrow.
        EXPECT_EQ(icon->cursor().shape(), c.stops ? Qt::PointingHandCursor : Qt::ArrowCursor);
        micDownEvents->clear();
        item->clickIcon(UIUserListItem::SpeakerPage);
        // Stopping a speech asks first; the answer sends it.
        EXPECT_EQ(UIAlert::isShowing(), c.stops) << c.viewerAdmin;
        // Answering also takes the alert down, so the next case starts with none showing.
        if (UIAlert::isShowing())
            UIAlert::ok();
        EXPECT_EQ(micDownEvents->size(), c.stops ? 1 : 0) << c.viewerAdmin;
    }
    // The presenter's speaker icon shows but never stops the presenter; nobody else's shows.
    self->setRoomAdmin(1);
    // The presenter is not the current speaker, yet the icon shows. Even a viewer with the right
    // to stop others reads "speaking" here.
    auto teacher = rowOf(entry("t1", "Teacher", "isServer"));
    EXPECT_FALSE(teacher->icon(UIUserListItem::SpeakerPage)->isHidden());
    EXPECT_EQ(teacher->icon(UIUserListItem::SpeakerPage)->toolTip(), text("UIUserListItem_Speaking"));
    auto cy = rowOf(entry("u3", "Cy"));
    EXPECT_TRUE(cy->icon(UIUserListItem::SpeakerPage)->isHidden());

    // The raised hand: only a viewer with management rights gives the floor.
    for (double viewerAdmin : {1.0, 0.0, 2.0}) {
        self->setRoomAdmin(viewerAdmin);
        auto item = rowOf(bob);
        // The hand's tool tip tells a manager that a click gives precedence and tells others that
        // the participant is queuing.
        EXPECT_EQ(item->icon(UIUserListItem::HandPage)->toolTip(),
                  text(viewerAdmin == 1 ? "UIUserListItem_Precedence" : "UIUserListItem_Queuing"));
        micEvents->clear();
        item->clickIcon(UIUserListItem::HandPage);
        // Unlike stopping a speech, giving the floor asks nothing: the event is sent by the click
        // itself.
        EXPECT_EQ(micEvents->size(), viewerAdmin == 1 ? 1 : 0) << viewerAdmin;
    }

    // Stage and wall: a viewer with rights on any row, anybody on his own row.
    const struct { double viewerAdmin; const char *rowId; bool acts; } stage[] = {
        {1, "u2", true}, {0, "u2", false}, {2, "u2", false}, {0, "u1", true},
    };
    // The row "u1" is the viewer's own, so the last case acts although roomAdmin is 0. The
    // videoFlag of 1 is what makes both icons appear.
    for (const auto &c : stage) {
        self->setRoomAdmin(c.viewerAdmin);
        auto item = rowOf(entry(c.rowId, "Row", "isUser", {{"videoFlag", 1}}));
        for (auto page : {UIUserListItem::StagePage, UIUserListItem::WallPage}) {
            QLabel *icon = item->icon(page);
            EXPECT_FALSE(icon->isHidden());
            // The cursor is a pointing hand even for a viewer who may not act; the tool tip and
            // the missing event tell the difference.
            EXPECT_EQ(icon->cursor().shape(), Qt::PointingHandCursor);
            const char *key = page == UIUserListItem::StagePage ? "UIUserListItem_HoldDownDiscuss" : "UIUserListItem_HoldDownVideos";
            EXPECT_EQ(icon->toolTip(), c.acts ? text(key) : QString());
        }
        stageDown->clear();
        wallDown->clear();
        item->clickIcon(UIUserListItem::StagePage);
        item->clickIcon(UIUserListItem::WallPage);
        // Each icon sends its own event, once. Both lists are checked, so a stage click that took
        // somebody off the wall would be seen as a wrong count.
        EXPECT_EQ(stageDown->size(), c.acts ? 1 : 0) << c.viewerAdmin << c.rowId;
        EXPECT_EQ(wallDown->size(), c.acts ? 1 : 0) << c.viewerAdmin << c.rowId;
    }
    // Without videoFlag neither icon shows, although this row is built right after cases in which
    // they did.
    auto offStage = rowOf(entry("u2", "Bob"));
    EXPECT_TRUE(offStage->icon(UIUserListItem::StagePage)->isHidden());
    EXPECT_TRUE(offStage->icon(UIUserListItem::WallPage)->isHidden());
}

TEST_F(UserListTest, HeadPictureBadgeAndRoleTitle)
{
    // Picture and title rank the same facts differently. For a user with roomAdmin 1 and visitor 1
    // the picture is the visitor's, but the title is the manager's and the badge shows. The
    // presenter's type outranks roomAdmin: no badge, and the server title. Sex "2" gives the same
    // picture as "1", and an administrator gets the user's picture.
    const struct {
        const char *type;
        double roomAdmin, visitor;
        platform::Value sex;
        const char *picture;
        bool badge;
        const char *title;
    } cases[] = {
        {"isUser", 0, 1, "1", "ICO_VISITOR", false, "Public_SuffixVisitor"},
        {"isServer", 1, 0, "0", "ICO_SERVER_0", false, "Public_ServerTitle"},
        {"isServer", 0, 0, "1", "ICO_SERVER_1", false, "Public_ServerTitle"},
        {"isUser", 0, 0, 0, "ICO_USER_0", false, "Public_UserTitle"},
        {"isUser", 1, 1, "2", "ICO_VISITOR", true, "Public_ManagerTitle"},
        {"isUser", 1, 0, "2", "ICO_USER_1", true, "Public_ManagerTitle"},
        {"isAdmin", 0, 0, "1", "ICO_USER_1", false, "Public_AdminTitle"},
    };
    for (const auto &c : cases) {
        auto item = rowOf(entry("u5", "Eve", c.type, {{"roomAdmin", c.roomAdmin}, {"visitor", c.visitor}, {"sex", c.sex}, {"headImg", ""}}));
        EXPECT_EQ(item->headPictureName(), QString::fromLatin1(c.picture)) << c.type << c.roomAdmin << c.visitor;
        EXPECT_FALSE(item->headPicture()->pixmap().isNull());
        // The row is never shown, so the badge's own hidden flag is read; isVisible() would be
        // false in every case.
        EXPECT_EQ(!item->adminBadge()->isHidden(), c.badge) << c.type << c.roomAdmin;
        EXPECT_EQ(item->imgHead()->toolTip(), text(QString::fromLatin1(c.title)));
    }
    // A head picture that is no web address, or that cannot be fetched, shows the default one.
    for (const char *address : {"file:///etc/passwd", "ftp://host/a.png", "http://127.0.0.1:1/none.png"}) {
        auto item = rowOf(entry("u5", "Eve", "isUser", {{"headImg", address}, {"sex", "1"}}));
        // The name stays empty until the default picture is chosen, which for an address that must
        // first be tried happens only after the attempt has failed. Hence the long limit.
        ASSERT_TRUE(testsupport::waitUntil([&] { return !item->headPictureName().isEmpty(); }, 10000)) << address;
        EXPECT_EQ(item->headPictureName(), QStringLiteral("ICO_USER_1")) << address;
    }
}

TEST_F(UserListTest, TheNameShowsTheUserTipUnderTheRow)
{
    self->setRoomAdmin(1);
    // The version, platform and browser given here decide which lines the tip has: platform "0"
    // brings a browser line.
    auto item = rowOf(entry("u2", "Bob", "isUser", {{"version", "2.1"}, {"platform", "0"}, {"browser", "Web"}}));
    // The fixed height of 35 is used again below to work out where the tip must end.
    item->resize(160, 35);
    item->show();
    // The tip takes a global point, here one inside the name label; the row is shown first so that
    // its global positions are real.
    QWidget *tip = item->accountTip()->showAt(item->account()->mapToGlobal(QPoint(5, 5)));
    auto *userTip = qobject_cast<UIUserTip *>(tip);
    ASSERT_TRUE(userTip);
    EXPECT_TRUE(userTip->showFlag());
    EXPECT_EQ(userTip->user().get("id").toString(), QStringLiteral("u2"));
    const QPoint corner = item->boxUser()->mapToGlobal(QPoint(0, 0));
    // The tip is 150 wide, so starting 152 to the left leaves a gap of 2 beside the row.
    EXPECT_EQ(tip->x(), corner.x() - 152);
    // The tip is aligned by its foot, 2 below the row's lower edge, so it grows upwards as lines
    // are added.
    EXPECT_EQ(tip->y() + tip->height(), corner.y() + 35 + 2);
    // Nine lines about the participant, the browser among them, and the notice for a viewer with
    // management rights.
    EXPECT_EQ(userTip->shownLines().size(), 10);

    // The list renews the row's entry while the tip is open: the open tip follows it.
    item->setData(entry("u2", "Robert", "isUser", {{"version", "2.2"}, {"platform", "1"}}));
    EXPECT_TRUE(userTip->shownLines().contains(text("UIUserTip_NickName") + "Robert"));
    EXPECT_TRUE(userTip->shownLines().contains(text("UIUserTip_Version") + "2.2"));
    EXPECT_EQ(userTip->shownLines().size(), 9);                 // no browser line now
    item->accountTip()->hideTip();
}

// Fixture for the tip alone. No events are captured because these tests read lines and click
// nothing.
class UserTipTest : public PanelTest
{
protected:
    // The show flag governs the notice about management rights: a tip made with false leaves it
    // out even for a viewer who has them.
    std::unique_ptr<UIUserTip> tipFor(const platform::Value &user, bool showFlag = true)
    {
        auto tip = std::make_unique<UIUserTip>();
        tip->setUser(user);
        tip->setShowFlag(showFlag);
        return tip;
    }
};

TEST_F(UserTipTest, LinesByViewer)
{
    // The viewer's own values differ from Bob's throughout, so a line that took the wrong person's
    // field cannot pass.
    self->setVersion("9.9");
    self->setNetType("lan");
    self->setOs("ViewerOS");
    self->setBrowser("ViewerBrowser");
    const auto bob = entry("u2", "Bob", "isUser",
                           {{"version", "2.1"}, {"sex", "1"}, {"netType", "wifi"}, {"os", "BobOS"}, {"platform", "0"},
                            {"browser", "BobBrowser"}});
    const auto line = [](const char *key, const QString &value) { return text(QString::fromLatin1(key)) + value; };

    self->setRoomAdmin(1);
    auto tip = tipFor(bob);
    // The whole list is compared, so the order of the lines is fixed as well as their text.
    EXPECT_EQ(tip->shownLines(), (QStringList{line("UIUserTip_Version", "2.1"), line("UIUserTip_Type", text("Public_UserTitle")),
                                              line("UIUserTip_ID", "u2"), line("UIUserTip_Account", "bob"),
                                              line("UIUserTip_NickName", "Bob"), line("UIUserTip_Sex", text("Public_Male")),
                                              line("UIUserTip_NetType", "wifi"), line("UIUserTip_OS", "BobOS"),
                                              line("UIUserTip_Browser", "BobBrowser"),
                                              text("UIUserTip_RightManagementUser")}));
    EXPECT_EQ(tip->width(), 150);

    // Without management rights: no notice, and the tip is one line shorter; every viewer sees
    // the account. The viewer's rights changing shows the notice again at once.
    self->setRoomAdmin(0);
    // The same tip is kept while the viewer's rights go 1, 0, 2, 1: the lines go 10, 9, 9, 10
    // without the user being set again.
    EXPECT_EQ(tip->shownLines().size(), 9);
    EXPECT_TRUE(tip->shownLines().contains(line("UIUserTip_Account", "bob")));
    self->setRoomAdmin(2);
    EXPECT_EQ(tip->shownLines().size(), 9);
    self->setRoomAdmin(1);
    EXPECT_EQ(tip->shownLines().size(), 10);
    EXPECT_EQ(tipFor(bob, false)->shownLines().size(), 9);
}

TEST_F(UserTipTest, AnOpenTipFollowsTheFieldsOfItsParticipantsRecord)
{
    self->setRoomAdmin(0);
    // This is a live record, not a plain value: followUser() listens to its fields, while
    // setUser() further down takes an entry as it stands.
    const auto bob = User::parseObject(FieldSource(entry("u2", "Bob", "isUser", {{"platform", "1"}})));
    UIUserTip tip;
    tip.followUser(bob);
    tip.setShowFlag(true);
    // Ten lines less two: no browser line on platform "1", and no notice for a viewer without
    // rights.
    ASSERT_EQ(tip.shownLines().size(), 8);
    bob->setName("Robert");
    bob->setRoomAdmin(1);
    // The change to platform "0" is what lets the browser set in the next line appear.
    bob->setPlatform("0");
    bob->setBrowser("Web");
    const QStringList lines = tip.shownLines();
    EXPECT_TRUE(lines.contains(text("UIUserTip_NickName") + "Robert"));
    EXPECT_TRUE(lines.contains(text("UIUserTip_Type") + text("Public_ManagerTitle")));
    EXPECT_TRUE(lines.contains(text("UIUserTip_Browser") + "Web"));
    // Another participant, or a fixed value, ends the following of the first record.
    tip.setUser(entry("u3", "Carl"));
    // The old record changes once more after the tip has moved on; Carl's name must survive it.
    bob->setName("Bobby");
    EXPECT_TRUE(tip.shownLines().contains(text("UIUserTip_NickName") + "Carl"));
}

TEST_F(UserTipTest, VirtualParticipantsPlatformSexAndRoles)
{
    self->setVersion("9.9");
    self->setNetType("lan");
    self->setOs("ViewerOS");
    self->setBrowser("ViewerBrowser");
    // The entry has its own version "1" and system "X", but a virtual participant's tip shows the
    // viewer's version, system and browser instead. The nickname remains the participant's.
    auto virtualUser = tipFor(entry("v1", "Bot", "isUser", {{"virtual", 1}, {"version", "1"}, {"os", "X"}, {"platform", "0"}}));
    const QStringList lines = virtualUser->shownLines();
    EXPECT_EQ(lines[0], text("UIUserTip_Version") + "9.9");
    EXPECT_TRUE(lines.contains(text("UIUserTip_OS") + "ViewerOS"));
    EXPECT_TRUE(lines.contains(text("UIUserTip_Browser") + "ViewerBrowser"));
    EXPECT_TRUE(lines.contains(text("UIUserTip_NickName") + "Bot"));

    for (const char *platformCode : {"1", "2", "3"})
        EXPECT_TRUE(tipFor(entry("u2", "Bob", "isUser", {{"platform", platformCode}}))->line(9)->isHidden()) << platformCode;

    // Male is "1" as text or as a number; the other values, and a missing one, read as female.
    const struct { platform::Value sex; const char *key; } sexes[] = {
        {"1", "Public_Male"}, {1, "Public_Male"}, {"0", "Public_Female"}, {"2", "Public_Female"}, {"", "Public_Female"},
        {platform::Value(), "Public_Female"},
    };
    for (const auto &c : sexes) {
        auto value = entry("u2", "Bob");
        // An undefined value is not set at all, which leaves the entry as entry() made it and
        // tests the missing field.
        if (!c.sex.isUndefined())
            value.set("sex", c.sex);
        EXPECT_TRUE(tipFor(value)->shownLines().contains(text("UIUserTip_Sex") + text(c.key))) << c.key;
    }
    // The manager's title goes before the visitor's, and the presenter's before the manager's. An
    // unknown type has no title, so its line is the bare label.
    const struct { const char *type; double roomAdmin, visitor; const char *title; } roles[] = {
        {"isUser", 0, 1, "Public_SuffixVisitor"}, {"isUser", 1, 1, "Public_ManagerTitle"},
        {"isServer", 1, 0, "Public_ServerTitle"}, {"isAdmin", 0, 0, "Public_AdminTitle"}, {"other", 0, 0, ""},
    };
    for (const auto &c : roles) {
        auto tip = tipFor(entry("u2", "Bob", c.type, {{"roomAdmin", c.roomAdmin}, {"visitor", c.visitor}}));
        // The type is the second line, right after the version, hence index 1.
        EXPECT_EQ(tip->shownLines()[1], text("UIUserTip_Type") + (c.title[0] ? text(c.title) : QString())) << c.type;
    }
}

// Saves pictures for the eye and makes no checks. The five entries bring different rows together:
// the presenter, a raised hand, a manager, a visitor whose name is too long for the row, and the
// current speaker.
TEST_F(UserListTest, PictureOfTheOpenListWithATip)
{
    room->setRoomMode(0);
    self->setRoomAdmin(1);
    self->setUserType("isServer");
    auto users = model->userList();
    users->setSort(QvliveListSorts::userList());
    users->append(entry("u1", "Ann", "isServer", {{"sex", "0"}, {"headImg", ""}}));
    users->append(entry("u2", "Bob", "isUser", {{"onMic", 1}, {"sex", "1"}, {"headImg", ""}}));
    users->append(entry("u3", "Cy", "isUser", {{"roomAdmin", 1}, {"headImg", ""}}));
    users->append(entry("u4", "Dana with a very long display name", "isUser", {{"visitor", 1}, {"headImg", ""}}));
    auto speaker = entry("u5", "Eve", "isUser", {{"onMic", 2}, {"sex", "0"}, {"headImg", ""}, {"version", "2.1"},
                                                 {"netType", "wifi"}, {"os", "Linux"}, {"platform", "0"}, {"browser", "Web"}});
    users->append(speaker);
    model->setCurrentMicUser(User::parseObject(FieldSource(speaker)));

    // The chat with the list open over its right half, as the right-hand panel lays them out.
    QWidget area;
    area.resize(322, 400);
    UIMessage chat(&area);
    chat.resize(322, 400);
    chat.setMessageHeight(400);
    // Made after the chat, the list lies above it among its siblings. It starts at 161 and is 161
    // wide, which reaches the chat's right edge at 322.
    UIUserList list(&area);
    list.setGeometry(161, 30, 161, 320);
    list.setUserListHeight(320);
    model->setSystemItemRenderer("Eve is speaking.");
    area.show();
    testsupport::savePicture(&area, "UIUserList_closed");
    model->setUserListFlag(true);
    // Pending layout and paint events are handled first, so the picture shows the list fully
    // opened.
    QCoreApplication::processEvents();
    testsupport::savePicture(&area, "UIUserList_open");
    // The new mode turns the rows to their stage page, so the same open list is saved a second
    // time.
    room->setRoomMode(1);
    testsupport::savePicture(&area, "UIUserList_open_discussion");

    // The tip is also saved as a window of its own, with the notice line, since the viewer's
    // roomAdmin is still 1.
    UIUserTip tip;
    tip.setUser(speaker);
    tip.setShowFlag(true);
    tip.show();
    testsupport::savePicture(&tip, "UIUserTip_manager");
}

} // namespace

// The arrows open and close the list on a left click alone.
TEST_F(UserListTest, TheArrowsActOnALeftClickAlone)
{
    UIUserList list;
    list.resize(161, 300);
    list.setUserListHeight(300);
    list.show();
    // The helper gets the arrow, a way back to the closed state and the sign that a click has
    // acted, here that the flag is set.
    testsupport::expectOnlyALeftClickActs(
        list.listDown(), [this] { model->setUserListFlag(false); }, [this] { return model->userListFlag(); });
    // The mirror case: the state to return to is the open list, and a click has acted once the
    // flag is cleared.
    testsupport::expectOnlyALeftClickActs(
        list.listUp(), [this] { model->setUserListFlag(true); }, [this] { return !model->userListFlag(); });
}
