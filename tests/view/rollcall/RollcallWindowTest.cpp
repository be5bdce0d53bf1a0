// The roll-call window and the sign-in window: the countdown on the fake clock, the events they
// send, what they keep between openings and the sheet's address.

#include "votes/ToolWindowFixture.h"
#include "support/ClickGestures.h"
#include "support/Pictures.h"
#include "support/ShippedLanguage.h"

#include "assets/EmbedUtil.h"
#include "command/handler/RollcallHandlerCommand.h"
#include "common/ImageFillBox.h"
#include "common/ElidedLabel.h"
#include "common/RequestUtil.h"
#include "common/UIButton.h"
#include "event/BaseRed5Event.h"
#include "event/RollcallEvent.h"
#include "model/ModelNeighbours.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QEnterEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QUrl>

namespace {

// Drives the teacher's roll-call window and the listener's sign-in window on a fake clock, with a
// test function playing the server. A button signal or a click makes a window send roll-call
// events, which the fixture collects in four lists; notify() then feeds the server's answers
// through the real handler command, and the tests read the windows' state. A full run goes in a
// fixed order: start, the server's confirmation, the end by button or countdown, the totals, then
// the sheet's file name. Closing behaves differently before and after the confirmation, so a test
// that leaves out that notification checks another path.
class RollcallTest : public ToolWindowTest
{
protected:
    void SetUp() override
    {
        ToolWindowTest::SetUp();
        // The entries made by textEntries() read as their own key in angle brackets, so an
        // expectation shows which text was used. The texts with placeholders get values of their
        // own: "/" in the label's result and "|" in the saved one tell the two apart when both
        // carry the same numbers.
        loadTexts(textEntries({"UIRollcallInfoWin_InputCountdown", "UIRollcallInfoWin_StartRollcall",
                               "UIRollcallInfoWin_StopRollcall", "UIRollcallInfoWin_CountingResult",
                               "UIRollcallInfoWin_CreateingRollcall", "UIRollcallInfoWin_DownloadRollcall",
                               "UIRollcallInfoWin_SignTimeTitle", "UIRollcallInfoWin_AccountTitle",
                               "UIRollcallInfoWin_NameTitle", "RollcallHandlerCommand_SendSignTime"})
                  + QStringLiteral("<node key=\"UIRollcallInfoWin_Result\" value=\"{0}/{1}\"/>"
                                   "<node key=\"UIRollcallInfoWin_RollcallResult\" value=\"{0}|{1}\"/>"
                                   "<node key=\"UIRollcallInfoWin_Rollcalling\" value=\"busy {0}\"/>"
                                   "<node key=\"UIRollcallInfoWin_Rollcall\" value=\"RC\"/>"));
        room = std::make_shared<Room>();
        room->setRoomName(QStringLiteral("Maths"));
        model->setCurrentRoom(room);
        self = std::make_shared<User>();
        self->setId(QStringLiteral("t1"));
        self->setAccount(QStringLiteral("teacher"));
        self->setName(QStringLiteral("Tess"));
        // Set so that the sign-in test can show that the password is not part of what is sent.
        self->setPassword(QStringLiteral("secret"));
        self->setUserType(QStringLiteral("isServer"));
        model->setCurrentUser(self);
        // Capturing starts before a test opens a window, so the lists also hold what the very
        // first opening sends.
        starts = capture(RollcallEvent::SEND_ROLLCALL_EVENT);
        ends = capture(RollcallEvent::END_ROLLCALL_EVENT);
        saves = capture(RollcallEvent::SAVE_ROLLCALL_EVENT);
        signs = capture(RollcallEvent::ROLLCALL_EVENT);
    }
    void TearDown() override
    {
        // The replaced opener and file saver are lambdas that hold references to a test's local
        // lists. They must go before the next test, or a later call would write to a list that no
        // longer exists.
        RequestUtil::setUrlOpener({});
        ModelNeighbours::reset();
        ToolWindowTest::TearDown();
    }

