// The parts of the room frame: the presenter's video polling, the applications menu, the top
// bar, the scrolling notice, the sound menu, and pictures of the frame.

#include "RoomFrameFixture.h"
#include "support/ClickGestures.h"
#include "support/Pictures.h"

#include "event/PollingEvent.h"
#include "model/QvliveListSorts.h"
#include "common/StringUtil.h"
#include "common/UIButton.h"
#include "skins/AppStyleSheet.h"
#include "video/VideoView.h"
#include "video/layout/UIVideoLayoutArea.h"
#include "video/layout/UIVideos.h"
#include "video/layout/UIVideosLayoutArea.h"
#include "view/picker/UIPollingWin.h"
#include "view/rollcall/UIRollcallInfoWin.h"
#include "view/room/UIAppMenu.h"
#include "view/room/UIBase.h"
#include "view/room/UIConnectionNotice.h"
#include "view/room/UIHSoundMenu.h"
#include "view/room/UINoteMarquee.h"
#include "view/right/PanelToolButton.h"
#include "view/right/UIRight.h"
#include "view/room/UITop.h"
#include "view/vote/UIVoteInfoWin.h"
#include "view/vote/UIVoteResultWin.h"
#include "vo/Vote.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTest>
#include <QWindow>
#include "skins/QVHSlider.h"
#include "skins/SkinButton.h"
#include "skins/SliderSkinBase.h"
#include "skins/SliderFixture.h"
#include "support/SourceTree.h"
#include "support/ShippedLanguage.h"

namespace {

platform::Value person(const QString &id, const QString &pollingTime = QString())
{
    platform::Value user = platform::Value::object();
    user.set(QStringLiteral("id"), id);
    user.set(QStringLiteral("pollingTime"), pollingTime);
    return user;
}

QStringList idsOf(const platform::events::EventPtr &event)
{
    QStringList ids;
    for (const platform::Value &user : static_cast<const PollingEvent *>(event.get())->users.items())
        ids << user.get(QStringLiteral("id")).toString();
    return ids;
}

} // namespace

TEST_F(RoomFrameTest, PollingCadence)
{
    struct Case { double length; QList<int> pollTicks; };
    // Ticks (from 1) on which a poll is sent, over 8 ticks.
    const Case cases[] = {{10, {1}}, {1.2, {1, 4, 7}}, {0.5, {1, 2, 3, 4, 5, 6, 7, 8}}, {1, {1, 3, 5, 7}}};
    room->setRoomMode(1);
    room->setRoomLayout(QStringLiteral("4"));
    UIVideoLayoutArea stage;
    addCandidate(person(QStringLiteral("u9")));
    makeView();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.length);
        room->setPollingFlag(0);
        view->executeTask();
        room->setPollingFlag(1);
        room->setPollingLength(c.length);
        QList<int> ticks;
        for (int tick = 1; tick <= 8; ++tick) {
            const int before = sentCount("pollingEvent");
            view->executeTask();
            if (sentCount("pollingEvent") > before)
                ticks << tick;
        }
        EXPECT_EQ(ticks, c.pollTicks);
    }
    // Off and on again between two polls: the next tick polls at once.
    room->setPollingLength(10);
    room->setPollingFlag(0);
    view->executeTask();
    EXPECT_EQ(view->cntExcuteTime(), 0);
    room->setPollingFlag(1);
    const int before = sentCount("pollingEvent");
    view->executeTask();
    EXPECT_EQ(sentCount("pollingEvent"), before + 1);
}

TEST_F(RoomFrameTest, PollingOnTheStageSendsEveryoneWhenTheyFit)
{
    room->setRoomMode(1);
    room->setRoomLayout(QStringLiteral("4"));
    UIVideoLayoutArea stage;
    // The list keeps its own order (least recently polled first) while the stamps go in.
    model->tmpPollingList()->setSort(QvliveListSorts::tmpPollingList());
    for (const char *id : {"a", "b", "c"})
        addCandidate(person(QString::fromLatin1(id)));
    platform::Value shown = person(QStringLiteral("a"));
    shown.set(QStringLiteral("videoIndex"), 1);
    stage.addVideoUser(shown);
    makeView();
    view->polling();
    ASSERT_EQ(sentCount("pollingEvent"), 1);
    EXPECT_EQ(idsOf(sent.value("pollingEvent").last()), (QStringList{"a", "b", "c"}));
    for (const platform::Value &entry : model->tmpPollingList()->items())
        EXPECT_EQ(entry.get(QStringLiteral("pollingTime")).toString(), QString::number(clock.currentTimeMs()))
            << entry.get(QStringLiteral("id")).toString().toStdString();
}

