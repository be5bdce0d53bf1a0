// The participant's answering window: which ids an answer carries, what it says of its sender,
// the rows' radio buttons and check boxes, and its look.

#include "VoteFixture.h"
#include "support/Pictures.h"
#include "support/ShippedLanguage.h"
#include "support/SkinnedClick.h"

#include "common/UIButton.h"
#include "event/VoteEvent.h"
#include "view/vote/UIVoteItem.h"
#include "view/vote/VoteTitleLine.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Signs in an ordinary participant and collects the VOTE_EVENTs sent during a test, so that a test
// clicks in the window and then reads the answer from the list.
class VoteAnswerTest : public VoteTest
{
protected:
    void SetUp() override
    {
        VoteTest::SetUp();
        // The loaded texts are the keys in angle brackets, which lets expected captions and alerts
        // be written without depending on a shipped language.
        loadTexts(textEntries({"UIVoteWin_NotSelectOptions", "UIVoteInfoWin_Radio", "UIVoteInfoWin_Check"}));
        signIn(QStringLiteral("isUser"));
        answers = capture(VoteEvent::VOTE_EVENT);
    }
    // Reads one kind of control only, and the caller must pick the kind that fits the vote's mode,
    // as the rows hold both.
    static QList<bool> selected(UIVoteWin *window, bool radios)
    {
        QList<bool> out;
        for (UIVoteItem *row : window->rows())
            out << (radios ? row->rbID()->isChecked() : row->cbID()->isChecked());
        return out;
    }
    std::shared_ptr<QList<platform::events::EventPtr>> answers;
};

} // namespace

