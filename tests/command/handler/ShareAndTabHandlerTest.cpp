// Whiteboard tabs, shared files and their addresses, and opening a shared file for the room.
#include "command/handler/RoomFlowFixture.h"

#include "command/handler/ShareFileHandlerCommand.h"
#include "command/handler/WhiteBoardHandlerCommand.h"
#include "command/handler/WhiteBoardTabHandlerCommand.h"
#include "event/ScaleEvent.h"
#include "event/ShareFileEvent.h"
#include "view/room/UIRoom.h"
#include "model/ShareFileAdmission.h"
#include "view/share/UIShareFileMenu.h"
#include "view/whiteboard/UITabNavigator.h"
#include "vo/ShareFile.h"
#include "whiteboard/UIWhiteBoard.h"

#include <QStackedWidget>

// Feeds made-up server records for whiteboard tabs and shared files to their handler commands,
// then checks what the model, the room and the views hold. One fixture builds a workspace of three
// numbered tabs, the other gives the room its file hosts and reads the shared list back as short
// strings. The handlers change the model and the room, and the views follow, so a test may look at
// either end. Later tests call the model directly for addresses, player size and opening a file,
// and catch the events it sends out with capture. Views must exist before the record that should
// move them, and the workspace goes before the base fixture is torn down.
class TabFlowTest : public RoomFlowTest
{
protected:
    void SetUp() override
    {
        // Runs first because it installs the fetcher that records page addresses; without it, a
        // file opened on one of these boards would be fetched over the network.
        RoomFlowTest::SetUp();
        workspace = std::make_unique<UITabNavigator>();
        // The names double as tab numbers: tab 3 is the page called "3", at index 2. The tests
        // count on this difference between number and index.
        for (const char *name : {"1", "2", "3"})
            workspace->addWhiteBoard(QString::fromLatin1(name));
    }

    void TearDown() override
    {
        // The workspace must go while the page fetcher and the publisher of the base fixture are
        // still in place. A test may already have emptied the pointer, and a second reset does
        // nothing.
        workspace.reset();
        RoomFlowTest::TearDown();
    }

    // The record holds just the fields the test names, so a field left out reaches the handler as
    // missing, as wbTotalTab does in the second delete.
    void tab(const char *type, std::initializer_list<std::pair<const char *, platform::Value>> fields)
    {
        runHandler<WhiteBoardTabHandlerCommand>(QString::fromLatin1(type), record(fields));
    }

    QStringList pages() const
    {
        // Object names are read in stack order, so comparing with the result checks both which
        // pages are left and where they stand.
        QStringList names;
        for (int i = 0; i < workspace->qvRichTabNavigator()->count(); ++i)
            names << workspace->qvRichTabNavigator()->widget(i)->objectName();
        return names;
    }

    // Needs at least one page: an empty stack has no current widget, and the name would be read
    // through a null pointer.
    QString shownPage() const { return workspace->qvRichTabNavigator()->currentWidget()->objectName(); }

    // An id and a page address are enough here, as the test just has to see whether the model's
    // current file is kept or cleared.
    static platform::Value page(const char *id)
    {
        return record({{"id", id}, {"filePath", "http://files.example/a_1.png"}});
    }

    std::unique_ptr<UITabNavigator> workspace;
};

TEST_F(TabFlowTest, AddShowsTheNewTab)
{
    // Takes page "3" at index 2 out of the stack, which leaves "1" and "2". Removing a widget from
    // a stacked widget does not delete it, so the last check of this test also shows that the
    // lookup of tab 3 goes by the pages in the stack.
    workspace->qvRichTabNavigator()->removeWidget(workspace->qvRichTabNavigator()->widget(2));
    // A leftover from the tab shown before. The new tab has an empty board, so the add must clear
    // it, or the model would name a file that is not on show.
    model->setCurrentSOFile(page("f0"));
    tab("addTabHandlerEvent", {{"wbCurrentTab", 4}, {"wbTotalTab", 4}});
    EXPECT_EQ(pages(), (QStringList{"1", "2", "4"}));
    EXPECT_EQ(shownPage(), QStringLiteral("4"));
    EXPECT_EQ(room->wbCurrentTab(), 4);
    EXPECT_TRUE(model->currentSOFile().isNull());
    ASSERT_TRUE(workspace->tabWhiteBoard(4));
    EXPECT_EQ(workspace->tabWhiteBoard(4)->wbID(), QStringLiteral("4"));
    EXPECT_FALSE(workspace->tabWhiteBoard(3));
}