// Two of the stage's four cells held by hand leave two for three candidates: each poll takes
// whoever waits, so that everybody comes round (sending all three would leave the third out for
// good: the room has no cell for him), and the other cell stays with the one who came in last,
// her turn's time unchanged.
TEST_F(RoomFrameTest, PollingAroundCellsHeldByHandGivesEveryCandidateATurn)
{
    room->setRoomMode(1);
    room->setRoomLayout(QStringLiteral("4"));
    UIVideoLayoutArea stage;
    model->tmpPollingList()->setSort(QvliveListSorts::tmpPollingList());
    const QList<QPair<QString, QString>> inCells = {{"h1", "0"}, {"h2", "0"}, {"a", "100"}, {"b", "200"}};
    int cell = 0;
    for (const auto &[id, time] : inCells) {
        platform::Value shown = person(id, time);
        shown.set(QStringLiteral("videoIndex"), ++cell);
        stage.addVideoUser(shown);
    }
    // h1 ticked as well: her cell stays held, she is not polled into it.
    for (const auto &[id, time] : QList<QPair<QString, QString>>{{"a", "100"}, {"b", "200"}, {"c", ""}, {"h1", "0"}})
        addCandidate(person(id, time));
    makeView();
    view->polling();
    ASSERT_EQ(sentCount("pollingEvent"), 1);
    EXPECT_EQ(idsOf(sent.value("pollingEvent").last()), (QStringList{"b", "c"}));
    const auto timeOf = [this](const char *id) {
        const int at = QvliveModelLocator::listIndexOf(model->tmpPollingList(), QString::fromLatin1(id));
        return model->tmpPollingList()->at(at).get(QStringLiteral("pollingTime")).toString();
    };
    EXPECT_EQ(timeOf("b"), QStringLiteral("200"));
    EXPECT_EQ(timeOf("c"), QString::number(clock.currentTimeMs()));
}

// A candidate who left while the polling window was closed stays in the list: the poll passes
// over her (the server has no cell for her) and takes the one behind her; back in the room, she
// has her turn first, as her place in the turns was kept.
TEST_F(RoomFrameTest, PollingPassesOverACandidateWhoLeftTheRoom)
{
    room->setRoomMode(1);
    room->setRoomLayout(QStringLiteral("1"));
    UIVideoLayoutArea stage;
    model->tmpPollingList()->setSort(QvliveListSorts::tmpPollingList());
    // The list's order: by stamp, then by id.
    for (const char *id : {"a-gone", "b-here", "c-also"})
        addCandidate(person(QString::fromLatin1(id)));
    model->userList()->removeAt(QvliveModelLocator::listIndexOf(model->userList(), QStringLiteral("a-gone")));
    makeView();
    view->polling();
    ASSERT_EQ(sentCount("pollingEvent"), 1);
    EXPECT_EQ(idsOf(sent.value("pollingEvent").last()), QStringList{"b-here"});
    model->userList()->append(person(QStringLiteral("a-gone")));
    view->polling();
    ASSERT_EQ(sentCount("pollingEvent"), 2);
    EXPECT_EQ(idsOf(sent.value("pollingEvent").last()), QStringList{"a-gone"});
}