TEST_F(VoteAnswerTest, AnAnswerCarriesTheChosenIdsInRowOrderAndTheSendersIdentityOnly)
{
    struct Case { QString mode; QList<int> ticked; QString ids; QString modeText; };
    // Ids are 11 plus the row index. Ticking row 2 and then row 0 must still give "11,13", so the
    // order comes from the rows and not from the clicks.
    const Case cases[] = {
        {"2", {2, 0}, "11,13", "<UIVoteInfoWin_Check>"},
        {"2", {1}, "12", "<UIVoteInfoWin_Check>"},
        {"", {0, 1, 2}, "11,12,13", "<UIVoteInfoWin_Check>"},     // any mode but "1" takes several
        {"1", {1}, "12", "<UIVoteInfoWin_Radio>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(("mode '" + c.mode + "' -> " + c.ids).toStdString());
        // The list lives through the whole test; without clearing it the count of one below would
        // hold for the first case only.
        answers->clear();
        putVote(c.mode, {"Pizza", "Noodles", "Salad"});
        UIVoteWin *window = UIVoteWin::show();
        EXPECT_EQ(window->titleLine()->label()->text(), QStringLiteral("Lunch?[") + c.modeText + QLatin1Char(']'));
        for (int row : c.ticked) {
            if (c.mode == QLatin1String("1"))
                window->rows()[row]->rbID()->click();
            else
                window->rows()[row]->cbID()->click();
        }
        // The other kind of control is out of sight and not read.
        EXPECT_EQ(window->rows()[0]->rbID()->isHidden(), c.mode != QLatin1String("1"));
        EXPECT_EQ(window->rows()[0]->cbID()->isHidden(), c.mode == QLatin1String("1"));
        // This emits the button's signal directly, without a mouse event, so only the window's
        // reaction is tested.
        window->confirmButton()->clicked();
        // An assertion that stops the test, because first() on an empty list must not be reached.
        ASSERT_EQ(answers->size(), 1);
        const auto &event = static_cast<const VoteEvent &>(*answers->first());
        EXPECT_EQ(event.ids, c.ids);
        EXPECT_EQ(window->ids(), c.ids);
        EXPECT_EQ(event.user.get(QStringLiteral("id")).toString(), QStringLiteral("u7"));
        EXPECT_EQ(event.user.get(QStringLiteral("account")).toString(), QStringLiteral("ann"));
        EXPECT_EQ(event.user.get(QStringLiteral("name")).toString(), QStringLiteral("Ann"));
        EXPECT_EQ(event.user.size(), 3);      // never the password, nor the rest of the record
        EXPECT_TRUE(event.vote.isNull() && event.voteOptions.isNull());
        EXPECT_TRUE(window->isHidden());
    }
}

TEST_F(VoteAnswerTest, NothingChosenIsSaidAndKeepsTheWindowAsItWas)
{
    putVote(QStringLiteral("2"), {"Pizza", "Noodles"});
    UIVoteWin *window = UIVoteWin::show();
    window->confirmButton()->clicked();
    EXPECT_EQ(alertText(), QStringLiteral("<UIVoteWin_NotSelectOptions>"));
    EXPECT_TRUE(answers->isEmpty());
    EXPECT_FALSE(window->isHidden());
    EXPECT_EQ(window->rows().size(), 2);

    // In one-answer mode the check boxes are not read, however they are ticked.
    window->rows()[0]->cbID()->setChecked(true);
    // Changing the mode of the running vote swaps the controls at once, before getVote() reads the
    // model again.
    model->currentVote()->setVoteMode(QStringLiteral("1"));
    EXPECT_TRUE(window->rows()[0]->cbID()->isHidden());
    window->getVote();
    // The rows are fetched from the window again after getVote() instead of being kept from before
    // it. Row 1 has id 11 + 1 = 12.
    window->rows()[1]->rbID()->click();
    window->confirmButton()->clicked();
    ASSERT_EQ(answers->size(), 1);
    EXPECT_EQ(static_cast<const VoteEvent &>(*answers->first()).ids, QStringLiteral("12"));

    // Without a running vote: no rows, no title, the window stays where it is, and Confirm
    // says that nothing is chosen.
    UIAlert::destroyForTesting();
    // The vote and its options are stored separately in the model, so both have to be emptied to
    // stand for a room without a vote.
    model->setCurrentVote(nullptr);
    model->voteOptionList()->clear();
    window = UIVoteWin::show();
    window->move(7, 9);
    // A second show() without a vote must not centre the window again, so the position set just
    // before has to survive.
    UIVoteWin::show();
    EXPECT_TRUE(window->rows().isEmpty());
    EXPECT_TRUE(window->titleLine()->innerBox()->isHidden());
    EXPECT_EQ(window->pos(), QPoint(7, 9));
    window->confirmButton()->clicked();
    // The earlier alert was destroyed above, so this text can only come from the last click. The
    // single answer counted next is the one sent in one-answer mode.
    EXPECT_EQ(alertText(), QStringLiteral("<UIVoteWin_NotSelectOptions>"));
    EXPECT_EQ(answers->size(), 1);
}

TEST_F(VoteAnswerTest, OneRadioButtonIsSelectedAcrossTheRows)
{
    putVote(QStringLiteral("1"), {"a", "b", "c"});
    UIVoteWin *window = UIVoteWin::show();
    // A row's button takes a click anywhere on its picture.
    ASSERT_TRUE(testsupport::takesClickAtItsRightEnd(window->rows()[0]->rbID()));
    // The click check above already used row 0, so selecting row 2 also has to release row 0. Qt
    // makes radio buttons exclusive by itself only among children of one parent, and here each row
    // brings its own button.
    window->rows()[2]->rbID()->click();
    EXPECT_EQ(selected(window, true), (QList<bool>{false, false, true}));
    window->rows()[2]->rbID()->click();      // clicking the selected one keeps it
    EXPECT_EQ(selected(window, true), (QList<bool>{false, false, true}));
}

TEST_F(VoteAnswerTest, ANewVoteRefillsTheRowsUntickedAndTheRowsAreaScrollsPast250)
{
    stage->show();
    putVote(QStringLiteral("2"), {"a", "b"});
    UIVoteWin *window = UIVoteWin::show();
    window->rows()[1]->cbID()->click();
    // Cancel hides the window without sending anything; the tick made before it must not turn up
    // in the next vote.
    window->cancelButton()->clicked();
    EXPECT_TRUE(window->isHidden());
    EXPECT_TRUE(answers->isEmpty());

    putVote(QStringLiteral("2"), {"only"}, {}, 0, QStringLiteral("Tea?"));
    UIVoteWin::show();
    EXPECT_EQ(window->titleLine()->voteTitle(), QStringLiteral("Tea?"));
    EXPECT_EQ(selected(window, false), QList<bool>{false});
    // One row of 35 needs far less, yet the area keeps a height of 120.
    EXPECT_EQ(window->tileScroller()->height(), 120);
    const int oneRowHeight = window->height();

    putVote(QStringLiteral("2"), {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    UIVoteWin::show();
    EXPECT_EQ(window->rows().size(), 10);
    // Ten rows need 10 * 35 = 350, but the area stops at 250. The window therefore grows by 250 -
    // 120 = 130 and is centred again on the stage height of 700.
    EXPECT_EQ(window->tileScroller()->height(), 250);
    EXPECT_EQ(window->height() - oneRowHeight, 130);     // the shown window grew at once
    EXPECT_EQ(window->y(), (700 - window->height()) / 2);
    // The scroll range is settled by layout events that are still queued, so they must run before
    // the maximum is read: 350 - 250 = 100.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->tileScroller()->verticalScrollBar()->maximum(), 10 * 35 - 250);
}

TEST_F(VoteAnswerTest, Pictures)
{
    stage->show();
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        putVote(QStringLiteral("1"), {"Pizza", "Noodles", "Salad"});
        UIVoteWin *window = UIVoteWin::show();
        window->rows()[1]->rbID()->click();
        // Lets pending layout and paint work finish, so the picture shows the settled window.
        QCoreApplication::processEvents();
        testsupport::savePicture(window, QStringLiteral("vote_answer_one_%1").arg(language));
        // Reuses the window for a longer vote in the other mode, so the second picture has check
        // boxes and enough rows (8 * 35 = 280) to pass the 250 limit.
        putVote(QStringLiteral("2"), {"Pizza", "Noodles", "Salad", "Soup", "Rice", "Dumplings", "Curry", "Tacos"});
        UIVoteWin::show();
        window->rows()[0]->cbID()->click();
        window->rows()[2]->cbID()->click();
        QCoreApplication::processEvents();
        testsupport::savePicture(window, QStringLiteral("vote_answer_several_%1").arg(language));
    }
}

TEST_F(VoteAnswerTest, ARowsTextFollowsItsOption)
{
    auto option = std::make_shared<VoteOption>();
    option->setOption(QStringLiteral("Pizza"));
    // The row stands alone, without window or model, so the text can only reach it through the
    // option it was given.
    UIVoteItem row;
    row.setItem(option);
    EXPECT_EQ(row.optionLabel()->text(), QStringLiteral("Pizza"));
    // There is no second setItem() here: the row has to hear of the change from the option itself.
    option->setOption(QStringLiteral("Pasta"));
    EXPECT_EQ(row.optionLabel()->text(), QStringLiteral("Pasta"));
    // Another option: the old one speaks to the row no more.
    auto other = std::make_shared<VoteOption>();
    other->setOption(QStringLiteral("Salad"));
    row.setItem(other);
    // The test still holds the first option, so a connection left over from it would overwrite
    // "Salad" here.
    option->setOption(QStringLiteral("Soup"));
    EXPECT_EQ(row.optionLabel()->text(), QStringLiteral("Salad"));
}