TEST_F(TabFlowTest, DeleteShowsTheTabTheRoomNamesWithItsPage)
{
    // Tab 1 gets a file of its own, so that the id "f1" in the model after the delete proves that
    // the shown tab's file was taken over.
    workspace->tabWhiteBoard(1)->openFile("f1", "png", "pdf", "a.pdf", "http://files.example/a_1.png", "http://files.example/a.pdf", 3, 1, false);
    tab("deleteTabHandlerEvent", {{"wbCurrentTab", 1}, {"wbTotalTab", 3}, {"wbDeleteTab", 2}});
    EXPECT_EQ(pages(), (QStringList{"1", "3"}));
    EXPECT_EQ(shownPage(), QStringLiteral("1"));
    EXPECT_EQ(model->currentSOFile().get(QStringLiteral("id")).toString(), QStringLiteral("f1"));
    EXPECT_EQ(workspace->initToolCount(), 1);

    // A current tab that no page carries: the last tab is shown, and the room names it.
    tab("deleteTabHandlerEvent", {{"wbCurrentTab", 2}, {"wbDeleteTab", 1}});
    // Tab 2 went with the first delete and tab 1 with this one, so the named tab 2 matches nothing
    // and page "3" is the one left. The room's number is then moved from 2 to 3 to agree with the
    // view.
    EXPECT_EQ(shownPage(), QStringLiteral("3"));
    EXPECT_EQ(room->wbCurrentTab(), 3);
    // No file was opened on tab 3, so the file of the deleted tab 1 must not linger.
    EXPECT_TRUE(model->currentSOFile().isNull());
}

TEST_F(TabFlowTest, SelectRestoresTheShownPage)
{
    workspace->tabWhiteBoard(3)->openFile("f3", "png", "pdf", "a.pdf", "http://files.example/a_1.png", "http://files.example/a.pdf", 3, 1, false);
    // Opening asks for the picture of the page, not for the pdf it was made from.
    EXPECT_EQ(fetchedPages, QStringList{"http://files.example/a_1.png"});
    // Cleared by hand, so that "f3" can come back only from the board of tab 3 when it is
    // selected.
    model->setCurrentSOFile(platform::Value::null());
    tab("selectTabHandlerEvent", {{"wbCurrentTab", 3}});
    EXPECT_EQ(shownPage(), QStringLiteral("3"));
    EXPECT_EQ(model->currentSOFile().get(QStringLiteral("id")).toString(), QStringLiteral("f3"));
    tab("selectTabHandlerEvent", {{"wbCurrentTab", 2}});
    EXPECT_TRUE(model->currentSOFile().isNull());
    tab("selectTabHandlerEvent", {{"wbCurrentTab", 9}});
    // No page is called "9", so tab 2 stays on show, yet the room keeps the 9 it was sent. This
    // differs from a delete, which sets the room's number to the tab shown.
    EXPECT_EQ(shownPage(), QStringLiteral("2"));
    EXPECT_EQ(room->wbCurrentTab(), 9);

    // Shape changes have no visible effect.
    runHandler<WhiteBoardHandlerCommand>(QStringLiteral("whiteBoardShapeChangeHandlerEvent"), record({{"curOpearUserAccount", "bob"}}));
    EXPECT_EQ(shownPage(), QStringLiteral("2"));

    // With the view gone, a select must still update the room, and asking for a tab's board gives
    // null instead of reaching into a destroyed workspace.
    workspace.reset();
    tab("selectTabHandlerEvent", {{"wbCurrentTab", 1}});
    EXPECT_EQ(room->wbCurrentTab(), 1);
    EXPECT_FALSE(model->tabFileBoard(1));
}