TEST_F(RoomFrameTest, PollingOnTheWallFillsTheFreeCellsWithThoseWaitingLongest)
{
    room->setRoomMode(2);
    room->setVideosLayout(QStringLiteral("6"));
    makeView();
    auto *wall = view->uiVideos()->layoutArea();
    // Two by hand ("0"), two polled earlier, two empty cells: four to fill.
    const QList<QPair<QString, QString>> inCells = {{"h1", "0"}, {"h2", "0"}, {"p1", "100"}, {"p2", "200"}};
    int cell = 0;
    for (const auto &[id, time] : inCells) {
        model->userList()->append(person(id, time));
        platform::Value shown = person(id, time);
        shown.set(QStringLiteral("videoIndex"), ++cell);
        wall->addVideosUser(shown);
    }
    for (const QString &id : QStringList{"h1", "w1", "z0", "p1", "w2", "w3", "w4", "w5", "w6", "p2"})
        addCandidate(person(id, id == QLatin1String("z0") ? QStringLiteral("0") : QString()));
    view->polling();
    ASSERT_EQ(sentCount("pollingEvent"), 1);
    EXPECT_EQ(idsOf(sent.value("pollingEvent").last()), (QStringList{"w1", "w2", "w3", "w4"}));

    // Everyone who could go is already shown: nothing is sent, no stamp changes.
    model->tmpPollingList()->clear();
    for (const QString &id : QStringList{"h1", "h2", "p1", "p2", "x", "y", "z"})
        addCandidate(person(id, QStringLiteral("0")));
    for (const QString &id : QStringList{"e1", "e2"}) {
        platform::Value shown = person(id, QStringLiteral("0"));
        shown.set(QStringLiteral("videoIndex"), ++cell);
        wall->addVideosUser(shown);
    }
    view->polling();
    EXPECT_EQ(sentCount("pollingEvent"), 1);

    // Teaching mode, or no area for the mode (the right-hand panel's stage area taken away): nothing.
    room->setRoomMode(0);
    view->polling();
    model->setUiVideoLayoutArea(nullptr);
    room->setRoomMode(1);
    view->polling();
    EXPECT_EQ(sentCount("pollingEvent"), 1);
}

TEST_F(RoomFrameTest, ApplicationsMenuRowsFollowRightsAndTestThemAtThePress)
{
    makeView();
    view->showAppMenu();
    auto *menu = qobject_cast<UIAppMenu *>(model->uiAppMenu().data());
    ASSERT_NE(menu, nullptr);
    view->showAppMenu();
    EXPECT_EQ(model->uiAppMenu(), menu);            // created once
    EXPECT_EQ(menu->width(), 130);

    struct Case { const char *type; double roomAdmin; bool vote, rollcall, polling; };
    // The presenter and an administrator manage by their role, whatever `roomAdmin` says.
    const Case cases[] = {{"isUser", 0, false, false, false},
                          {"isServer", 0, true, true, true},
                          {"isAdmin", 0, true, true, false},
                          {"isUser", 1, true, true, false},
                          {"isServer", 1, true, true, true}};
    for (const Case &c : cases) {
        self->setUserType(QString::fromLatin1(c.type));
        self->setRoomAdmin(c.roomAdmin);
        EXPECT_EQ(menu->rowGrey(UIAppMenu::Vote), !c.vote);
        EXPECT_EQ(menu->rowGrey(UIAppMenu::Rollcall), !c.rollcall);
        EXPECT_EQ(menu->rowGrey(UIAppMenu::Polling), !c.polling);
        // A row the user may not use looks disabled as a whole: its caption greys with its icon.
        EXPECT_EQ(menu->rowLabel(UIAppMenu::Vote)->isEnabled(), c.vote);
        EXPECT_EQ(menu->rowLabel(UIAppMenu::Polling)->isEnabled(), c.polling);
    }

    // Drawn active, the right gone by the press: nothing opens, the menu stays.
    self->setUserType(QStringLiteral("isUser"));
    self->setRoomAdmin(1);
    menu->setVisible(true);
    self->setRoomAdmin(0);
    menu->clickRow(UIAppMenu::Rollcall);
    EXPECT_TRUE(menu->isVisible());

    // A manager without an open vote is told so, and the menu hides.
    self->setRoomAdmin(1);
    menu->clickRow(UIAppMenu::Vote);
    EXPECT_EQ(UIAlert::win()->message()->text(), QStringLiteral("<UIVoteWin_NotVote>"));
    EXPECT_FALSE(menu->isVisible());
    // The presenter gets the creation window; an open vote gives the result window to anyone.
    self->setUserType(QStringLiteral("isServer"));
    menu->clickRow(UIAppMenu::Vote);
    EXPECT_NE(UIVoteInfoWin::win(), nullptr);
    model->setCurrentVote(std::make_shared<Vote>());
    menu->clickRow(UIAppMenu::Vote);
    EXPECT_NE(UIVoteResultWin::win(), nullptr);
}

