// The results window: its rows and their bars, what each role sees, ending and publishing, and
// saving the results as a picture among the shared files.

#include "VoteFixture.h"
#include "support/PictureRoom.h"
#include "support/Pictures.h"
#include "support/ShippedLanguage.h"
#include "support/WaitUntil.h"

#include "common/UIButton.h"
#include "event/VoteEvent.h"
#include "view/vote/UIVoteResultItem.h"
#include "view/vote/VoteTitleLine.h"
#include "vo/ShareFile.h"

#include <QLabel>
#include <QScrollArea>

namespace {

using testsupport::waitUntil;

// Signs in a presenter and loads placeholder texts, apart from the option caption, whose {0} is
// replaced by the number: option 1 is captioned "1. " plus its text.
class VoteResultTest : public VoteTest
{
protected:
    void SetUp() override
    {
        VoteTest::SetUp();
        loadTexts(textEntries({"UIVoteInfoWin_Radio", "UIVoteInfoWin_Check", "UIVoteResultWin_SaveVoteFail",
                               "UIVoteResultWin_NotSaveVote", "UIVoteResultWin_SaveVoteSuccess"})
                  + QStringLiteral("<node key=\"UIVoteInfoWin_Options\" value=\"{0}. \"/>"));
        signIn(QStringLiteral("isServer"));
    }
    // Packs each row into "caption|bar width|count text", so one comparison checks the number,
    // order and contents of all rows.
    static QStringList shown(UIVoteResultWin *window)
    {
        QStringList out;
        for (UIVoteResultItem *row : window->rows())
            out << row->caption()->text() + QLatin1Char('|') + QString::number(row->bar()->width()) + QLatin1Char('|')
                       + row->countLabel()->text();
        return out;
    }
    // The order is end, publish, save, cancel, and the expected lists below depend on it.
    // isHidden() is used because it also answers for a window whose stage is not shown.
    static QList<bool> buttonsShown(UIVoteResultWin *window)
    {
        return {!window->endButton()->isHidden(), !window->publishButton()->isHidden(),
                !window->btnSaveResult()->isHidden(), !window->cancelButton()->isHidden()};
    }
};

// A presenter whose room's photograph service and web application are a loopback server.
class VoteSaveTest : public VoteResultTest
{
protected:
    void SetUp() override
    {
        VoteResultTest::SetUp();
        // The server has to listen before the room is entered, since the room is set up from it;
        // if it cannot, the rest of the setup is skipped.
        ASSERT_TRUE(server.listen());
        enterPictureRoom(*model, server);
        // The role is set after enterPictureRoom(), so it holds whatever user that call left in
        // the model.
        model->currentUser()->setUserType(QStringLiteral("isServer"));
        putVote(QStringLiteral("1"), {"Pizza", "Noodles"}, {1, 2}, 3, QStringLiteral("Lunch?"));
    }
    // Matches the path alone or followed by a query: "/photo?prefix=vote_" counts for "/photo",
    // while "/photos" would not.
    QList<LoopbackHttpServer::Request> requestsTo(const QByteArray &path) const
    {
        QList<LoopbackHttpServer::Request> out;
        for (const auto &request : server.requests())
            if (request.target == path || request.target.startsWith(path + '?'))
                out << request;
        return out;
    }
    // As a member it is destroyed after TearDown(), so the windows that talk to it are gone first.
    LoopbackHttpServer server;
};

} // namespace

TEST(VoteResultShare, BarAndPercentAreCutAfterTheDivisionAndTheBarStaysOnItsTrack)
{
    // The percentage is 64 bits wide because 2147483647 * 100 does not fit an int; the bar can
    // stay an int as it ends at the track's 300.
    struct Case { int count, total, bar; qint64 percent; };
    // The quotient is taken first, in floating point, and the product is then cut: 29 / 100 * 100
    // comes out just under 29 and gives 28, and 57 / 100 * 300 falls just under 171 and gives 170.
    // A total of 0 gives 0 for both, even with a count of 3. For 6 of 3 the bar stops at 300 while
    // the percentage goes on to 200, and a negative count leaves the bar at 0. 8000000 * 300
    // exceeds an int, so the bar has to be limited before it is narrowed.
    const Case cases[] = {
        {1, 1, 300, 100}, {0, 0, 0, 0}, {3, 0, 0, 0}, {0, 5, 0, 0}, {1, 3, 100, 33}, {2, 3, 200, 66},
        {29, 100, 87, 28}, {57, 100, 170, 56}, {1, 7, 42, 14}, {6, 3, 300, 200},
        {8000000, 1, 300, 800000000}, {2147483647, 1, 300, 214748364700}, {-2147483647 - 1, 1, 0, -214748364800},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " of " << c.total);
        const auto share = UIVoteResultItem::share(c.count, c.total);
        EXPECT_EQ(share.barWidth, c.bar);
        EXPECT_EQ(share.percent, c.percent);
    }
}