    // What the server's notification does on this client.
    void notify(const QString &type, std::initializer_list<std::pair<const char *, platform::Value>> fields)
    {
        platform::Value record = platform::Value::object();
        for (const auto &[name, value] : fields)
            record.set(QString::fromLatin1(name), value);
        // The command runs directly on the calling thread, so a test can check the windows on the
        // next line without waiting.
        RollcallHandlerCommand().execute(std::make_shared<BaseRed5Event>(type, record));
    }
    // Opens the window and presses its button by emitting the signal, which also works where the
    // window is not on the screen. QLineEdit::setText() does not consult a validator, so this way
    // can put in texts that typing might not.
    UIRollcallInfoWin *started(const QString &seconds)
    {
        UIRollcallInfoWin *window = UIRollcallInfoWin::show();
        window->tiCountdown()->setText(seconds);
        Q_EMIT window->btnRollcall()->clicked();
        return window;
    }
    // The cast is unchecked: pass only events from the four captured lists, which hold roll-call
    // events.
    static int countdownOf(const platform::events::EventPtr &event)
    {
        return static_cast<const RollcallEvent &>(*event).countdown;
    }

    std::shared_ptr<Room> room;
    // The model holds this same object, so a test that changes the id or the type here changes the
    // current user without setting it again.
    std::shared_ptr<User> self;
    std::shared_ptr<QList<platform::events::EventPtr>> starts, ends, saves, signs;
};

} // namespace