TEST_F(RoomFrameTest, HiddenVoteRowKeepsItsBand)
{
    config.insert(QStringLiteral("hideVote"), QStringLiteral("1"));
    UIAppMenu menu;
    EXPECT_FALSE(menu.rowClickArea(UIAppMenu::Vote)->isVisibleTo(&menu));
    EXPECT_TRUE(menu.rowBox(UIAppMenu::Vote)->isVisibleTo(&menu));
    EXPECT_EQ(menu.rowBox(UIAppMenu::Vote)->height(), 40);
}

TEST_F(RoomFrameTest, TopBarRenameRule)
{
    struct Case { const char *platform; double limit; double roomAdmin; const char *type; bool editable; };
    const Case cases[] = {
        {"0", 0, 1, "isUser", true},   {"1", 0, 1, "isAdmin", true}, {"1", 2, 1, "isUser", true},
        {"1", 1, 1, "isUser", false},  {"2", 0, 1, "isUser", false}, {"3", 0, 1, "isUser", false},
        {"1", 0, 0, "isServer", true},   {"1", 0, 0, "isAdmin", true},    {"1", 0, 0, "isUser", false},
        {"1", 0, 2, "isUser", false},
    };
    makeView();
    UITop *top = view->uiTop();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.platform);
        model->setCurrentPlatform(QString::fromLatin1(c.platform));
        model->setLimitEditRoomFlag(c.limit);
        self->setUserType(QString::fromLatin1(c.type));
        self->setRoomAdmin(c.roomAdmin);
        EXPECT_EQ(UITop::canEditRoomName(), c.editable);
        EXPECT_EQ(top->tiRoomName()->isReadOnly(), !c.editable);
        EXPECT_EQ(top->tiRoomName()->toolTip(), c.editable ? QStringLiteral("<UIRoom_ClickEdit>") : QString());
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(top->roomNameBox(), &enter);
        EXPECT_EQ(top->btnSaveRoomName()->isVisibleTo(top), c.editable);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(top->roomNameBox(), &leave);
        EXPECT_FALSE(top->btnSaveRoomName()->isVisibleTo(top));
    }
}

// When the room's window comes to the front no field of the room takes the keyboard but the
// chat input: keys typed before any click never rename the room. A click on the name gives it
// the keyboard.
TEST_F(RoomFrameTest, TheRoomNameTakesTheKeyboardOnlyFromAClick)
{
    model->setCurrentPlatform(QStringLiteral("1"));
    self->setRoomAdmin(1);
    makeView();
    UITop *top = view->uiTop();
    ASSERT_FALSE(top->tiRoomName()->isReadOnly());
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    QWidget *focused = QApplication::focusWidget();
    const auto *roomChat = view->findChild<UIMessage *>();
    EXPECT_TRUE(!qobject_cast<QLineEdit *>(focused) || (roomChat && focused == roomChat->content()))
        << "the keyboard went to " << (focused ? qPrintable(focused->objectName()) : "nothing");
    QTest::keyClick(view->windowHandle(), Qt::Key_A);
    QTest::keyClick(view->windowHandle(), Qt::Key_B);
    EXPECT_EQ(top->tiRoomName()->text(), QStringLiteral("Physics"));

    QLineEdit *name = top->tiRoomName();
    QTest::mouseClick(view->windowHandle(), Qt::LeftButton, Qt::NoModifier, name->mapTo(view.get(), name->rect().center()));
    EXPECT_EQ(QApplication::focusWidget(), name);
}