TEST_F(VoteResultTest, RowsFollowTheModelsOrderAndTheVotesTotal)
{
    // With a total of 3 the bars are 1/3 and 2/3 of the 300 track, 100 and 200. The second option
    // contains markup on purpose and has to appear letter for letter.
    putVote(QStringLiteral("2"), {"Pizza", "<b>Noodles</b>", "Salad"}, {1, 2, 0}, 3);
    UIVoteResultWin *window = UIVoteResultWin::show();
    EXPECT_EQ(window->titleLine()->label()->text(), QStringLiteral("Lunch?[<UIVoteInfoWin_Check>]"));
    // Option texts are plain text; only numbers go into the count's rich text.
    EXPECT_EQ(shown(window), (QStringList{
                                 "1. Pizza|100|<b>1</b><font color='#3c7f32'>(33%)</font>",
                                 "2. <b>Noodles</b>|200|<b>2</b><font color='#3c7f32'>(66%)</font>",
                                 "3. Salad|0|<b>0</b><font color='#3c7f32'>(0%)</font>",
                             }));
    EXPECT_EQ(window->rows()[1]->caption()->textFormat(), Qt::PlainText);

    // A larger total shortens the bars at once, without new rows.
    UIVoteResultItem *first = window->rows().first();
    // Only the vote's total changes: 1 of 4 gives 300 / 4 = 75 and 25%. Reading the result through
    // the row pointer taken before shows that the row follows the vote without a refresh.
    model->currentVote()->setCount(4);
    EXPECT_EQ(first->bar()->width(), 75);
    EXPECT_EQ(first->countLabel()->text(), QStringLiteral("<b>1</b><font color='#3c7f32'>(25%)</font>"));

    // A counted answer refreshes a hidden window in place: rows rebuilt, not shown, not moved.
    UIVoteResultWin::close();
    window->move(5, 6);
    putVote(QStringLiteral("1"), {"Pizza", "Noodles"}, {2, 2}, 4);
    // The argument false refreshes without showing. This rebuilds the rows, so the row pointer
    // taken above must not be used any more.
    window->getVote(false);
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(window->pos(), QPoint(5, 6));
    EXPECT_EQ(window->rows().size(), 2);
    // 2 of 4 is half the track.
    EXPECT_EQ(window->rows()[0]->bar()->width(), 150);

    // Without a running vote nothing changes.
    model->setCurrentVote(nullptr);
    model->voteOptionList()->clear();
    // Unlike the answering window, which empties itself, this one keeps the last results when no
    // vote is running.
    UIVoteResultWin::show();
    EXPECT_EQ(window->rows().size(), 2);
    EXPECT_EQ(window->titleLine()->voteTitle(), QStringLiteral("Lunch?"));
}

TEST_F(VoteResultTest, OnlyThePresenterEndsPublishesAndSaves)
{
    struct Case { QString type; QList<bool> shown; };
    const Case cases[] = {
        {"isServer", {true, true, true, true}},
        {"isAdmin", {false, false, false, true}},
        {"isUser", {false, false, false, true}},
    };
    putVote(QStringLiteral("1"), {"a"});
    UIVoteResultWin *window = UIVoteResultWin::show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        // The role changes on the signed-in user while the window stays as it is, so the buttons
        // must follow the user without another show().
        model->currentUser()->setUserType(c.type);
        EXPECT_EQ(buttonsShown(window), c.shown);
    }
}

TEST_F(VoteResultTest, PublishingKeepsTheWindowAndEndingHidesItBothCarryingNothing)
{
    // Capturing starts before the clicks, because an event sent earlier would not be in the list.
    const auto published = capture(VoteEvent::RESULT_VOTE_EVENT);
    const auto ended = capture(VoteEvent::END_VOTE_EVENT);
    putVote(QStringLiteral("1"), {"a"});
    UIVoteResultWin *window = UIVoteResultWin::show();
    window->publishButton()->clicked();
    // The presenter may publish and still end the vote afterwards from the same window.
    EXPECT_FALSE(window->isHidden());
    window->endButton()->clicked();
    EXPECT_TRUE(window->isHidden());
    ASSERT_EQ(published->size(), 1);
    ASSERT_EQ(ended->size(), 1);
    for (const auto *events : {published.get(), ended.get()}) {
        const auto &event = static_cast<const VoteEvent &>(*events->first());
        EXPECT_TRUE(event.vote.isNull() && event.voteOptions.isNull() && event.user.isNull() && event.ids.isEmpty());
    }
}

