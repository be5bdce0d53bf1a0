/*
 * Drives a UITabNavigator through its public calls, as buttons, menus and server notifications
 * would, and checks which controls show, which events go out and what the model's document record
 * then holds. A test usually sets the user's rights, the platform, the tool or the document on the
 * shared model and room, acts on the workspace, and reads back widgets, captured events or the
 * question on UIAlert. The workspace has to follow changes in the model, so the order in which
 * state is set matters. Time comes from the fixture's clock, which the tests advance by hand.
 * Alert, language texts, full screen kind and media backend are reached through static calls and
 * outlast a workspace, so tests reset them where they matter.
 */
#include "WhiteBoardFixture.h"

#include "app/Lang.h"
#include "assets/AssetCatalogue.h"
#include "common/ElidedLabel.h"
#include "common/ShadowLabel.h"
#include "common/FullScreenUtil.h"
#include "common/UIAlert.h"
#include "event/SynchOperateEvent.h"
#include "event/WhiteBoardTabEvent.h"
#include "skins/AppStyleSheet.h"
#include "skins/StyleClass.h"
#include "support/ClickGestures.h"
#include "support/Pictures.h"
#include "support/TextFit.h"
#include "platform/media/MediaDevices.h"
#include "viewkit/ToolTipHost.h"
#include "view/share/UICamPhotoWin.h"
#include "view/whiteboard/UITabNavigator.h"
#include "view/whiteboard/UIWBImageButton.h"
#include "whiteboard/UIWBPageMenu.h"
#include "whiteboard/UIWBScaleMenu.h"
#include "whiteboard/UIWhiteBoard.h"
#include "support/SourceTree.h"
#include "support/ShippedLanguage.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QScrollBar>
#include <QLabel>
#include <QStackedWidget>

namespace {

// Gives each test a fresh 1000 by 640 workspace with whiteboards "0" and "1", of which 0 is
// current. No rights are granted here, so a test that needs them calls bePresenter or giveMicTo
// itself.
class WorkspaceTest : public WhiteBoardTest
{
protected:
    // The base set-up comes first because model and room are used straight after it. The platform
    // is chosen before the workspace is built, so the constructor already finds "1", the desktop
    // code.
    void SetUp() override
    {
        WhiteBoardTest::SetUp();
        AppStyleSheet::registerOnce(*qApp);
        model->setCurrentPlatform(QStringLiteral("1"));
        workspace = std::make_unique<UITabNavigator>();
        workspace->resize(1000, 640);
        workspace->addWhiteBoard(QStringLiteral("0"));
        workspace->addWhiteBoard(QStringLiteral("1"));
        room->setWbCurrentTab(0);
    }
    void TearDown() override
    {
        // Teardown runs from the outside in: the alert, which may still hold a question from the
        // workspace, then the workspace, then the base state the workspace was built on.
        UIAlert::destroyForTesting();
        workspace.reset();
        WhiteBoardTest::TearDown();
    }

    // Asks whether the widget itself was hidden, not whether it is on screen. Qt's isVisible() is
    // false as long as a parent is not shown, and many tests here never call show() on the
    // workspace.
    static bool shown(const QWidget *w) { return !w->isHidden(); }
    // Replaces the current document with a PDF of the given page count, open at the given page
    // counted from 1. The record carries no filePath, so a later filePath comes from a page turn.
    // The dot in the folder name course.2024 makes sure that only the file's own suffix is
    // exchanged.
    void document(int count, int current)
    {
        platform::Value record = platform::Value::object();
        record.set(QStringLiteral("id"), QStringLiteral("77"));
        record.set(QStringLiteral("converType"), QStringLiteral("png"));
        record.set(QStringLiteral("fileType"), QStringLiteral("pdf"));
        record.set(QStringLiteral("fileName"), QStringLiteral("plan.pdf"));
        record.set(QStringLiteral("url"), QStringLiteral("http://files.example/course.2024/plan.pdf"));
        record.set(QStringLiteral("count"), count);
        record.set(QStringLiteral("currentCount"), current);
        model->setCurrentSOFile(record);
    }
    // Reads the page from the model's record, not from a board, so it tells what the page buttons
    // will count from next.
    int currentPage() const { return model->currentSOFile().get(QStringLiteral("currentCount")).toInt(); }