TEST_F(RoomFrameTest, TopBarSendsARenameOnlyForAnotherName)
{
    server.reply("editRoom", WebAppServer::ok());
    makeView();
    UITop *top = view->uiTop();
    EXPECT_EQ(top->tiRoomName()->text(), QStringLiteral("Physics"));
    EXPECT_EQ(top->lblName()->text(), QStringLiteral("[Ann]"));
    top->editRoomName();
    top->tiRoomName()->setText(QStringLiteral(" physics "));
    top->editRoomName();
    ASSERT_TRUE(testsupport::waitUntil([&] { return server.requests("editRoom").size() == 1; }));
    const auto request = server.requests("editRoom").constFirst();
    EXPECT_EQ(request.method, QByteArray("POST"));
    EXPECT_EQ(request.fields.queryItemValue("editData", QUrl::FullyDecoded), QStringLiteral(" physics "));
    EXPECT_EQ(room->roomName(), QStringLiteral("Physics"));

    model->setDebugFlag(QStringLiteral("true"));
    EXPECT_TRUE(top->debugBox()->isVisibleTo(top));
    model->setDebugFlag(QStringLiteral("TRUE"));
    EXPECT_FALSE(top->debugBox()->isVisibleTo(top));
    model->setCurrentRoom(nullptr);
    EXPECT_FALSE(top->roomNameBox()->isVisibleTo(top));
}

TEST_F(RoomFrameTest, NoticeScrollsTwentyPixelsATickAndWraps)
{
    makeView();
    UINoteMarquee *notice = view->uiBase()->noteMarquee();
    notice->cs()->resize(100, 31);
    notice->tiNote()->resize(50, 22);
    notice->init();
    notice->tiNote()->move(100, 5);
    EXPECT_EQ(model->taskArray()->contains(notice), true);
    notice->executeTask();
    EXPECT_EQ(notice->tiNote()->x(), 80);
    notice->tiNote()->move(-30, 5);            // right end at 20: moves to 0, not yet wrapped
    notice->executeTask();
    EXPECT_EQ(notice->tiNote()->x(), -50);
    notice->executeTask();                     // right end below 0: back to the right edge
    EXPECT_EQ(notice->tiNote()->x(), 100);

    // A new notice goes on from where the old one stood; the font follows the model.
    notice->executeTask();
    room->setNote(QStringLiteral("<b>Exam tomorrow</b>"));
    EXPECT_EQ(notice->tiNote()->x(), 80);
    EXPECT_EQ(notice->tiNote()->text(), QStringLiteral("<b>Exam tomorrow</b>"));
    EXPECT_EQ(notice->tiNote()->textFormat(), Qt::PlainText);
    model->setCurrentFontSize(20);
    EXPECT_EQ(notice->tiNote()->font().pixelSize(), 20);
}

// The room view is built while the sign-in still shows and laid out only when it appears: the
// notice waits for that first layout and enters from the right edge of the whole bar.
TEST_F(RoomFrameTest, NoticeEntersFromTheRightEdgeOfTheLaidOutBar)
{
    room->setNote(QStringLiteral("Exam tomorrow"));
    view = std::make_unique<UIRoom>();
    UINoteMarquee *notice = view->uiBase()->noteMarquee();
    QCoreApplication::processEvents();
    EXPECT_FALSE(notice->initFlag());
    EXPECT_FALSE(model->taskArray()->contains(notice));
    view->resize(1100, 700);
    view->show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return notice->initFlag(); }, 5000));
    EXPECT_GT(notice->cs()->width(), 900);
    EXPECT_EQ(notice->tiNote()->x(), notice->cs()->width());
    EXPECT_TRUE(model->taskArray()->contains(notice));
    notice->cs()->resize(notice->cs()->width() - 50, 31);   // later sizes leave the text alone
    EXPECT_EQ(notice->tiNote()->x(), notice->cs()->width() + 50);
}