// Fixture for the shared list and the current shared file. The room's hosts have to be set before
// the first notification, because a record is admitted by comparing its address with them.
class ShareFileFlowTest : public RoomFlowTest
{
protected:
    void SetUp() override
    {
        RoomFlowTest::SetUp();
        // The room's own file hosts: the file server and the picture store.
        room->setFileServer(QStringLiteral("http://files.example/run/"));
        // The picture store differs from the file server in scheme and host, so the host test can
        // tell that both are accepted and not just the first.
        room->setPhotographPath(QStringLiteral("https://photos.example/p/"));
    }

    // The defaults describe a four-page pdf on the file server, named after its id. With them a
    // record passes the address check, and a test changes just the field it is about.
    static platform::Value file(const char *id, const char *owner, double isPublic, const char *type = "pdf",
                                const char *url = "http://files.example/doc/a.b.pdf")
    {
        return record({{"id", id}, {"userID", owner}, {"publicFile", isPublic}, {"fileType", type}, {"url", url},
                       {"fileName", id}, {"converType", "jpg"}, {"count", 4}});
    }

    void notify(const char *type, const platform::Value &shareFile)
    {
        // The handler looks for the file under "shareFile", so the record is wrapped here. A test
        // that needs this field missing has to call runHandler itself.
        runHandler<ShareFileHandlerCommand>(QString::fromLatin1(type), record({{"shareFile", shareFile}}));
    }

    QStringList files() const
    {
        QStringList out;
        // An entry becomes id and public flag, such as "f2:0" for a private f2. The list order is
        // kept, so a comparison also catches an entry that moved.
        for (const platform::Value &entry : model->shareFileList()->items())
            out << entry.get(QStringLiteral("id")).toString() + QLatin1Char(':') + entry.get(QStringLiteral("publicFile")).toString();
        return out;
    }
};

TEST_F(ShareFileFlowTest, WhoSeesAnAddedFile)
{
    struct Case {
        const char *viewer;
        const char *owner;
        double isPublic;
        bool listed;
    };
    // For an ordinary viewer a private file is listed when its owner is "0" or "u1", but not when
    // it is "u9". An administrator gets the private file of "u9" as well, while the isServer
    // viewer does not.
    const Case cases[] = {
        {"isUser", "u9", 0, false}, {"isUser", "u9", 1, true}, {"isUser", "0", 0, true},
        {"isUser", "u1", 0, true},  {"isAdmin", "u9", 0, true}, {"isServer", "u9", 0, false},
    };
    for (const Case &c : cases) {
        // Every case reuses the id "f1", so an entry left from the case before would make the size
        // 1 even where the file should be hidden.
        model->shareFileList()->clear();
        self->setUserType(QString::fromLatin1(c.viewer));
        notify("addShareFileHandlerEvent", file("f1", c.owner, c.isPublic));
        EXPECT_EQ(model->shareFileList()->size(), c.listed ? 1 : 0) << c.viewer << " " << c.owner << " " << c.isPublic;
    }
}