TEST_F(VoteSaveTest, ASavedPictureIsNamedAtTheClickAndListedAmongTheOwnFilesOnly)
{
    // Captured to prove at the end that it stayed empty: the file goes into this client's own list
    // and is not announced to the others.
    const auto announced = capture(QStringLiteral("addShareFileEvent"));
    // A save takes two requests: the picture goes to /photo, which answers with the stored name,
    // and the file is then registered at /app, which answers with its id.
    server.respond("/photo", 200, "<root><result>Success</result><fileName>vote_a1.jpg</fileName></root>");
    server.respond("/app", 200, "<root><result>Success</result><resultInfo/><id>57</id></root>");
    stage->show();
    UIVoteResultWin *window = UIVoteResultWin::show();
    window->btnSaveResult()->clicked();
    window->btnSaveResult()->clicked();            // the second click finds a save under way
    // The button stays disabled until the save has ended, which is what keeps the second click
    // from starting another upload.
    EXPECT_FALSE(window->btnSaveResult()->e());
    // Another vote shown before the answer comes does not rename the picture.
    putVote(QStringLiteral("1"), {"Tea"}, {}, 0, QStringLiteral("Tea?"));
    // The window now holds "Tea?", while the save under way must keep the title "Lunch?" it had at
    // the click.
    window->getVote(false);

    // The answers arrive through the event loop, so the test has to wait. The file's entry in the
    // list is the sign that both requests went through.
    ASSERT_TRUE(waitUntil([&] { return model->shareFileList()->items().size() == 1; }));
    ASSERT_EQ(requestsTo("/photo").size(), 1);
    EXPECT_EQ(requestsTo("/photo").first().target, QByteArray("/photo?prefix=vote_"));
    // FF D8 are the first two bytes of a JPEG, so the body starts with the picture itself.
    EXPECT_TRUE(requestsTo("/photo").first().body.startsWith("\xFF\xD8"));       // a JPEG
    const auto file = ShareFile::parseObject(FieldSource(model->shareFileList()->items().first()));
    EXPECT_EQ(file->id(), QStringLiteral("57"));
    // The display name is the vote's title; the name returned by /photo is used in the address,
    // and its ending matches the file type.
    EXPECT_EQ(file->fileName(), QStringLiteral("Lunch?"));
    EXPECT_EQ(file->url(), QStringLiteral("http://files.example/p/vote_a1.jpg"));
    EXPECT_EQ(file->fileType(), QStringLiteral("jpg"));
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(alertText(), QStringLiteral("<UIVoteResultWin_SaveVoteSuccess>"));
    EXPECT_TRUE(window->btnSaveResult()->e());
    EXPECT_TRUE(announced->isEmpty());
}

TEST_F(VoteSaveTest, AFailedUploadFreesTheSaveButtonAndIsSaid)
{
    // The message depends on how the upload fails: an answer whose result is Fail gives
    // SaveVoteFail, an HTTP error gives NotSaveVote.
    struct Case { const char *what; int status; QByteArray body; QString message; };
    const Case cases[] = {
        {"refused", 200, "<root><result>Fail</result></root>", "<UIVoteResultWin_SaveVoteFail>"},
        {"transport fault", 500, "", "<UIVoteResultWin_NotSaveVote>"},
    };
    // One window serves both cases, so the second upload also proves that the button works again
    // after the first failure.
    UIVoteResultWin *window = UIVoteResultWin::show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the alert of the case before, whose text could otherwise be taken for this
        // one's.
        UIAlert::destroyForTesting();
        server.respond("/photo", c.status, c.body);
        window->btnSaveResult()->clicked();
        EXPECT_FALSE(window->btnSaveResult()->e());
        // A failed save adds no file to wait for, so the button coming back is the sign that it
        // has ended.
        ASSERT_TRUE(waitUntil([&] { return window->btnSaveResult()->e(); }));
        EXPECT_EQ(alertText(), c.message);
        EXPECT_FALSE(window->isHidden());
        // The registration depends on the name from the upload, so it must not be tried after a
        // failure.
        EXPECT_TRUE(requestsTo("/app").isEmpty());
    }
    EXPECT_TRUE(model->shareFileList()->items().isEmpty());
}

TEST_F(VoteResultTest, Pictures)
{
    stage->show();
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        // The counts add up to 14 over a total of 10, as can happen when several answers are
        // allowed. Each share is taken from the total: 7 of 10 makes a bar of 210.
        putVote(QStringLiteral("2"), {"Pizza", "Noodles", "Salad", "Soup"}, {7, 5, 2, 0}, 10);
        for (const QString &role : {QStringLiteral("isServer"), QStringLiteral("isUser")}) {
            // The role is set before the window is shown, so each picture has the buttons of that
            // role.
            model->currentUser()->setUserType(role);
            UIVoteResultWin *window = UIVoteResultWin::show();
            QCoreApplication::processEvents();
            testsupport::savePicture(window, QStringLiteral("vote_result_%1_%2").arg(role == QLatin1String("isServer") ? "presenter" : "student", language));
        }
    }
}