TEST_F(RoomFrameTest, SoundMenuSnapsToTenthsAndSetsTheRoomVolume)
{
    makeView();
    const std::pair<double, const char *> tips[] = {{0.0, "0"}, {0.1, "10"}, {0.6, "60"}, {1.0, "100"}, {0.3, "30"}};
    for (const auto &[value, tip] : tips)
        EXPECT_EQ(StringUtil::volumeTip(value), QString::fromLatin1(tip)) << value;

    model->setCurrentPlatform(QStringLiteral("1"));            // the desktop opens it too
    UIHSoundMenu *menu = UIHSoundMenu::showAt(view->naviEntry(0), view.get());
    ASSERT_EQ(model->uiHSoundMenu(), menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(UIHSoundMenu::showAt(view->naviEntry(0), view.get()), menu);
    EXPECT_DOUBLE_EQ(menu->sHSlider()->value(), 0.6);
    EXPECT_DOUBLE_EQ(menu->value(), 0.6);
    // The whole slider shows inside the menu: track and thumb, which rises above the track.
    QCoreApplication::processEvents();
    QVHSlider *slider = menu->sHSlider();
    for (QWidget *part : {static_cast<QWidget *>(slider->skin()), static_cast<QWidget *>(slider->thumb())}) {
        const QRect inSlider(part->mapTo(slider, QPoint(0, 0)), part->size());
        EXPECT_TRUE(slider->rect().contains(inSlider)) << inSlider.y() << " " << inSlider.height();
        EXPECT_TRUE(menu->rect().contains(QRect(part->mapTo(menu, QPoint(0, 0)), part->size())));
    }

    // The value follows the thumb while it is dragged; the volume waits for the release.
    SliderFixture::dragThumb(slider, QPointF(-45, 0));
    EXPECT_LT(slider->value(), 0.6);
    EXPECT_DOUBLE_EQ(slider->value(), slider->pendingValue());
    EXPECT_DOUBLE_EQ(model->soundVolume(), 0.6);
    SliderFixture::release(slider->thumb(), QPointF(0, 0));

    menu->sHSlider()->setValue(0.34);                 // snaps to the nearer tenth
    menu->thumbRelease();
    EXPECT_DOUBLE_EQ(model->soundVolume(), 0.3);

    menu->close();
    EXPECT_FALSE(menu->isVisible());
    model->setSoundVolume(0.8);                     // loaded elsewhere: the hidden slider follows
    EXPECT_DOUBLE_EQ(menu->sHSlider()->value(), 0.8);
}

// The room as the presenter first sees it, with the texts of a shipped language, in a window
// of 1100 x 700 (as a window resize sizes the room, chat area of the right-hand panel included).
class RoomFramePicturesTest : public RoomFrameTest
{
protected:
    void openRoomIn(const QString &language)
    {
        if (!AppStyleSheet::isRegistered())
            AppStyleSheet::registerOnce(*qApp);
        Lang::getInstance()->clearForTesting();
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        self->setRoomAdmin(1);
        model->setRoomSize(1100, 700);
        makeView();
        view->uiBase()->noteMarquee()->tiNote()->move(300, 5);
        view->show();
    }
    // The applications menu as a participant without rights sees it: every row disabled.
    void shootParticipantAppMenu(const QString &name)
    {
        self->setRoomAdmin(0);
        view->showAppMenu();
        view->show();
        EXPECT_TRUE(testsupport::savePicture(view.get(), name));
        static_cast<UIAppMenu *>(model->uiAppMenu().data())->close();
        self->setRoomAdmin(1);
    }
};

TEST_F(RoomFramePicturesTest, InChinese)
{
    openRoomIn(QStringLiteral("zh_CN"));
    EXPECT_TRUE(testsupport::savePicture(view.get(), QStringLiteral("UIRoom_whiteboard_zh_CN")));
    shootParticipantAppMenu(QStringLiteral("UIRoom_appMenu_participant_zh_CN"));
}

// After a language switch in the room, every text of the top bar and of the screen-share
// toolbar stands where, and as wide as, it stands in a room opened in that language: no label
// keeps the old text or its width, and the greeting ends before the room-name field.
TEST_F(RoomFramePicturesTest, AfterALanguageSwitchTheTextsStandAsInThatLanguage)
{
    // Layouts settle over several rounds of posted events.
    const auto settle = [] { testsupport::settleLayouts(); };
    const auto texts = [&] {
        QMap<QString, std::pair<QString, QRect>> shown;
        for (const bool screenShare : {false, true}) {
            if (screenShare) {
                view->showScreenShare();
                settle();
            }
            for (QWidget *box : {static_cast<QWidget *>(view->uiTop()), view->findChild<QWidget *>(QStringLiteral("shareScreenToolbar"))})
                for (QLabel *label : box->findChildren<QLabel *>())
                    if (label->isVisible() && !label->text().isEmpty())
                        shown.insert(label->objectName(), {label->text(), QRect(label->mapTo(view.get(), QPoint()), label->size())});
        }
        return shown;
    };
    auto sharer = std::make_shared<User>();
    sharer->setName(QStringLiteral("Bob"));
    for (const auto &[from, to] : {std::pair{"en_US", "zh_CN"}, std::pair{"zh_CN", "en_US"}}) {
        SCOPED_TRACE(std::string(from) + " to " + to);
        model->setCurrentShareScreenUser(sharer);
        openRoomIn(QString::fromLatin1(to));
        settle();
        const auto native = texts();
        view.reset();

        openRoomIn(QString::fromLatin1(from));
        settle();
        ASSERT_TRUE(testsupport::useShippedLanguage(QString::fromLatin1(to)));
        settle();
        EXPECT_TRUE(testsupport::savePicture(view.get(), QStringLiteral("UIRoom_switched_%1_to_%2").arg(from, to)));
        const auto switched = texts();
        EXPECT_EQ(switched.keys(), native.keys());
        for (auto it = native.cbegin(); it != native.cend(); ++it) {
            EXPECT_EQ(switched.value(it.key()).first, it->first) << qPrintable(it.key());
            EXPECT_EQ(switched.value(it.key()).second, it->second) << qPrintable(it.key());
        }
        const QRect closing = switched.value(QStringLiteral("_UITop_Text4")).second;
        const QLineEdit *field = view->uiTop()->tiRoomName();
        EXPECT_LT(closing.right() + 4, field->mapTo(view.get(), QPoint()).x());
        view.reset();
    }
}

// Every caption of the navigation bar and of the panel's tool buttons stands clear of its
// entry's edges in both languages, in the skin's letters also in a view built before it had its
// place in a window (as the root views are): in the system's wider font "Whiteboard",
// "Handwriting" and "Settings" ran into the edges.
TEST_F(RoomFramePicturesTest, CaptionsStandClearOfTheirEntriesEdges)
{
    const auto clearance = [&](QWidget *entry, QWidget *caption) {
        const QRect inEntry(caption->mapTo(entry, QPoint()), caption->size());
        return std::min(inEntry.left(), entry->width() - 1 - inEntry.right());
    };
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        SCOPED_TRACE(language.toStdString());
        openRoomIn(language);
        testsupport::settleLayouts();
        for (int i = 0; i < 5; ++i) {
            auto *entry = view->findChild<QWidget *>(QStringLiteral("naviEntry%1").arg(i));
            ASSERT_NE(entry, nullptr);
            const QList<QLabel *> labels = entry->findChildren<QLabel *>();
            QLabel *caption = labels.isEmpty() ? nullptr : labels.last();   // the icon comes first
            ASSERT_NE(caption, nullptr);
            EXPECT_GE(clearance(entry, caption), 3) << qPrintable(caption->text());
        }
        auto *panel = qobject_cast<UIRight *>(model->uiRight().data());
        ASSERT_NE(panel, nullptr);
        for (const char *id : {"boxSound", "boxShareFile", "boxRoomSettings", "boxSettings"}) {
            PanelToolButton *button = panel->toolButton(QString::fromLatin1(id));
            ASSERT_NE(button, nullptr);
            EXPECT_GE(clearance(button, button->label()), 2) << qPrintable(button->label()->text());
        }
        view.reset();
    }
}