    // Held by pointer so that a test can destroy the workspace early; the reset in TearDown does
    // nothing when it is already gone.
    std::unique_ptr<UITabNavigator> workspace;
};

// One row per kind of participant. The covers column stands for three checks at once: both covers
// are shown and the up arrow is grey exactly when the user may not operate the board.
TEST_F(WorkspaceTest, RightsMatrix)
{
    struct Case {
        const char *who;
        const char *type;
        double roomAdmin, visitor;
        bool speaker;
        bool covers, addDelete, camera, screenShot;
    };
    const Case cases[] = {
        {"presenter", "isServer", 0, 0, false, false, true, true, true},
        {"microphone holder", "isUser", 0, 0, true, false, false, true, true},
        {"assistant", "isUser", 1, 0, false, true, false, true, true},
        {"other", "isUser", 0, 0, false, true, false, true, false},
        {"listener", "isUser", 0, 1, false, true, false, false, false},
    };
    // Page 2 of 5 has a neighbour on both sides, so a grey arrow in the loop comes from missing
    // rights and not from the end of the document.
    document(5, 2);
    for (const Case &c : cases) {
        self->setUserType(QString::fromLatin1(c.type));
        self->setRoomAdmin(c.roomAdmin);
        self->setVisitor(c.visitor);
        c.speaker ? giveMicTo("me") : model->setCurrentMicUser(nullptr);
        // The same user object is edited in place, so setting it again would be no change of
        // pointer. Going through null first makes the second call a real change that the workspace
        // can react to.
        model->setCurrentUser(nullptr);
        model->setCurrentUser(self);
        EXPECT_EQ(shown(workspace->tabHeadCover()), c.covers) << c.who;
        EXPECT_EQ(shown(workspace->toolColumnCover()), c.covers) << c.who;
        EXPECT_EQ(workspace->imgUp()->isGreyed(), c.covers) << c.who;
        EXPECT_EQ(shown(workspace->imgAddWB()), c.addDelete) << c.who;
        EXPECT_EQ(shown(workspace->imgDeleteWB()), c.addDelete) << c.who;
        EXPECT_EQ(shown(workspace->imgCamPhoto()), c.camera) << c.who;
        EXPECT_EQ(shown(workspace->imgScreenShot()), c.screenShot) << c.who;
        EXPECT_TRUE(shown(workspace->pBox()) && shown(workspace->sBox()) && shown(workspace->imgShareFile())) << c.who;
    }
    // Phones and tablets: the big arrows, their images only with pages and rights.
    model->setCurrentPlatform(QStringLiteral("3"));
    // The user is still the listener of the last row, so the arrow's box appears with the platform
    // while its image stays hidden until bePresenter grants the right.
    EXPECT_FALSE(shown(workspace->imgScreenShot()));
    EXPECT_TRUE(shown(workspace->btnDownBox()));
    EXPECT_FALSE(shown(workspace->btnDown()));
    bePresenter();
    EXPECT_TRUE(shown(workspace->btnDown()));
}

// Each tool shows only the property groups it can use: fonts get size and style, closed shapes add
// a filling, and strokes get thickness and opacity. An empty tool name behaves like the pen, and
// the colour box is there for each row.
TEST_F(WorkspaceTest, PropertyGroupsPerTool)
{
    struct Case {
        const char *tool;
        bool fill, thickness, opacity, fontSize, textStyle;
    };
    const Case cases[] = {
        {"wbFont", false, false, false, true, true},         {"wbEllipse", true, true, true, false, false},
        {"wbRectangleShape", true, true, true, false, false}, {"wbRoundRectangleShape", true, true, true, false, false},
        {"", false, true, true, false, false},               {"wbPen", false, true, true, false, false},
        {"wbEraser", false, true, true, false, false},
    };
    // Stored as a fraction and shown as a percentage: 0.05 times 100 gives the "5" expected on the
    // label after the loop.
    BaseModelLocator::setWBLSO(QStringLiteral("wbFillAlpha"), platform::Value(0.05));
    for (const Case &c : cases) {
        model->setWbSelectTool(QString::fromLatin1(c.tool));
        EXPECT_TRUE(shown(workspace->wbColorBox())) << c.tool;
        EXPECT_EQ(shown(workspace->wbFillingColorBox()), c.fill) << c.tool;
        EXPECT_EQ(shown(workspace->wbBorderBox()), c.thickness) << c.tool;
        EXPECT_EQ(shown(workspace->wbOpacityBox()), c.opacity) << c.tool;
        EXPECT_EQ(shown(workspace->wbFontSizeBox()), c.fontSize) << c.tool;
        EXPECT_EQ(shown(workspace->textStyleBox()), c.textStyle) << c.tool;
    }
    EXPECT_EQ(workspace->oLabel()->text(), QStringLiteral("5"));
    // The loop ended on wbEraser, and a button is looked up by the tool's name with "Box" added,
    // so this is the button of the tool still selected.
    EXPECT_TRUE(workspace->toolButton(QStringLiteral("wbEraserBox"))->isSelected());
    workspace->setWBFontStyle(QStringLiteral("bold"));
    EXPECT_TRUE(BaseModelLocator::getInstance()->wbTextBold());
    EXPECT_EQ(StyleClass::get(workspace->styleToggle(0)), QStringLiteral("memuHover"));
    workspace->setWBFontStyle(QStringLiteral("center"));
    EXPECT_EQ(BaseModelLocator::getInstance()->wbTextAlign(), QStringLiteral("center"));
    // The capitalised word must not switch off what "bold" switched on: the flag is true before
    // this call and has to be true after it.
    workspace->setWBFontStyle(QStringLiteral("Bold"));
    EXPECT_TRUE(BaseModelLocator::getInstance()->wbTextBold());
}

// The stored number is exact as a double: just above 2^64 doubles lie 4096 apart, and 0xFF0000 is
// 4080 times 4096. C++ leaves a direct cast of such a value to a 32-bit integer undefined, so the
// conversion has to reduce it modulo 2^32 first, which leaves 0x00FF0000.
TEST_F(WorkspaceTest, PenColoursBeyondThirtyTwoBitsWrapAsNumbersDo)
{
    // 2^64 + 0xFF0000: red after the wrap to 32 bits.
    BaseModelLocator::setWBLSO(QStringLiteral("wbLineColor"), platform::Value(18446744073726263296.0));
    // The colour is stored before the tool is chosen, so the swatch has the new value to read when
    // the selection updates it.
    model->setWbSelectTool(QStringLiteral("wbPen"));
    EXPECT_TRUE(workspace->cBox()->styleSheet().contains(QStringLiteral("#ff0000"))) << qPrintable(workspace->cBox()->styleSheet());
}

TEST_F(WorkspaceTest, OnlyTheBoardOnShowSendsItsScrollPositions)
{
    bePresenter();
    // Scroll positions are sent only while synchronising is on; without this the first check below
    // would pass for the wrong reason.
    model->setCbSynchOperate(true);
    const auto sent = capture(SynchOperateEvent::SYNCH_OPERATE_EVENT);
    const auto scroll = [&](double tab) {
        QScrollBar *bar = workspace->tabWhiteBoard(tab)->wbScroller()->horizontalScrollBar();
        // A scroll bar clamps its value to its range, so without the range of 0 to 500 the value
        // 120 might never be taken and no change would be signalled.
        bar->setRange(0, 500);
        bar->setValue(120);
        // Moves the clock a full second on, so that a send which is put off rather than made at
        // once has happened before the test looks.
        clock.advance(1000);
    };
    // The background board goes first, while the capture is still empty, so that a single wrongly
    // sent event shows up at once.
    scroll(1);
    EXPECT_TRUE(sent->isEmpty()) << "board 1 is in the background";
    scroll(0);
    ASSERT_FALSE(sent->isEmpty());
    const auto first = std::static_pointer_cast<SynchOperateEvent>(sent->first());
    EXPECT_EQ(first->operateCode, QStringLiteral("wbHorizontalScrollPosition"));
    EXPECT_EQ(first->operateObj.get(QStringLiteral("wbHX")).toInt(), 120);
}

// Adding and deleting are requests: the workspace sends an event, and the tab itself changes only
// when the notification comes back, which the test plays by calling addWhiteBoard or setting the
// room's current tab.
TEST_F(WorkspaceTest, TabsAreAddedDeletedAndSelectedThroughTheServer)
{
    bePresenter();
    const auto adds = capture(WhiteBoardTabEvent::ADD_TAB_EVENT);
    const auto deletes = capture(WhiteBoardTabEvent::DELETE_TAB_EVENT);
    const auto selects = capture(WhiteBoardTabEvent::SELECT_TAB_EVENT);
    workspace->addWBTab();
    ASSERT_EQ(adds->size(), 1);
    EXPECT_EQ(workspace->qvRichTabNavigator()->count(), 2) << "the page comes with the notification";
    EXPECT_FALSE(workspace->addWhiteBoard(QStringLiteral("1"))) << "a tab that exists is not added again";
    // Stands in for the server's answer. With boards 0, 1 and 2 present the limit is reached, so
    // the next addWBTab raises the alert and the count of add events stays at 1.
    workspace->addWhiteBoard(QStringLiteral("2"));
    EXPECT_TRUE(shown(workspace->tabHead(2)));
    workspace->addWBTab();
    EXPECT_EQ(adds->size(), 1);
    EXPECT_EQ(UIAlert::win()->message()->text(), QStringLiteral("<UIRoom_NotExceedWhiteBoard>"));

    // The current tab is still 0 here, and the first board cannot be deleted: a notice appears
    // instead of the question.
    workspace->deleteWBTab();
    EXPECT_EQ(UIAlert::win()->message()->text(), QStringLiteral("<UIRoom_NotDeleteWhiteBoard>"));
    // Selecting moves the navigator to page 1 at once besides sending the event, while the room's
    // current tab follows only when it is set below.
    workspace->dispatchSelectTabEvent(1);
    ASSERT_EQ(selects->size(), 1);
    EXPECT_EQ(std::static_pointer_cast<WhiteBoardTabEvent>(selects->first())->wbCurrentTab, 1);
    EXPECT_EQ(workspace->qvRichTabNavigator()->currentIndex(), 1);
    room->setWbCurrentTab(1);
    // Tab 2 is not the current one, so no question may be asked. The notice from the earlier step
    // may still be open, which is why the check compares the text and not just whether an alert is
    // showing.
    workspace->dispatchDeleteTabEvent(2);
    EXPECT_FALSE(UIAlert::isShowing() && UIAlert::win()->message()->text() == QStringLiteral("<UIRoom_SureDeleteWhiteBoard>"));
    workspace->dispatchDeleteTabEvent(1);
    EXPECT_EQ(UIAlert::win()->message()->text(), QStringLiteral("<UIRoom_SureDeleteWhiteBoard>"));
    // Another participant's notification made whiteboard 2 current meanwhile: the answer deletes nothing.
    room->setWbCurrentTab(2);
    UIAlert::ok();
    EXPECT_TRUE(deletes->isEmpty());
    // Asked afresh with whiteboard 2 current and answered without a change in between, the
    // question does lead to a delete event, and for tab 2.
    workspace->deleteWBTab();
    UIAlert::ok();
    ASSERT_EQ(deletes->size(), 1);
    EXPECT_EQ(std::static_pointer_cast<WhiteBoardTabEvent>(deletes->first())->wbCurrentTab, 2);
}

// A double click on the current board's tab head: its first click selects the board, its second
// press asks whether to delete it, and letting go selects nothing more.
TEST_F(WorkspaceTest, ADoubleClickOnATabHeadSelectsOnceAndAsksToDelete)
{
    bePresenter();
    const auto selects = capture(WhiteBoardTabEvent::SELECT_TAB_EVENT);
    workspace->addWhiteBoard(QStringLiteral("1"));
    room->setWbCurrentTab(1);
    QWidget *head = workspace->tabHead(1);
    const QPoint middle = head->rect().center();
    // Qt delivers a double click as press, release, double click, release: the second press
    // arrives as MouseButtonDblClick. If the last release selected as well, two select events
    // would be captured instead of one.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease})
        testsupport::sendMouse(head, head, type, middle, Qt::LeftButton);
    ASSERT_EQ(selects->size(), 1);
    EXPECT_EQ(std::static_pointer_cast<WhiteBoardTabEvent>(selects->first())->wbCurrentTab, 1);
    ASSERT_TRUE(UIAlert::isShowing());
    EXPECT_EQ(UIAlert::win()->message()->text(), QStringLiteral("<UIRoom_SureDeleteWhiteBoard>"));
}

// Steps with the arrows are kept 1500 ms apart, while a choice from the menu is not. The test
// walks the clock to both sides of that limit and then checks how page addresses are built from
// the document's address.
TEST_F(WorkspaceTest, PagingGuardAndPageAddresses)
{
    bePresenter();
    document(5, 2);
    EXPECT_EQ(workspace->pageLabel()->text(), QStringLiteral("2/5"));
    ASSERT_TRUE(workspace->pageList().has_value());
    // The list counts from 0 and its labels from 1, so index 2 holds "3/5".
    EXPECT_EQ(workspace->pageList()->at(2).label, QStringLiteral("3/5"));
    workspace->downClick();
    EXPECT_EQ(currentPage(), 3);
    EXPECT_EQ(model->currentSOFile().get(QStringLiteral("filePath")).toString(),
              QStringLiteral("http://files.example/course.2024/plan_3.png"));
    // One millisecond short of the limit the click is dropped. The dropped click does not start
    // the wait again: one more millisecond, 1500 after the step that worked, is enough for upClick
    // to go from 3 to 2.
    clock.advance(1499);
    workspace->downClick();
    EXPECT_EQ(currentPage(), 3) << "1499 ms after the last step";
    clock.advance(1);
    workspace->upClick();
    EXPECT_EQ(currentPage(), 2) << "1500 ms";
    workspace->changePage(5);
    EXPECT_EQ(currentPage(), 5) << "the menu's choice is not guarded";
    clock.advance(1500);
    // On page 5 of 5 there is nowhere to go, yet this click got past the guard and restarts the
    // wait. The upClick right after it is therefore dropped and the page stays at 5, unlike after
    // a click that the guard itself refused.
    workspace->downClick();
    EXPECT_EQ(currentPage(), 5);
    workspace->upClick();
    EXPECT_EQ(currentPage(), 5) << "a refused step still counts for the guard";

    // Without a board for the current tab the record keeps its page.
    room->setWbCurrentTab(7);
    clock.advance(1500);
    workspace->upClick();
    EXPECT_EQ(currentPage(), 5);

    struct Case {
        const char *converType, *url, *fileType;
        int page;
        const char *expected;
    };
    // The page number goes in before the suffix without padding, as _2 and _10 show for a count of
    // 12. A picture keeps its own address even when page 4 is asked for, and an avi clip becomes
    // flv. An unsupported type, or an address that is a local file, gives an empty string.
    const Case cases[] = {
        {"", "http://f.example/course.2024/plan.pdf", "pdf", 2, "http://f.example/course.2024/plan_2.png"},
        {"", "http://f.example/course.2024/plan.pdf", "pdf", 10, "http://f.example/course.2024/plan_10.png"},
        {"jpg", "http://f.example/plan.docx", "docx", 2, "http://f.example/plan_2.jpg"},
        {"null", "http://f.example/plan.ppt", "ppt", 1, "http://f.example/plan_1.png"},
        {"", "http://f.example/photo.jpg", "jpg", 4, "http://f.example/photo.jpg"},
        {"", "http://f.example/clip.avi", "avi", 1, "http://f.example/clip.flv"},
        {"", "http://f.example/a.zip", "zip", 1, ""},
        {"", "file:///etc/plan.pdf", "pdf", 1, ""},
    };
    // Used for rows whose type is empty or the word "null". It carries a leading dot while the
    // table's "jpg" does not, and both forms have to end in exactly one dot.
    model->setConverType(QStringLiteral(".png"));
    for (const Case &c : cases)
        EXPECT_EQ(model->replaceSuffix(QString::fromLatin1(c.converType), QString::fromLatin1(c.url),
                                       QString::fromLatin1(c.fileType), 12, c.page),
                  QString::fromLatin1(c.expected))
            << c.url << " page " << c.page;
}

// The clear question is answered later: the yes clears the whiteboard current then, and nothing
// when the user has lost the floor meanwhile (the others would keep the page he hid).
TEST_F(WorkspaceTest, TheClearActsOnTheBoardCurrentAtTheAnswerWhileTheUserMayStillClear)
{
    // The meanwhile step runs between the question and the answer. The cleared field names the
    // board expected to be empty afterwards; a null string matches no board's id, which means that
    // both must keep their file.
    struct Case { const char *meanwhile; std::function<void()> happen; QString cleared; };
    const Case cases[] = {
        {"nothing", [] {}, QStringLiteral("0")},
        {"another whiteboard became current", [&] { room->setWbCurrentTab(1); }, QStringLiteral("1")},
        {"the floor went to somebody else", [&] {
             self->setUserType(QStringLiteral("isUser"));
             model->setCurrentUser(nullptr);
             model->setCurrentUser(self);
         }, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.meanwhile);
        // Each round grants the rights, selects tab 0 and opens the file on both boards again,
        // because the round before may have changed the tab and cleared a board.
        bePresenter();
        room->setWbCurrentTab(0);
        for (const double tab : {0.0, 1.0})
            workspace->tabWhiteBoard(tab)->openFile(QStringLiteral("77"), QStringLiteral("png"), QStringLiteral("pdf"),
                                                    QStringLiteral("plan.pdf"), QStringLiteral("http://files.example/plan_1.png"),
                                                    QStringLiteral("http://files.example/plan.pdf"), 5, 1, false);
        // Only asks; which board is meant is settled by the answer, after the meanwhile step has
        // run.
        workspace->wbBrush();
        c.happen();
        UIAlert::ok();
        // Comparing two truth values checks both directions at once: the named board must have
        // lost its file and the other must still have it. In the second round board 1 is empty and
        // board 0 keeps its page.
        for (UIWhiteBoard *board : {workspace->tabWhiteBoard(0), workspace->tabWhiteBoard(1)})
            EXPECT_EQ(board->fileData().isNull(), board->wbID() == c.cleared) << "board " << board->wbID().toStdString();
    }
}

// A question the workspace asked outlives the workspace when the room is left with it open:
// answering it then does nothing.
TEST_F(WorkspaceTest, AnAnswerAfterTheWorkspaceIsGoneDoesNothing)
{
    bePresenter();
    room->setWbCurrentTab(1);
    workspace->deleteWBTab();
    // The alert stays open when the workspace goes, so the answer reaches a callback whose
    // workspace no longer exists. There is nothing left to compare afterwards: the test passes by
    // getting to its end without a crash.
    workspace.reset();
    UIAlert::ok();
    bePresenter();
    // The same for the clear question, on a new workspace without boards, since the first one has
    // been destroyed.
    workspace = std::make_unique<UITabNavigator>();
    workspace->wbBrush();
    workspace.reset();
    UIAlert::ok();
}

// The page menu turns pages only for a user with the paging right, like the arrows; losing the
// right closes a menu opened with it.
TEST_F(WorkspaceTest, ThePageMenuTurnsPagesOnlyWithThePagingRight)
{
    bePresenter();
    document(5, 2);
    workspace->showWBPageMenu(workspace->pBox());
    // The model holds the open menu under a general type, so the cast also proves that it is the
    // page menu before its own methods are used.
    auto *menu = qobject_cast<UIWBPageMenu *>(model->uiWBPageMenu().data());
    ASSERT_TRUE(menu && !menu->isHidden());
    // The right is taken away by changing the user and setting him again, and the open menu must
    // close on that change alone.
    self->setUserType(QStringLiteral("isUser"));
    model->setCurrentUser(nullptr);
    model->setCurrentUser(self);
    EXPECT_TRUE(menu->isHidden());
    // Calls the hidden menu directly, so the right has to be checked when the page is chosen as
    // well; hiding the menu is not enough. The page stays at 2 until the microphone brings the
    // right back, and then the same call turns to page 4.
    menu->setV(4);
    EXPECT_EQ(currentPage(), 2);
    giveMicTo("me");
    menu->setV(4);
    EXPECT_EQ(currentPage(), 4);
}

// A peer's page for a board whose tab is not on show stays on that board: the page buttons go
// on paging the document on show, and never put the other board's file onto it.
TEST_F(WorkspaceTest, APageForABoardNotOnShowLeavesTheShownDocumentToThePageButtons)
{
    bePresenter();
    document(5, 2);
    UIWhiteBoard *hidden = workspace->tabWhiteBoard(1);
    ASSERT_TRUE(hidden);
    // Differs from the shown document in id, name, page and count, so a mix-up would show:
    // downClick must go from page 2 to 3 of file 77, not on from page 4 of file 88.
    hidden->openFile(QStringLiteral("88"), QStringLiteral("png"), QStringLiteral("pdf"), QStringLiteral("other.pdf"),
                     QStringLiteral("http://files.example/other_4.png"), QStringLiteral("http://files.example/other.pdf"), 9, 4,
                     false);
    EXPECT_EQ(model->currentSOFile().get(QStringLiteral("id")).toString(), QStringLiteral("77"));
    workspace->downClick();
    EXPECT_EQ(currentPage(), 3);
    EXPECT_EQ(model->currentSOFile().get(QStringLiteral("filePath")).toString(),
              QStringLiteral("http://files.example/course.2024/plan_3.png"));
}

TEST_F(WorkspaceTest, FullScreenStateMachine)
{
    bePresenter();
    model->setCbSynchOperate(true);
    const auto sent = capture(SynchOperateEvent::SYNCH_OPERATE_EVENT);
    // Lists the codes in the order sent. The cast is unchecked and relies on events of this type
    // being SynchOperateEvent objects.
    const auto codes = [&] {
        QStringList list;
        for (const auto &event : *sent)
            list << std::static_pointer_cast<SynchOperateEvent>(event)->operateCode;
        return list;
    };
    workspace->whiteBoardFullScreen(true);
    EXPECT_TRUE(FullScreenUtil::isFullScreen());
    EXPECT_EQ(FullScreenUtil::kind, QStringLiteral("whiteBoard"));
    // Entering twice must send one event only, or the other participants would be told to enter
    // again.
    workspace->whiteBoardFullScreen(true);
    EXPECT_EQ(codes(), QStringList{"whiteBoardFullScreen"}) << "already in: nothing";
    workspace->whiteBoardFullScreen(false);
    EXPECT_FALSE(FullScreenUtil::isFullScreen());
    EXPECT_TRUE(FullScreenUtil::kind.isEmpty());
    EXPECT_EQ(codes(), (QStringList{"whiteBoardFullScreen", "exitWhiteBoardFullScreen"}));
    workspace->exitWhiteBoardFullScreen();
    EXPECT_EQ(sent->size(), 2) << "not in full screen: nothing";

    // Another part of the room holds full screen: the workspace leaves it alone.
    QWidget video;
    // Full screen is shared, and kind says who holds it. With "videos" as holder both ways of
    // leaving must do nothing, so the workspace has to compare kind and not merely ask whether the
    // screen is full.
    FullScreenUtil::kind = QStringLiteral("videos");
    FullScreenUtil::goFullScreen(0);
    workspace->whiteBoardFullScreen(false);
    workspace->exitWhiteBoardFullScreenHandler(false);
    EXPECT_TRUE(FullScreenUtil::isFullScreen());
    EXPECT_EQ(sent->size(), 2);
    FullScreenUtil::exitFullScreen();
    // Cleared by hand, so that the last part starts with full screen belonging to nobody.
    FullScreenUtil::kind.clear();

    // Entering and leaving still go through the same calls, but the number of events sent stays at
    // the 2 from before.
    model->setCbSynchOperate(false);
    workspace->whiteBoardFullScreen(true);
    workspace->exitWhiteBoardFullScreenHandler(false);
    EXPECT_EQ(sent->size(), 2) << "without synchronising nothing is sent";
}

// The delete-whiteboard tip opens where the pointer is, except while the right-hand panel is
// folded away: the button then sits at the window's edge and its tip opens to the left.
TEST_F(WorkspaceTest, TheDeleteTipOpensLeftWhileTheRightPanelIsFolded)
{
    bePresenter();
    workspace->imgDeleteWB()->setToolTip(QStringLiteral("Delete this whiteboard"));
    auto *host = workspace->imgDeleteWB()->findChild<ToolTipHost *>();
    ASSERT_TRUE(host);
    QWidget right;
    right.resize(322, 100);
    model->setUiRight(&right);
    const QPoint pointer(300, 200);
    // Runs the unfolded case first and the folded one after it on the same host, so the side has
    // to be worked out anew each time the tip is shown.
    for (const int rightWidth : {322, 0}) {
        right.setFixedWidth(rightWidth);
        QWidget *tip = host->showAt(pointer);
        ASSERT_TRUE(tip);
        // The pointer is at 300, 200. With the panel open the tip starts at x 312 and y 216. With
        // the panel folded its right end lies at 300 + 12 + 30 = 342, so a tip 150 wide would
        // start at 192.
        const int expectedX = rightWidth == 0 ? pointer.x() + 12 + 30 - tip->width() : pointer.x() + 12;
        EXPECT_EQ(tip->x(), expectedX) << rightWidth;
        EXPECT_EQ(tip->y(), pointer.y() + 16) << rightWidth;
        host->hideTip();
    }
    // The panel is a local widget, so the model lets go of it before it is destroyed at the end of
    // the test.
    model->setUiRight(nullptr);
}

// Saves pictures of the workspace for people to look at, and on the way checks what can be
// measured: texts that are cut, boxes that overrun, menu sizes and tooltip texts. The stages build
// on each other, so the language, tool and document left by one are what the next starts from.
TEST_F(WorkspaceTest, PicturesForThePresenterAndForAUser)
{
    // The shipped English texts, as a user reads them.
    QFile english(testsupport::assetsDir() + QStringLiteral("/lang/en_US/en_US.xml"));
    ASSERT_TRUE(english.open(QIODevice::ReadOnly));
    // Other texts are dropped first, so what the pictures show comes from the shipped file alone.
    // langChange then makes the widgets take the new texts.
    Lang::getInstance()->clearForTesting();
    ASSERT_TRUE(Lang::getInstance()->addLang(english.readAll()));
    Lang::getInstance()->langChange();
    UIWhiteBoard *board = workspace->tabWhiteBoard(0);
    ASSERT_TRUE(board);
    board->openFile(QStringLiteral("77"), QStringLiteral("png"), QStringLiteral("pdf"), QStringLiteral("plan.pdf"),
                    QStringLiteral("http://files.example/course.2024/plan_3.png"),
                    QStringLiteral("http://files.example/course.2024/plan.pdf"), 12, 3, false);
    // Answers the page request that openFile made, so it has to come after it; until then the
    // board has no page picture to show.
    answerFetch(samplePage(QStringLiteral("3. Area of a triangle"), QSize(900, 700)));
    // Plays a peer's rectangle from (80, 120) to (300, 260), 220 by 140. Down and up share the id
    // "t1", which ties them to one shape.
    board->onDrawDown(QStringLiteral("wbRectangleShape"), QStringLiteral("t1"), QStringLiteral("isServer"), 80, 120);
    board->onDrawUp(QStringLiteral("wbRectangleShape"), QStringLiteral("t1"), QStringLiteral("isServer"), 300, 260, 3,
                    0.5, 0xE53935, 0xFFEB3B);
    // The record matches what the board was opened with, page 3 of 12, so page label and picture
    // agree.
    document(12, 3);
    model->setWbSelectTool(QStringLiteral("wbPen"));
    auto speaker = std::make_shared<User>();
    speaker->setName(QStringLiteral("Alice"));
    model->setCurrentServerHandwrite(speaker);
    workspace->show();
    // Layout and painting wait in the event queue after show(); without this the picture could be
    // taken before they are done.
    QCoreApplication::processEvents();
    testsupport::savePicture(workspace.get(), QStringLiteral("UITabNavigator_user"));

    bePresenter();
    model->setCurrentServerHandwrite(nullptr);
    model->setWbSelectTool(QStringLiteral("wbRectangleShape"));
    QCoreApplication::processEvents();
    testsupport::savePicture(workspace.get(), QStringLiteral("UITabNavigator_presenter"));
    // The property boxes stand whole beside their captions after each change of language.
    for (const QString &language : {QStringLiteral("zh_CN"), QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        EXPECT_EQ(testsupport::cutTexts(workspace.get()).join(u", ").toStdString(), "") << language.toStdString();
        for (QFrame *box : {workspace->cBox(), workspace->fcBox(), workspace->bBox(), workspace->oBox()})
            EXPECT_LE(box->geometry().right(), box->parentWidget()->width() - 1) << language.toStdString();
    }
    testsupport::savePicture(workspace.get(), QStringLiteral("UITabNavigator_presenter_zh_CN"));
    // Back to English, because the tooltip below is compared with its English text.
    ASSERT_TRUE(testsupport::useShippedLanguage(QStringLiteral("en_US")));
    QCoreApplication::processEvents();

    // Tooltips are the room's own tip with the language text.
    auto *host = workspace->imgAddWB()->findChild<ToolTipHost *>();
    ASSERT_TRUE(host);
    QWidget *tip = host->showAt(workspace->imgAddWB()->mapToGlobal(QPoint(10, 30)));
    ASSERT_TRUE(tip);
    EXPECT_EQ(workspace->imgAddWB()->toolTip(), QStringLiteral("Add a whiteboard"));
    host->hideTip();

    struct MenuCase {
        QWidget *box;
        const char *name;
    };
    // Opens one menu, saves the picture, then hides whichever menus exist so that the next picture
    // shows only its own. A menu's pointer can be null, hence the test before hiding.
    const auto openAndShoot = [&](const char *name, const std::function<void()> &open) {
        open();
        QCoreApplication::processEvents();
        testsupport::savePicture(workspace.get(), QString::fromLatin1(name));
        for (QWidget *menu : {model->uiWBScaleMenu().data(), model->uiWBLineThicknessMenu().data(),
                              model->uiWBOpacityMenu().data(), model->uiWBColorMenu().data(), model->uiWBPageMenu().data()})
            if (menu)
                menu->hide();
    };
    openAndShoot("UIWBScaleMenu_open", [&] { workspace->showWBScaleMenu(workspace->sBox()); });
    // The zoom box keeps one width whatever the zoom, and with "fit size" in it every zoom of
    // the menu, which takes the box's width, reads whole.
    for (const char *language : {"en_US", "zh_CN"}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(QString::fromLatin1(language)));
        model->currentRoom()->setWbScale(1);
        // The width is only final once the pending layout has run, so both measurements wait for
        // it.
        testsupport::settleLayouts();
        const int boxWidth = workspace->sBox()->width();
        model->currentRoom()->setWbScale(-2);
        testsupport::settleLayouts();
        EXPECT_EQ(workspace->sBox()->width(), boxWidth) << language;

        // The name is a temporary byte array; it lives until the whole call has ended, so the
        // pointer into it stays valid. The check for cut texts sits inside the opening step
        // because openAndShoot hides the menu again before it returns.
        openAndShoot(QStringLiteral("UIWBScaleMenu_fitSize_%1").arg(QLatin1String(language)).toLatin1().constData(), [&] {
            workspace->showWBScaleMenu(workspace->sBox());
            EXPECT_EQ(testsupport::cutTexts(model->uiWBScaleMenu()).join(u", ").toStdString(), "") << language;
        });
    }
    // Language and zoom go back to the starting state, so the remaining pictures do not depend on
    // the loop above.
    ASSERT_TRUE(testsupport::useShippedLanguage(QStringLiteral("en_US")));
    model->currentRoom()->setWbScale(1);
    openAndShoot("UIWBLineThicknessMenu_open", [&] { workspace->showWBLineThicknessMenu(workspace->bBox()); });
    openAndShoot("UIWBOpacityMenu_open", [&] { workspace->showWBOpacityMenu(workspace->oBox()); });
    openAndShoot("UIWBColorMenu_open", [&] { workspace->showWBColorMenu(workspace->fcBox(), QStringLiteral("FillingColor")); });
    openAndShoot("UIWBPageMenu_open", [&] { workspace->showWBPageMenu(workspace->pBox()); });
    auto *pageMenu = qobject_cast<UIWBPageMenu *>(model->uiWBPageMenu().data());
    ASSERT_TRUE(pageMenu);
    // One row per page of the 12-page document set earlier. Choosing 4 both turns the page and
    // closes the menu.
    EXPECT_EQ(pageMenu->rows().size(), 12);
    EXPECT_EQ(pageMenu->width(), workspace->pBox()->width());
    pageMenu->setV(4);
    EXPECT_EQ(currentPage(), 4);
    EXPECT_TRUE(pageMenu->isHidden());
}

// The tool column's caption stays inside its diamond badge in both languages, with some of the
// badge on either side of it, clear of the window's left edge.
TEST_F(WorkspaceTest, TheToolCaptionStaysInsideItsBadge)
{
    // Measures the badge from its own pixels at 40 by 40 instead of fixed numbers, so a different
    // picture moves the limits along with it.
    const QImage badge = AssetCatalogue::resources_tool_bg_head.image().scaled(40, 40);
    // The start values lie outside the picture on the far sides, so the first solid pixel replaces
    // both. If none were found, left 40 and right -1 would make the checks below fail.
    int left = badge.width(), right = -1;
    for (int x = 0; x < badge.width(); ++x)
        if (qAlpha(badge.pixel(x, badge.height() / 2)) > 128) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    auto *caption = workspace->toolHead()->findChild<ShadowLabel *>();
    ASSERT_TRUE(caption);
    workspace->show();
    for (const char *language : {"en_US", "zh_CN"}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(QString::fromLatin1(language)));
        // Applies the style sheet's font now; measured earlier, the width could be that of the
        // default font.
        caption->ensurePolished();
        const int textWidth = caption->fontMetrics().horizontalAdvance(caption->text());
        // The sum takes the text as centred in its label. With a label 40 wide at x 0 and a text
        // of 24, the text starts at 8 and its last pixel is 31, which is why the right-hand check
        // subtracts one.
        const int textLeft = caption->x() + (caption->width() - textWidth) / 2;
        constexpr int kBadgeAround = 3;
        EXPECT_GE(textLeft, left + kBadgeAround) << language << " " << caption->text().toStdString();
        EXPECT_LE(textLeft + textWidth - 1, right - kBadgeAround) << language << " " << caption->text().toStdString();
    }
}