TEST_F(RollcallTest, TheCountdownShowsEverySecondAndEndsTheRollCallOneTickAfterZero)
{
    struct Case { QString input; int sent; QList<int> shown; };
    // The countdown sent is the input read as a decimal number: "007" gives 7. An input of "0" is
    // a valid roll call that shows no second at all and goes straight to the counting text.
    const Case cases[] = {
        {"5", 5, {5, 4, 3, 2, 1}},
        {"0", 0, {}},
        {"007", 7, {7, 6, 5, 4, 3, 2, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        starts->clear();
        ends->clear();
        UIRollcallInfoWin *window = started(c.input);
        ASSERT_EQ(starts->size(), 1);
        const auto &start = static_cast<const RollcallEvent &>(*starts->first());
        EXPECT_EQ(start.countdown, c.sent);
        EXPECT_EQ(start.sendUserID, QStringLiteral("t1"));
        EXPECT_EQ(start.sendUserName, QStringLiteral("Tess"));
        EXPECT_TRUE(model->rollcallFlag());
        QList<int> shown;
        // The value is read before the clock moves on. For "5" the loop runs five times, notes 5,
        // 4, 3, 2, 1 and leaves at 0 after five seconds; for "0" it is not entered.
        while (window->signCountdown() > 0) {
            EXPECT_EQ(window->boxStack()->currentIndex(), 1);
            EXPECT_EQ(window->lblStack()->currentWidget(), window->countdownLabel()->parentWidget());
            shown << window->signCountdown();
            EXPECT_TRUE(ends->isEmpty());
            clock.advance(1000);
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(window->lblStack()->currentWidget(), window->lblResult()->parentWidget());
        EXPECT_EQ(window->lblResult()->text(), QStringLiteral("<UIRollcallInfoWin_CountingResult>"));
        EXPECT_TRUE(ends->isEmpty());
        // So an input of 5 ends the roll call after six seconds, not five: at zero the window
        // shows the counting text for one more tick.
        clock.advance(1000);     // the tick after zero ends it
        ASSERT_EQ(ends->size(), 1);
        EXPECT_EQ(static_cast<const RollcallEvent &>(*ends->first()).sendUserID, QStringLiteral("t1"));
        EXPECT_TRUE(window->btnRollcall()->isHidden());
        EXPECT_FALSE(window->btnSaveing()->isHidden());
        EXPECT_FALSE(window->btnSaveing()->e());
        // Five further seconds must not send a second end, which shows that the countdown has
        // stopped.
        clock.advance(5000);
        EXPECT_EQ(ends->size(), 1);
        // Each case needs a closed window, because opening it during its own roll call keeps the
        // running state instead of taking a new input.
        UIRollcallInfoWin::close(true);
    }
}

TEST_F(RollcallTest, TheInputIsCutToTheLongestCountdownAndAnEmptyOneIsReported)
{
    // Digits past 2^31 and 2^32 neither wrap to a negative nor to a small countdown.
    for (const QString &input : {QStringLiteral("4294967301"), QStringLiteral("2147483648"), QString(100, QLatin1Char('9'))}) {
        started(input);
        ASSERT_FALSE(starts->isEmpty());
        // 4294967301 is 2^32 + 5 and would become 5 if cut to 32 bits; 2147483648 is 2^31 and
        // would become the lowest int. The hundred nines fit no built-in integer type, so a failed
        // conversion must also end at the longest countdown and not at zero.
        EXPECT_EQ(countdownOf(starts->last()), UIRollcallInfoWin::kLongestCountdown) << input.toStdString();
        UIRollcallInfoWin::close(true);
    }
    // Emptied because the three long inputs left their events here, and the next check is that an
    // empty input sends none.
    starts->clear();
    UIRollcallInfoWin *window = started(QString());
    EXPECT_EQ(alertText(), QStringLiteral("<UIRollcallInfoWin_InputCountdown>"));
    EXPECT_TRUE(starts->isEmpty());
    EXPECT_EQ(window->boxStack()->currentIndex(), 0);
    EXPECT_FALSE(model->rollcallFlag());
    window->tiCountdown()->clear();
    // The characters go in one at a time, as typing does. QLineEdit::insert() validates the result
    // as a whole, so inserting the four at once could be refused altogether; singly, "1" and "2"
    // stay and "a" and "-" drop out.
    for (const QChar typed : QStringLiteral("1a2-"))
        window->tiCountdown()->insert(typed);       // only digits get in
    EXPECT_EQ(window->tiCountdown()->text(), QStringLiteral("12"));
}

TEST_F(RollcallTest, OpeningAgainWhileTheOwnRollCallRunsNeitherResetsNorStartsAgain)
{
    UIRollcallInfoWin *window = started(QStringLiteral("10"));
    clock.advance(3000);
    EXPECT_EQ(UIRollcallInfoWin::show(), window);
    EXPECT_TRUE(model->rollcallFlag());
    EXPECT_EQ(window->boxStack()->currentIndex(), 1);
    EXPECT_EQ(window->signCountdown(), 7);
    EXPECT_EQ(window->btnRollcall()->text(), QStringLiteral("<UIRollcallInfoWin_StopRollcall>"));
    // Called directly, past the button, which by now means stop: the method itself has to refuse a
    // second start.
    window->startRollcall();
    EXPECT_EQ(starts->size(), 1);
    // Seven of the ten seconds are left, so the seventh tick reaches zero and the eighth sends the
    // end. Had the second opening restarted the countdown, no end would be sent yet.
    clock.advance(8000);
    EXPECT_EQ(ends->size(), 1);
    EXPECT_EQ(starts->size(), 1);
}

TEST_F(RollcallTest, TheStopButtonEndsAtOnceAndTheTotalsAndTheSheetFollow)
{
    UIRollcallInfoWin *window = started(QStringLiteral("60"));
    // The sender's id is the current user's own, so this is the server confirming the roll call
    // started here, not one by somebody else.
    notify(QStringLiteral("sendRollcallHandlerEvent"), {{"sendUserID", "t1"}, {"sendUserName", "Tess"}, {"countdown", 60}});
    Q_EMIT window->btnRollcall()->clicked();
    ASSERT_EQ(ends->size(), 1);
    EXPECT_EQ(window->signCountdown(), 0);
    EXPECT_EQ(window->btnSaveing()->text(), QStringLiteral("<UIRollcallInfoWin_CreateingRollcall>"));

    notify(QStringLiteral("endRollcallHandlerEvent"), {{"sendUserID", "t1"}, {"rollcallTotal", 30}, {"rollcallSignTotal", 27}});
    // The second number is those who did not sign: 30 in the room less 27 signed gives 3. The same
    // pair goes into the request for the sheet, there through the text with "|".
    EXPECT_EQ(window->lblResult()->text(), QStringLiteral("30/3"));
    ASSERT_EQ(saves->size(), 1);
    const auto &save = static_cast<const RollcallEvent &>(*saves->first());
    EXPECT_EQ(save.result, QStringLiteral("30|3"));
    EXPECT_EQ(save.signTimeTitle, QStringLiteral("<UIRollcallInfoWin_SignTimeTitle>"));
    notify(QStringLiteral("saveRollcallHandlerEvent"), {{"fileName", "rollcall20261217101500.xls"}});
    EXPECT_TRUE(window->btnSaveing()->e());
    EXPECT_EQ(window->btnSaveing()->text(), QStringLiteral("<UIRollcallInfoWin_DownloadRollcall>"));

    QStringList opened;
    // Records the address instead of opening a browser. The target is joined on behind "@", so
    // that one string serves both checks.
    RequestUtil::setUrlOpener([&](const QUrl &url, const QString &target) {
        opened << url.toString(QUrl::FullyEncoded) + QLatin1Char('@') + target;
        return true;
    });
    model->setHttpServlet(QStringLiteral("http://web.example/app/servlet/Main"));
    Q_EMIT window->btnSaveing()->clicked();
    ASSERT_EQ(opened.size(), 1);
    // The title is the room's name, "_", the "RC" text and the time out of the server's file name
    // without its seconds: 20261217101500 becomes 202612171015. Only the start is compared, as the
    // number after "rnd=" is not fixed here.
    EXPECT_TRUE(opened.first().startsWith(
        QStringLiteral("http://web.example/app/servlet/Excel?fileTitle=Maths_RC202612171015.xls&fileName=rollcall20261217101500.xls&rnd=0.")))
        << opened.first().toStdString();
    EXPECT_TRUE(opened.first().endsWith(QStringLiteral("@_blank")));
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(ends->size(), 1);
}

TEST_F(RollcallTest, AHiddenCallersWindowStillAsksForTheSheetAndKeepsTheTotals)
{
    UIRollcallInfoWin *window = started(QStringLiteral("60"));
    notify(QStringLiteral("sendRollcallHandlerEvent"), {{"sendUserID", "t1"}, {"sendUserName", "Tess"}, {"countdown", 60}});
    // After the confirmation, closing the window ends the roll call for everyone, so it sends the
    // end event; the second close below finds nothing running and sends none.
    UIRollcallInfoWin::close(true);      // the close box, after the server confirmed the roll call
    ASSERT_EQ(ends->size(), 1);
    EXPECT_TRUE(window->isHidden());
    UIRollcallInfoWin::close(true);      // nothing more to end
    EXPECT_EQ(ends->size(), 1);

    // The window is hidden at this point, yet it has to take the totals (4 less 1 signed gives 3)
    // and ask for the sheet, or the teacher would lose the result by closing early.
    notify(QStringLiteral("endRollcallHandlerEvent"), {{"sendUserID", "t1"}, {"rollcallTotal", 4}, {"rollcallSignTotal", 1}});
    ASSERT_EQ(saves->size(), 1);
    EXPECT_EQ(static_cast<const RollcallEvent &>(*saves->first()).result, QStringLiteral("4|3"));
    notify(QStringLiteral("saveRollcallHandlerEvent"), {{"fileName", "rollcall1.xls"}});
    // Opening again must not reset a finished roll call: the totals and the ready sheet are still
    // offered.
    EXPECT_EQ(UIRollcallInfoWin::show(), window);
    EXPECT_EQ(window->lblResult()->text(), QStringLiteral("4/3"));
    EXPECT_TRUE(window->btnSaveing()->e());
    EXPECT_FALSE(window->btnSaveing()->isHidden());
}

TEST_F(RollcallTest, ClosingBeforeTheServerConfirmedOnlyStopsTheCountdown)
{
    UIRollcallInfoWin *window = started(QStringLiteral("5"));
    UIRollcallInfoWin::close(true);
    // Longer than the five seconds and the extra tick together, so a countdown left running would
    // have sent its end by now.
    clock.advance(10000);
    EXPECT_TRUE(ends->isEmpty());
    EXPECT_FALSE(model->rollcallFlag());
    EXPECT_EQ(window->tiCountdown()->text(), QString());
}

TEST_F(RollcallTest, AnotherUsersRollCallIsNamedAndCanBeStopped)
{
    UIRollcallInfoWin *window = UIRollcallInfoWin::show();
    notify(QStringLiteral("sendRollcallHandlerEvent"), {{"sendUserID", "t2"}, {"sendUserName", "<b>Bo</b>"}, {"countdown", 60}});
    EXPECT_EQ(window->boxStack()->currentIndex(), 2);
    EXPECT_EQ(window->btnStack()->currentIndex(), 1);
    EXPECT_EQ(window->busyLabel()->text(), QStringLiteral("busy <b>Bo</b>"));
    // A QLabel left to detect the format would render the tags in a user's name as bold text. As
    // plain text the name appears as it was entered.
    EXPECT_EQ(window->busyLabel()->textFormat(), Qt::PlainText);
    Q_EMIT window->sRollcall()->clicked();
    ASSERT_EQ(ends->size(), 1);
    // The end event names the user who stopped the roll call, t1, and not t2 who started it.
    EXPECT_EQ(static_cast<const RollcallEvent &>(*ends->first()).sendUserID, QStringLiteral("t1"));
    // Although the end carries this client's own id, the window only hides and no sheet is
    // requested, because the roll call was not started here.
    notify(QStringLiteral("endRollcallHandlerEvent"), {{"sendUserID", "t1"}, {"rollcallTotal", 9}});
    EXPECT_TRUE(window->isHidden());
    EXPECT_TRUE(saves->isEmpty());
}

TEST(RollcallSheet, TheAddressEncodesTheTitleTwiceAndTheFileNameOnce)
{
    struct Case { QString servlet, room, file, title, address; };
    // Of the file name, the title keeps what lies between "rollcall" and the last six characters:
    // "rollcall20261217101500.xls" leaves 202612171015, while "rollcall1.xls" is too short and
    // leaves nothing, giving "RC.xls". What follows "servlet/" in the servlet's address is
    // replaced by "Excel"; without that marker "Excel" is appended.
    const Case cases[] = {
        {"http://w/a/servlet/Main", "Room 1", "rollcall20261217101500.xls", "RC202612171015.xls",
         "http://w/a/servlet/Excel?fileTitle=Room%25201_RC202612171015.xls&fileName=rollcall20261217101500.xls&rnd=0.5"},
        // a short name leaves no middle; no servlet marker keeps the address as it is
        {"http://w/a/", "R", "rollcall.x", "RC.xls", "http://w/a/Excel?fileTitle=R_RC.xls&fileName=rollcall.x&rnd=0.5"},
        // the server's name cannot add query fields or leave the value
        {"http://w/servlet/", "R", "a&rnd=1#x.xls", "RCa&rnd=1.xls",
         "http://w/servlet/Excel?fileTitle=R_RCa%2526rnd%253D1.xls&fileName=a%26rnd%3D1%23x.xls&rnd=0.5"},
        {"http://w/servlet/", "课", "rollcall1.xls", "RC.xls",
         "http://w/servlet/Excel?fileTitle=%25E8%25AF%25BE_RC.xls&fileName=rollcall1.xls&rnd=0.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        QString title;
        // The number for "rnd" is passed in, which makes the whole address comparable. In the
        // title a space becomes %20 and then %2520, so one decoding still leaves an encoded title;
        // in the file name "&" becomes just %26.
        EXPECT_EQ(UIRollcallInfoWin::sheetAddress(c.servlet, c.room, c.file, QStringLiteral("RC"), 0.5, &title), c.address);
        EXPECT_EQ(title, c.title);
    }
}

TEST_F(RollcallTest, OnTheDesktopTheSheetIsSavedUnderAPlainFileName)
{
    QStringList saved;
    // Stands in for the saving of a file and notes the suggested name; TearDown puts the original
    // back.
    ModelNeighbours::saveFile = [&](const QUrl &url, const QString &name) {
        saved << name;
        return url.isValid();
    };
    // This platform value sends the download to saveFile rather than to the URL opener.
    model->setCurrentPlatform(QStringLiteral("1"));
    model->setHttpServlet(QStringLiteral("http://web.example/servlet/"));
    room->setRoomName(QStringLiteral("../../etc/x"));
    UIRollcallInfoWin *window = UIRollcallInfoWin::show();
    window->downloadRollcall(QStringLiteral("rollcall1.xls"));
    // Only the last part of the room's name "../../etc/x" may reach the file name, so that it
    // cannot point into another folder. "rollcall1.xls" has no time to add, hence plain "RC".
    EXPECT_EQ(saved, QStringList{QStringLiteral("x_RC.xls")});
    EXPECT_TRUE(window->isHidden());
}

TEST_F(RollcallTest, SignInSendsWhoSignedWithoutTheRecordAndHides)
{
    // Turns the fixture's teacher into a listener. The account and the name stay as SetUp gave
    // them, which is why "teacher" and "Tess" are expected below.
    self->setUserType(QStringLiteral("isUser"));
    self->setId(QStringLiteral("s1"));
    notify(QStringLiteral("sendRollcallHandlerEvent"), {{"sendUserID", "t1"}, {"sendUserName", "Tess"}, {"countdown", 30}});
    UIRollcallWin *window = UIRollcallWin::win();
    ASSERT_TRUE(window && !window->isHidden());
    testsupport::leftClick(window->signBox());
    ASSERT_EQ(signs->size(), 1);
    const auto &sign = static_cast<const RollcallEvent &>(*signs->first());
    // Two ids travel in the event: sendUserID is the user who called the roll, userID the one who
    // signs.
    EXPECT_EQ(sign.sendUserID, QStringLiteral("t1"));
    EXPECT_EQ(sign.userID, QStringLiteral("s1"));
    EXPECT_EQ(sign.userAccount, QStringLiteral("teacher"));
    EXPECT_EQ(sign.userName, QStringLiteral("Tess"));
    EXPECT_EQ(sign.user.get(QStringLiteral("id")).stringOr(), QStringLiteral("s1"));
    // Checked on the wire form, since that is what leaves the program; the user's record there
    // keeps its id but not the password.
    EXPECT_FALSE(sign.toWire().get(QStringLiteral("user")).has(QStringLiteral("password")));
    EXPECT_FALSE(sign.user.has(QStringLiteral("userType")));
    EXPECT_TRUE(window->isHidden());
    // Signing also drops the planned hiding, so it cannot strike a window opened for a later roll
    // call.
    EXPECT_FALSE(window->closeScheduled());
}

TEST_F(RollcallTest, TheSignInWindowHidesAtTheEarlierTimeOfItsOpeningsAndClosingForgetsIt)
{
    UIRollcallWin *window = UIRollcallWin::show(QStringLiteral("t1"), 60);
    clock.advance(59'999);
    EXPECT_TRUE(!window->isHidden());
    clock.advance(1);
    EXPECT_TRUE(window->isHidden());

    // Two openings while open: it hides at the earlier of the two times, whichever came first.
    const struct { int first, after, second, hidesAt; } cases[] = {{10, 5000, 10, 10000}, {10, 1000, 3, 4000}, {10, 2000, 0, 10000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hidesAt);
        UIRollcallWin::show(QStringLiteral("t1"), c.first);
        clock.advance(c.after);
        UIRollcallWin::show(QStringLiteral("t2"), c.second);
        EXPECT_EQ(window->sendUserID(), QStringLiteral("t2"));
        // Stops one millisecond short of the expected time. First case: due at 10000 and at 5000 +
        // 10000, so 10000 wins. Second: 1000 + 3000 = 4000 comes first. Third: an opening with 0
        // sets no time, and the first one's 10000 stays.
        clock.advance(c.hidesAt - c.after - 1);
        EXPECT_TRUE(!window->isHidden());
        clock.advance(1);
        EXPECT_TRUE(window->isHidden());
    }

    // A closed window forgets its time: the next roll call's window keeps its own.
    UIRollcallWin::show(QStringLiteral("t1"), 10);
    UIRollcallWin::close();
    UIRollcallWin::show(QStringLiteral("t2"), 20);
    // Past the ten seconds of the closed window and short of the twenty of the new one: a time
    // left over from t1 would have hidden it.
    clock.advance(15000);
    EXPECT_TRUE(!window->isHidden());
    UIRollcallWin::close();
    UIRollcallWin::show(QStringLiteral("t3"), 0);      // no time: it stays until signed or ended
    clock.advance(3'600'000);
    EXPECT_TRUE(!window->isHidden());
    EXPECT_FALSE(window->closeScheduled());
    // This many seconds is over two trillion milliseconds, far beyond a 32-bit int. An overflow
    // could hide the window at once or plan nothing, so the closing must still count as scheduled.
    UIRollcallWin::show(QStringLiteral("t4"), std::numeric_limits<int>::max());
    EXPECT_TRUE(window->closeScheduled());
    notify(QStringLiteral("endRollcallHandlerEvent"), {{"sendUserID", "t4"}});
    EXPECT_TRUE(window->isHidden());
    EXPECT_FALSE(window->closeScheduled());
}

TEST_F(RollcallTest, TheSignButtonShowsItsPointerOverPicture)
{
    UIRollcallWin *window = UIRollcallWin::show(QStringLiteral("t1"), 0);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(window->signBox(), &enter);
    // Compares addresses, not pixels: the box has to point at the very picture object meant for
    // this state.
    EXPECT_EQ(window->signBox()->image(), &EmbedUtil::BTN_SIGN_HOVER);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(window->signBox(), &leave);
    EXPECT_EQ(window->signBox()->image(), &EmbedUtil::BTN_SIGN);
}

TEST_F(RollcallTest, Pictures)
{
    stage->show();
    model->setHttpServlet(QString());
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        const auto save = [&](QWidget *window, const QString &state) {
            // Lets pending layout and paint events run first, or the picture could show the state
            // before the change.
            QCoreApplication::processEvents();
            testsupport::savePicture(window, QStringLiteral("rollcall_%1_%2").arg(state, language));
        };
        UIRollcallInfoWin *window = UIRollcallInfoWin::show();
        save(window, QStringLiteral("ready"));
        started(QStringLiteral("30"));
        clock.advance(3000);
        save(window, QStringLiteral("counting"));
        // Without this confirmation the later steps would not follow the order of a real roll
        // call; the stop comes after it, then the totals, then the file name.
        notify(QStringLiteral("sendRollcallHandlerEvent"), {{"sendUserID", "t1"}, {"sendUserName", "Tess"}, {"countdown", 30}});
        Q_EMIT window->btnRollcall()->clicked();
        save(window, QStringLiteral("making_sheet"));
        notify(QStringLiteral("endRollcallHandlerEvent"), {{"sendUserID", "t1"}, {"rollcallTotal", 30}, {"rollcallSignTotal", 27}});
        notify(QStringLiteral("saveRollcallHandlerEvent"), {{"fileName", "rollcall1.xls"}});
        save(window, QStringLiteral("sheet"));
        UIRollcallInfoWin::close(true);
        UIRollcallInfoWin::show();
        notify(QStringLiteral("sendRollcallHandlerEvent"), {{"sendUserID", "t2"}, {"sendUserName", "Bo"}, {"countdown", 30}});
        save(window, QStringLiteral("busy"));
        // The name is changed on the room while the window is open, and the label has to follow
        // and shorten it.
        room->setRollcallName(QStringLiteral("Bartholomew Featherstonehaugh-Cholmondeley"));
        save(window, QStringLiteral("busy_long_name"));
        EXPECT_TRUE(static_cast<ElidedLabel *>(window->busyLabel())->isElided());
        // Ends the other user's roll call, so that the next language starts from a window that is
        // not busy.
        notify(QStringLiteral("endRollcallHandlerEvent"), {{"sendUserID", "t2"}});
        // The button texts differ in length between the languages; each button's preferred width
        // has to fit in the window.
        for (QWidget *button : {static_cast<QWidget *>(window->btnRollcall()), static_cast<QWidget *>(window->sRollcall())})
            EXPECT_LE(button->sizeHint().width(), window->width());

        UIRollcallWin *sign = UIRollcallWin::show(QStringLiteral("t1"), 0);
        QCoreApplication::processEvents();
        // Unlike a user's name, the sign-in text is fixed per language and must show in full.
        EXPECT_FALSE(sign->signLabel()->isElided());
        testsupport::savePicture(sign, QStringLiteral("rollcall_sign_in_%1").arg(language));
        UIRollcallWin::close();
    }
}