TEST_F(RoomFramePicturesTest, InEnglish)
{
    openRoomIn(QStringLiteral("en_US"));
    EXPECT_TRUE(testsupport::savePicture(view.get(), QStringLiteral("UIRoom_whiteboard")));
    room->setSsScale(-1);
    auto sharer = std::make_shared<User>();
    sharer->setName(QStringLiteral("Bob"));
    model->setCurrentShareScreenUser(sharer);
    view->showScreenShare();
    view->show();
    EXPECT_TRUE(testsupport::savePicture(view.get(), QStringLiteral("UIRoom_screenShare")));
    view->showAppMenu();
    view->show();
    EXPECT_TRUE(testsupport::savePicture(view.get(), QStringLiteral("UIRoom_appMenu")));
    static_cast<UIAppMenu *>(model->uiAppMenu().data())->close();
    shootParticipantAppMenu(QStringLiteral("UIRoom_appMenu_participant"));
    // Opened from the right-hand panel's sound button, as users open it.
    auto *panel = qobject_cast<UIRight *>(model->uiRight().data());
    ASSERT_NE(panel, nullptr);
    UIHSoundMenu::showAt(panel->toolButton(QStringLiteral("boxSound")), view.get());
    view->show();
    QCoreApplication::processEvents();      // the slider commits its look before it is drawn
    EXPECT_TRUE(testsupport::savePicture(view.get(), QStringLiteral("UIRoom_soundMenu")));
}