// A record another participant sends is listed only when it points at the room's own file
// hosts over the web; its page counts are bounded and its name is one line. Its type decides
// nothing: a type without an icon is listed too, as the loaded list lists it.
TEST_F(ShareFileFlowTest, PeerRecordsOnlyFromTheRoomsOwnHosts)
{
    // shownCount is compared only for a listed file; the refused rows carry a 0 that nothing
    // reads.
    struct Case { const char *url; const char *type; double count; bool listed; double shownCount; };
    // The host is compared without regard to case, so FILES.example passes. The right host alone
    // is not enough: the ftp address on files.example is refused. A count of 1e12 is cut to
    // kMaxPages and -3 is raised to 0.
    const Case cases[] = {
        {"http://files.example/doc/a.pdf", "PDF", 4, true, 4},
        {"https://photos.example/p/1.jpg", "jpg", 1, true, 1},
        {"http://FILES.example/doc/a.pdf", "pdf", 1e12, true, ShareFileAdmission::kMaxPages},
        {"http://files.example/doc/a.pdf", "pdf", -3, true, 0},
        {"http://elsewhere.example/a.pdf", "pdf", 1, false, 0},
        {"file:///etc/passwd", "pdf", 1, false, 0},
        {"ftp://files.example/a.pdf", "pdf", 1, false, 0},
        {"http://files.example/notes.txt", "txt", 1, true, 1},
        {"http://files.example/a.exe", "exe", 1, true, 1},
        {"http://files.example/README", "", 1, true, 1},
        {"http://elsewhere.example/notes.txt", "txt", 1, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        model->shareFileList()->clear();
        // Owner "0" and the public flag keep the visibility rule out of play, so the address alone
        // decides whether the entry is listed.
        platform::Value entry = file("f1", "0", 1, c.type, c.url);
        entry.set(QStringLiteral("count"), c.count);
        entry.set(QStringLiteral("fileName"), QStringLiteral("two\nlines"));
        notify("addShareFileHandlerEvent", entry);
        // An assertion that ends the test, because the lookup below is dereferenced and would be
        // null if the file had not been listed.
        ASSERT_EQ(model->shareFileList()->size(), c.listed ? 1 : 0);
        if (c.listed) {
            const auto listed = model->getShareFile(QStringLiteral("f1"));
            EXPECT_EQ(listed->count(), c.shownCount);
            // The line break in the name sent becomes one space, which keeps the name on a single
            // row.
            EXPECT_EQ(listed->fileName(), QStringLiteral("two lines"));
        }
    }
    // The same for a file opened for the room and one made public.
    notify("addCurrentShareFileHandlerEvent", file("f2", "0", 1, "mp3", "http://elsewhere.example/a.mp3"));
    EXPECT_FALSE(model->currentShareFile());
    notify("publicShareFileHandlerEvent", file("f3", "u9", 0, "pdf", "javascript:alert(1)"));
    // Making a file public can add one that was not listed before, so this path needs the same
    // address check as a plain add.
    EXPECT_FALSE(model->getShareFile(QStringLiteral("f3")));
}

TEST_F(ShareFileFlowTest, TheListFollowsItsNotifications)
{
    notify("addShareFileHandlerEvent", file("f1", "0", 1));
    // The same id again must not make a second entry.
    notify("addShareFileHandlerEvent", file("f1", "0", 1));
    EXPECT_EQ(files(), QStringList{"f1:1"});
    notify("addShareFileHandlerEvent", file("f2", "u1", 1));
    // The owner named here is "u1", so the file stays in this user's list and just its flag turns
    // to 0.
    notify("privateShareFileHandlerEvent", file("f2", "u1", 0));
    EXPECT_EQ(files(), (QStringList{"f1:1", "f2:0"}));
    notify("publicShareFileHandlerEvent", file("f2", "u1", 1));
    EXPECT_EQ(files(), (QStringList{"f1:1", "f2:1"}));
    // The record now names "u9" as owner, though f1 was added under "0". A private file of someone
    // else is not for this user, so the entry goes.
    notify("privateShareFileHandlerEvent", file("f1", "u9", 0));
    EXPECT_EQ(files(), QStringList{"f2:1"});
    // The record still says 0, but the notification itself makes the file public: f3 is appended
    // with the flag 1.
    notify("publicShareFileHandlerEvent", file("f3", "u9", 0));
    EXPECT_EQ(files(), (QStringList{"f2:1", "f3:1"}));
    // An edit brings just the id and the new name; the entry is found by the id.
    notify("editShareFileHandlerEvent", record({{"id", "f3"}, {"fileName", "renamed"}}));
    EXPECT_EQ(model->getShareFile(QStringLiteral("f3"))->fileName(), QStringLiteral("renamed"));
    notify("removeShareFileHandlerEvent", file("f2", "u1", 1));
    // An empty id matches no entry and must leave f3 in the list.
    notify("removeShareFileHandlerEvent", record({{"id", ""}}));
    EXPECT_EQ(files(), QStringList{"f3:1"});
    EXPECT_FALSE(model->getShareFile(QStringLiteral("f2")));

    self->setUserType(QStringLiteral("isAdmin"));
    // The same kind of notification took f1 away from the ordinary user above; an administrator
    // keeps the entry.
    notify("privateShareFileHandlerEvent", file("f3", "u9", 0));
    EXPECT_EQ(files(), QStringList{"f3:1"});
}

TEST_F(ShareFileFlowTest, TheCurrentFileShowsThePlayerForSound)
{
    // Sent before a room view exists: the model must take the file even with no panel to switch.
    notify("addCurrentShareFileHandlerEvent", file("f1", "0", 1, "mp3"));
    ASSERT_TRUE(model->currentShareFile());
    UIRoom view;
    // A movie becomes the current file too, but only sound brings up the player, so the whiteboard
    // stays.
    notify("addCurrentShareFileHandlerEvent", file("f2", "0", 1, "avi"));
    EXPECT_EQ(model->currentShareFile()->id(), QStringLiteral("f2"));
    EXPECT_EQ(view.shownPanel(), UIRoom::Panel::WhiteBoard);
    notify("addCurrentShareFileHandlerEvent", file("f1", "0", 1, "mp3"));
    EXPECT_EQ(view.shownPanel(), UIRoom::Panel::Player);
    notify("removeCurrentShareFileHandlerEvent", file("f1", "0", 1, "mp3"));
    EXPECT_FALSE(model->currentShareFile());
    EXPECT_EQ(view.shownPanel(), UIRoom::Panel::WhiteBoard);

    // The record a closing client sends names no file: null, or no field at all.
    for (const platform::Value &none : {platform::Value::null(), platform::Value()}) {
        notify("addCurrentShareFileHandlerEvent", file("f1", "0", 1, "mp3"));
        // The player has to be on show first, or finding the whiteboard afterwards would prove
        // nothing.
        ASSERT_EQ(view.shownPanel(), UIRoom::Panel::Player);
        // The first round sends the field holding null, the second an empty record. Both must end
        // the current file just as a full record does.
        runHandler<ShareFileHandlerCommand>(QStringLiteral("removeCurrentShareFileHandlerEvent"),
                                            none.isNull() ? record({{"shareFile", none}}) : record({}));
        EXPECT_FALSE(model->currentShareFile());
        EXPECT_EQ(view.shownPanel(), UIRoom::Panel::WhiteBoard);
    }
}

TEST_F(ShareFileFlowTest, PageAndPlayerAddresses)
{
    // The ending used when a file names no conversion type of its own: the row with "null" turns
    // a.pdf into a_1.png.
    model->setConverType(QStringLiteral(".png"));
    struct Case {
        const char *converType, *url, *fileType;
        int page;
        const char *pageAddress, *playerAddress;
    };
    // A page address drops the last ending only, then adds the page number and the conversion
    // type: a.b.ppt at page 3 becomes a.b_3.jpg. A picture keeps its address and avi is played as
    // flv. A type with no pages, or an address that is not http or https, gives an empty string.
    const Case cases[] = {
        {"jpg", "http://f.example/doc/a.b.ppt", "ppt", 3, "http://f.example/doc/a.b_3.jpg", ""},
        {"null", "https://f.example/doc/a.pdf", "pdf", 1, "https://f.example/doc/a_1.png", ""},
        {"", "http://f.example/p.jpg", "jpg", 1, "http://f.example/p.jpg", "http://f.example/p.jpg"},
        {"", "http://f.example/m.avi", "avi", 1, "http://f.example/m.flv", "http://f.example/m.flv"},
        {"", "http://f.example/x.zip", "zip", 1, "", ""},
        {"jpg", "file:///etc/passwd.pdf", "pdf", 1, "", ""},
        {"", "javascript:alert(1).jpg", "jpg", 1, "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(model->replaceSuffix(c.converType, c.url, c.fileType, 9, c.page), QString::fromLatin1(c.pageAddress)) << c.url;
        EXPECT_EQ(model->replaceVideoSuffix(c.url, c.fileType), QString::fromLatin1(c.playerAddress)) << c.url;
    }

    EXPECT_EQ(model->replaceFserverUrl(QStringLiteral("http://in.example/a/in.example")), QStringLiteral("http://in.example/a/in.example"));
    model->setReplaceFserver(QStringLiteral("in.example|out.example"));
    // Only the host is exchanged; the same text later in the path stays as it was.
    EXPECT_EQ(model->replaceFserverUrl(QStringLiteral("http://in.example/a/in.example")), QStringLiteral("http://out.example/a/in.example"));
    model->setReplaceFserver(QStringLiteral("no rule"));
    // A rule without the bar between old and new host changes nothing.
    EXPECT_EQ(model->replaceFserverUrl(QStringLiteral("http://in.example/")), QStringLiteral("http://in.example/"));
}

TEST_F(ShareFileFlowTest, PlayerSize)
{
    struct Case {
        int width, height;
        double playerWidth, playerHeight;
    };
    // The numbers fit a 4:3 picture with 70 added to its height, and 120 taken off the room's
    // height first. For 800x600, 480 * 4/3 gives 640 and 480 + 70 gives 550. At 300x900 the width
    // is the limit, so 300 gives 225 + 70 = 295. Fractions are dropped, and a height below 120
    // gives width 0, not a negative one.
    const Case cases[] = {{800, 600, 640, 550}, {800, 400, 373, 349}, {300, 900, 300, 295}, {800, 100, 0, 70}, {800, 60, 0, 70}};
    for (const Case &c : cases) {
        model->setPlayerWH(c.width, c.height);
        EXPECT_EQ(model->playerWidth(), c.playerWidth) << c.width << "x" << c.height;
        EXPECT_EQ(model->playerHeight(), c.playerHeight) << c.width << "x" << c.height;
    }
    model->setPlayerWH(0, 500);
    EXPECT_EQ(model->playerWidth(), 0);
}

TEST_F(ShareFileFlowTest, OpeningAFileShowsItsFirstPageToTheRoom)
{
    UIRoom view;
    UITabNavigator workspace;
    UIWhiteBoard *board = workspace.addWhiteBoard(QStringLiteral("1"));
    // The room's current tab picks the board that a file opens on; the last part of this test
    // changes it to a tab without one.
    room->setWbCurrentTab(1);
    // The captures start before the first opening and are never emptied, so the sizes checked
    // below are running totals.
    const auto adds = capture(ShareFileEvent::SHARE_FILE_ADD_CURRENT_EVENT);
    const auto removes = capture(ShareFileEvent::SHARE_FILE_REMOVE_CURRENT_EVENT);
    const auto scales = capture(ScaleEvent::SCALE_EVENT);

    // Neither manager nor speaker: nothing.
    model->openShareFile(file("f1", "0", 1, "pptx"));
    EXPECT_TRUE(removes->isEmpty() && adds->isEmpty());

    // Managing the room gives the right to open; the same call was silent a moment ago.
    self->setRoomAdmin(1);
    model->openShareFile(file("f1", "0", 1, "pptx", "http://files.example/doc/a.pptx"));
    EXPECT_EQ(removes->size(), 1);
    // A paged document sets the scale to -1, while the picture opened next sets it to 1. The event
    // carries the same value as the room's field.
    EXPECT_EQ(room->wbScale(), -1);
    ASSERT_EQ(scales->size(), 1);
    EXPECT_EQ(std::static_pointer_cast<ScaleEvent>(scales->first())->scale, -1);
    EXPECT_EQ(board->backgroundUrl(), QStringLiteral("http://files.example/doc/a_1.jpg"));
    EXPECT_EQ(board->publishedCount(), 1);
    EXPECT_EQ(model->currentSOFile().get(QStringLiteral("filePath")).toString(), QStringLiteral("http://files.example/doc/a_1.jpg"));

    model->openShareFile(file("f2", "0", 1, "jpg", "http://files.example/p.jpg"));
    EXPECT_EQ(room->wbScale(), 1);
    EXPECT_EQ(board->backgroundUrl(), QStringLiteral("http://files.example/p.jpg"));
    // A movie, by its own address or a converted one, and a type without pages show on no
    // board: the opener is told, and the room's board and player stay as they are.
    for (const char *type : {"avi", "mp4", "flv", "f4v", "txt", ""}) {
        // The type doubles as the ending of the address; the last round, with an empty type, gives
        // "m." with nothing after it.
        const QByteArray url = QByteArray("http://files.example/m.") + type;
        EXPECT_EQ(model->openShareFile(file("f3", "0", 1, type, url.constData())), QvliveModelLocator::FileOpening::NotShown)
            << type;
    }
    EXPECT_EQ(board->backgroundUrl(), QStringLiteral("http://files.example/p.jpg"));
    EXPECT_EQ(board->publishedCount(), 2);
    // Two removals for the two files that reached the board; the six refused ones sent none.
    EXPECT_EQ(removes->size(), 2);

    // Sound goes to the player through the server only.
    model->openShareFile(file("f4", "0", 1, "mp3", "http://files.example/s.mp3"));
    ASSERT_EQ(adds->size(), 1);
    const auto added = std::static_pointer_cast<ShareFileEvent>(adds->first())->shareFile;
    EXPECT_EQ(added.get(QStringLiteral("id")).toString(), QStringLiteral("f4"));
    // The test's record has no currentCount, so the 1 was added while opening, to start at the
    // first page.
    EXPECT_EQ(added.get(QStringLiteral("currentCount")).toNumber(), 1);
    EXPECT_EQ(removes->size(), 2);

    // An address that is no web address shows nothing to the room.
    model->openShareFile(file("f5", "0", 1, "pdf", "file:///etc/a.pdf"));
    // The old picture is taken off the board, but the published count stays at 2, so the others
    // receive no page for it.
    EXPECT_EQ(board->backgroundUrl(), QString());
    EXPECT_EQ(board->publishedCount(), 2);

    // Without a whiteboard on the shown tab: the player state ends and the whiteboard shows.
    model->setCurrentMicUser(self);
    self->setRoomAdmin(0);
    room->setWbCurrentTab(2);
    view.selectPanel(UIRoom::Panel::Player);
    model->openShareFile(file("f1", "0", 1, "pdf"));
    // The file with the local address sent the third removal and this one the fourth.
    EXPECT_EQ(removes->size(), 4);
    EXPECT_EQ(view.shownPanel(), UIRoom::Panel::WhiteBoard);
    // Just the pptx and the jpg sent a scale; an opening that puts no page on a board sends none.
    EXPECT_EQ(scales->size(), 2);
}

TEST_F(ShareFileFlowTest, TheFileMenuClosesWhenShown)
{
    UIShareFileMenu menu;
    // Closing must also work while the menu has not been shown yet.
    model->closeShareFileMenu();
    // A widget that was never shown already counts as hidden, so without this step the final check
    // would pass whatever the close did.
    menu.setVisible(true);
    model->closeShareFileMenu();
    EXPECT_TRUE(menu.isHidden());
}