// A participant who may not draw sees the tools disabled, and the column's tip says why; given
// the floor, she finds them live again.
TEST_F(WorkspaceTest, AParticipantsToolsLookDisabledAndSayWhyUntilSheMayDraw)
{
    const QStringList tools = {"wbCursorBox", "wbPenBox", "wbArrowBox", "wbLineBox", "wbEllipseBox",
                               "wbRectangleShapeBox", "wbEraserBox", "wbBrushBox", "wbRubberBox"};
    // True only when each listed tool is in the asked state. The two questions are not opposites:
    // with some tools grey and some live, both toolsGreyed(true) and toolsGreyed(false) are false.
    const auto toolsGreyed = [&](bool greyed) {
        for (const QString &tool : tools)
            if (workspace->toolButton(tool)->isGreyed() != greyed)
                return false;
        return true;
    };
    auto *cover = workspace->toolColumnCover();
    // The cover takes the pointer over the tools; the room's own tip shows its text.
    EXPECT_NE(cover->findChild<ToolTipHost *>(), nullptr);
    workspace->show();
    for (const char *language : {"en_US", "zh_CN"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(testsupport::useShippedLanguage(QString::fromLatin1(language)));
        // The round before ended with the floor given, so it is taken away again before the
        // disabled state is checked.
        model->setCurrentMicUser(nullptr);
        EXPECT_TRUE(toolsGreyed(true));
        EXPECT_FALSE(cover->isHidden());
        EXPECT_EQ(cover->toolTip(), Lang::getInstance()->getStrings(QStringLiteral("WBShapesToolBar_NoDrawingRight")));
        // A text that is not found comes back as its key in angle brackets. The comparison above
        // would accept that on both sides, so this line makes sure a real text was found.
        EXPECT_FALSE(cover->toolTip().startsWith(QLatin1Char('<')));
        QCoreApplication::processEvents();
        testsupport::savePicture(workspace.get(), QStringLiteral("UITabNavigator_participant_") + QLatin1String(language));

        giveMicTo("me");
        EXPECT_TRUE(toolsGreyed(false));
        EXPECT_TRUE(cover->isHidden());
        EXPECT_EQ(cover->toolTip(), QString());
        testsupport::savePicture(workspace.get(), QStringLiteral("UITabNavigator_speaker_") + QLatin1String(language));
    }
}

// The header rows of a workspace as narrow as an 800-pixel room leaves it, and as wide as usual:
// every shown control stands whole inside its row and beside, never over, its neighbours.
TEST_F(WorkspaceTest, HeaderRowsFitNarrowAndWideWorkspaces)
{
    struct Case {
        int width;
        int boards;
        const char *tool;
        bool document;
        bool headsWhole; // the tab heads have room to stand whole
    };
    // Covers the narrow width with few and many controls. A narrow row with a document has the
    // pager to hold as well, so its tab heads may shrink, while at 1000 three full heads fit.
    const Case cases[] = {
        {466, 1, "", false, true},           {466, 1, "wbRectangleShape", false, true},
        {466, 1, "wbRectangleShape", true, false},
        {466, 1, "wbFont", false, true},     {466, 3, "wbRectangleShape", true, false},
        {1000, 3, "wbRectangleShape", true, true}, {1000, 1, "", false, true},
    };
    QWidget *heads = workspace->tabHeadCover()->parentWidget();
    QWidget *topRow = heads->parentWidget();
    QWidget *propertyRow = workspace->wbColorBox()->parentWidget();
    // Takes the controls in order, skips hidden ones and compares each with those already placed,
    // so each pair is tested once. Their geometry is relative to the parent, so they must be
    // direct children of the row. Controls that touch are accepted; sharing a pixel is not.
    const auto checkRow = [](QWidget *row, const QList<QWidget *> &items, const std::string &where) {
        QList<QRect> placed;
        for (QWidget *item : items) {
            if (item->isHidden())
                continue;
            const QRect r = item->geometry();
            EXPECT_TRUE(row->rect().contains(r)) << where << " " << item->objectName().toStdString() << " at "
                                                 << r.x() << "+" << r.width() << " in " << row->width();
            for (const QRect &other : std::as_const(placed))
                EXPECT_FALSE(r.intersects(other)) << where << " " << item->objectName().toStdString() << " at " << r.x();
            placed << r;
        }
    };
    bePresenter();
    workspace->show();
    // The browser's row, and the desktop's, which adds a manager's screenshot button.
    for (const char *code : {"0", "1"}) {
        model->setCurrentPlatform(QString::fromLatin1(code));
        const bool desktop = code[0] == '1';
        for (const char *language : {"en_US", "zh_CN"}) {
            ASSERT_TRUE(testsupport::useShippedLanguage(QString::fromLatin1(language)));
            for (const Case &c : cases) {
                const std::string where = std::string(desktop ? "desktop " : "browser ") + language + " " +
                    std::to_string(c.width) + "px " + std::to_string(c.boards) + " boards, tool \"" + c.tool + "\"";
                // Boards are built anew for each case, numbered from 0, so the number of heads
                // never depends on the case before.
                workspace->removeAllPages();
                for (int k = 0; k < c.boards; ++k)
                    workspace->addWhiteBoard(QString::number(k));
                model->setWbSelectTool(QString::fromLatin1(c.tool));
                // A null record takes the document away, so that the pager of the case before does
                // not linger in this one.
                c.document ? document(12, 3) : model->setCurrentSOFile(platform::Value());
                workspace->resize(c.width, 640);
                EXPECT_EQ(testsupport::cutTexts(workspace.get()).join(u", ").toStdString(), "") << where;
                checkRow(topRow,
                         {heads, workspace->imgUp(), workspace->pBox(), workspace->imgDown(), workspace->sBox(),
                          workspace->imgShareFile(), workspace->imgCamPhoto(), workspace->imgScreenShot(),
                          workspace->imgAddWB(), workspace->imgDeleteWB()},
                         where);
                checkRow(propertyRow,
                         {workspace->wbColorBox(), workspace->wbFillingColorBox(), workspace->wbBorderBox(),
                          workspace->wbOpacityBox(), workspace->wbFontSizeBox(), workspace->textStyleBox()},
                         where);
                for (QFrame *box : {workspace->cBox(), workspace->fcBox(), workspace->bBox(), workspace->oBox()}) {
                    // isVisibleTo also notices a hidden group around the box. The box itself is
                    // not marked hidden when the tool hides its whole group, so isHidden() would
                    // let it through and measure a box that was never laid out.
                    if (box->isVisibleTo(workspace.get())) {
                        EXPECT_GE(box->width(), box->sizeHint().width()) << where << " value box cut";
                    }
                }
                // The heads of the shown boards, and nothing beside them, make up the head group.
                const int headsWidth = 105 * c.boards - 5;
                if (c.headsWhole) {
                    EXPECT_EQ(heads->width(), headsWidth) << where;
                } else {
                    EXPECT_LE(heads->width(), headsWidth) << where;
                }
                // Every board's head stays in reach: inside the group, however narrow it is.
                for (int k = 0; k < c.boards; ++k) {
                    const QWidget *head = heads->findChild<QWidget *>(QStringLiteral("tabHead%1").arg(k));
                    ASSERT_NE(head, nullptr);
                    EXPECT_TRUE(head->isVisibleTo(heads)) << where << " head " << k;
                    EXPECT_GT(head->width(), 0) << where << " head " << k;
                    EXPECT_TRUE(heads->rect().contains(head->geometry())) << where << " head " << k << " at " << head->x();
                    // A narrow head may shorten its title but must keep the number at its end,
                    // counted from 1: the head of board 2 still ends in "3". Otherwise squeezed
                    // heads could not be told apart.
                    const auto *title = qobject_cast<const ElidedLabel *>(workspace->tabTitle(k));
                    ASSERT_NE(title, nullptr);
                    EXPECT_TRUE(title->shownText().endsWith(QString::number(k + 1))) << where << " " << title->shownText().toStdString();
                }
                // The three texts are filled in by one call, so a per cent sign in one of them
                // could not be taken for another place to fill. An empty tool is written as "pen",
                // giving names such as UITabNavigator_466px_1boards_pen.
                const QString name = QStringLiteral("UITabNavigator_%1px_%2boards_%3%4%5")
                                         .arg(c.width)
                                         .arg(c.boards)
                                         .arg(QString::fromLatin1(c.tool[0] ? c.tool : "pen"),
                                              c.document ? QStringLiteral("_document") : QString(),
                                              desktop ? QStringLiteral("_desktop") : QString());
                testsupport::savePicture(workspace.get(),
                                         std::string_view(language) == "zh_CN" ? name + QStringLiteral("_zh_CN") : name);
            }
        }
    }
}

} // namespace