// A lost room connection shows at once over the top of the room, whole, in the chosen language,
// without taking a control's room or its clicks, and goes with the return or with the end of
// the stay.
TEST_F(RoomFramePicturesTest, TheLostConnectionNoticeStandsOverTheRoomUntilTheReturn)
{
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        SCOPED_TRACE(language.toStdString());
        openRoomIn(language);
        UIConnectionNotice *notice = view->connectionNotice();
        EXPECT_FALSE(notice->isVisible());
        const QRect band(view->middleBand()->mapTo(view.get(), QPoint()), view->middleBand()->size());
        model->setRoomConnectionLost(true);
        QCoreApplication::processEvents();
        ASSERT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->noticeText()->text(), Lang::getInstance()->getString(QStringLiteral("ConnectCommand_ConnectionLost")));
        EXPECT_GE(notice->noticeText()->width(), notice->noticeText()->sizeHint().width()) << "the whole text";
        const QRect shown = notice->geometry();
        EXPECT_EQ(shown.top(), band.top());
        EXPECT_NEAR(shown.center().x(), band.center().x(), 1);
        EXPECT_EQ(view->middleBand()->geometry(), band) << "the band keeps its room";
        EXPECT_TRUE(notice->testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_TRUE(testsupport::savePicture(view.get(), language == QLatin1String("en_US")
                                                             ? QStringLiteral("UIRoom_connectionLost")
                                                             : QStringLiteral("UIRoom_connectionLost_zh_CN")));
        model->setRoomConnectionLost(false);
        EXPECT_FALSE(notice->isVisible());
        model->setRoomConnectionLost(true);
        model->setReconnectFlag(false);     // the stay ended: nothing is being re-established
        EXPECT_FALSE(notice->isVisible());
        model->setReconnectFlag(true);
        model->setRoomConnectionLost(false);
        view.reset();
    }
}

// The application menu's rows open their windows on a left click alone.
TEST_F(RoomFrameTest, TheApplicationRowsActOnALeftClickAlone)
{
    self->setUserType(QStringLiteral("isServer"));
    self->setRoomAdmin(1);
    // The menu drops down from its entry in the room: a press on a row must not count as one
    // outside the menu when it travels on to the room.
    makeView();
    const auto opened = [this] {
        testsupport::leftClick(view->naviEntry(4));
        return qobject_cast<UIAppMenu *>(model->uiAppMenu().data());
    };
    ASSERT_TRUE(opened());
    for (const auto row : {UIAppMenu::Polling, UIAppMenu::Rollcall}) {
        const auto shown = row == UIAppMenu::Polling ? [] { return UIPollingWin::isShown(); }
                                                     : [] { return UIRollcallInfoWin::isShown(); };
        testsupport::expectOnlyALeftClickActs(
            opened()->rowClickArea(row),
            [] {
                UIPollingWin::close();
                UIRollcallInfoWin::close(false);
            },
            shown);
    }
    UIPollingWin::close();
    UIRollcallInfoWin::close(false);
}