// The camera button opens the photo window, and leaves it as it is while it is shown.
TEST_F(WorkspaceTest, TheCameraButtonOpensThePhotoWindowUnlessItIsShown)
{
    using platform::media::MediaDevices;
    // Keeps the test away from the machine's real devices. The system backend is put back at the
    // end, since the setting is static and would otherwise carry over to later tests.
    MediaDevices::setBackend(MediaDevices::Backend::None);
    model->setCamPhotoWidth(320);
    model->setCamPhotoWinHeight(300);
    model->setRoomHeight(700);
    workspace->show();
    Q_EMIT workspace->imgCamPhoto()->clicked();
    UICamPhotoWin *window = UICamPhotoWin::win();
    ASSERT_TRUE(window && UICamPhotoWin::isShown());
    // Mode 0 serves as a mark: a second click that set the window up again would change it, as the
    // click after close() does by bringing mode 1.
    window->resetWin(0);
    Q_EMIT workspace->imgCamPhoto()->clicked();
    EXPECT_EQ(window->winMode(), 0);
    UICamPhotoWin::close();
    Q_EMIT workspace->imgCamPhoto()->clicked();
    EXPECT_TRUE(UICamPhotoWin::isShown());
    // The pointer taken before close() is still used here: closing leaves the window object alive,
    // and the next click shows the same one again.
    EXPECT_EQ(window->winMode(), 1);
    // The window is reached through a static call and not owned by the workspace, so the test
    // deletes it itself, before the backend changes back.
    delete window;
    MediaDevices::setBackend(MediaDevices::Backend::System);
}
