// The presenter's vote editor: the order of its checks, the vote it sends, the numbering of its
// rows and its look while setting up and while a vote runs.

#include "ToolWindowFixture.h"
#include "support/Pictures.h"
#include "support/ShippedLanguage.h"
#include "support/SkinnedClick.h"

#include "common/UIButton.h"
#include "event/VoteEvent.h"
#include "view/vote/UIVoteInfoItem.h"
#include "vo/Vote.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Opens the editor with placeholder texts and collects both what it sends and what it ends, so a
// test can also prove that one action did not cause the other event.
class VoteSetupTest : public ToolWindowTest
{
protected:
    void SetUp() override
    {
        ToolWindowTest::SetUp();
        loadTexts(textEntries({"UIVoteInfoWin_NotVoteTitle", "UIVoteInfoWin_NotSelectMode", "UIVoteInfoWin_NotOptions",
                               "UIVoteInfoWin_NotOneOptions", "UIVoteInfoWin_SendVote", "UIVoteResultWin_EndVote"})
                  + QStringLiteral("<node key=\"UIVoteInfoWin_Options\" value=\"Option {0}:\"/>"));
        sent = capture(VoteEvent::SEND_VOTE_EVENT);
        ended = capture(VoteEvent::END_VOTE_EVENT);
    }
    // Without a running vote show() starts from no rows, even if the window is already open, so
    // the rows afterwards are exactly the given texts. The new row is added at the end, which is
    // why last() finds it.
    UIVoteInfoWin *withOptions(const QStringList &texts)
    {
        UIVoteInfoWin *window = UIVoteInfoWin::show();
        for (const QString &text : texts) {
            window->addNullOption();
            window->rows().last()->tiVoteOption()->setText(text);
        }
        return window;
    }
    // Joins the option's own number, the label and the text of each row. Both numbers are included
    // because renumbering has to reach the data that is sent as well as the label on screen.
    static QStringList numbers(UIVoteInfoWin *window)
    {
        QStringList out;
        for (UIVoteInfoItem *row : window->rows())
            out << row->item()->NO() + QLatin1Char('=') + row->numberLabel()->text() + QLatin1Char('=') + row->tiVoteOption()->text();
        return out;
    }
    std::shared_ptr<QList<platform::events::EventPtr>> sent, ended;
};

} // namespace

TEST_F(VoteSetupTest, ChecksRunInOrderAndTheFirstFailureStopsTheSending)
{
    struct Case { QString title; QStringList options; QString message; };
    // Each case passes the checks before the one it is meant to fail: the first has an option but
    // no title, the second a title but no options, the third an empty option between two filled
    // ones.
    const Case cases[] = {
        {"", {"a"}, "<UIVoteInfoWin_NotVoteTitle>"},
        {"Lunch?", {}, "<UIVoteInfoWin_NotOptions>"},
        {"Lunch?", {"a", "", "c"}, "<UIVoteInfoWin_NotOneOptions>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Without this, an alert left by the case before could hide that no new one appeared.
        UIAlert::destroyForTesting();
        UIVoteInfoWin *window = withOptions(c.options);
        window->tiVoteTitle()->setText(c.title);
        window->sendVote();
        EXPECT_EQ(alertText(), c.message);
        EXPECT_TRUE(sent->isEmpty());
        EXPECT_FALSE(window->isHidden());
    }
    // Rows before the empty one already hold their text; the window keeps every row.
    EXPECT_EQ(UIVoteInfoWin::win()->rows().first()->item()->option(), QStringLiteral("a"));
    // Three rows, not four: the row of the first case was dropped when the window was shown again,
    // while the failed sending dropped none.
    EXPECT_EQ(UIVoteInfoWin::win()->rows().size(), 3);
}

TEST_F(VoteSetupTest, SendsTheTitleAsTypedTheModeAndTheNumberedOptionsThenHides)
{
    UIVoteInfoWin *window = withOptions({"yes", "no"});
    window->tiVoteTitle()->setText(QStringLiteral("  "));     // spaces count as a title
    // The helper's click also selects the button, and the mode "2" expected below depends on it,
    // as the editor opens with one answer selected.
    ASSERT_TRUE(testsupport::takesClickAtItsRightEnd(window->checkButton()));
    window->sendVote();
    ASSERT_EQ(sent->size(), 1);
    const auto &event = static_cast<const VoteEvent &>(*sent->first());
    EXPECT_EQ(event.vote.get(QStringLiteral("voteTitle")).toString(), QStringLiteral("  "));
    EXPECT_EQ(event.vote.get(QStringLiteral("voteMode")).toString(), QStringLiteral("2"));
    // The id is made while sending, so only its presence can be checked.
    EXPECT_FALSE(event.vote.get(QStringLiteral("id")).toString().isEmpty());
    const QList<platform::Value> options = event.voteOptions.items();
    ASSERT_EQ(options.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(options[i].get(QStringLiteral("NO")).toString(), QString::number(i + 1));
        // Both fields carry the same value, so an option can be found by either.
        EXPECT_EQ(options[i].get(QStringLiteral("id")), options[i].get(QStringLiteral("rand")));
        const int colour = options[i].get(QStringLiteral("optionColor")).toInt();
        // The colour is not fixed, so only its range is tested; 16777214 is 0xFFFFFE, one below
        // white.
        EXPECT_TRUE(colour >= 0 && colour <= 16777214);
    }
    EXPECT_EQ(options[1].get(QStringLiteral("option")).toString(), QStringLiteral("no"));
    EXPECT_TRUE(window->isHidden());

    // Opened again with no running vote: empty title, no rows, one answer.
    UIVoteInfoWin::show();
    // The same window is opened again, so title, rows and mode must have been reset from the vote
    // just sent.
    EXPECT_TRUE(window->tiVoteTitle()->text().isEmpty());
    EXPECT_TRUE(window->rows().isEmpty());
    EXPECT_TRUE(window->radioButton()->isChecked());
}

TEST_F(VoteSetupTest, DeletingARowNumbersTheRestAgainAndKeepsTheirText)
{
    UIVoteInfoWin *window = withOptions({"a", "b", "c"});
    // The middle row is removed because it is the case where a later row has to move up: "c" goes
    // from number 3 to 2 and keeps its text.
    window->rows()[1]->deleteOptions();
    QCoreApplication::processEvents();
    EXPECT_EQ(numbers(window), (QStringList{"1=Option 1:=a", "2=Option 2:=c"}));
    window->rows()[0]->deleteOptions();
    // Looks up row 0 afresh, which is by now the former second row. No events run in between, so a
    // deleted row must leave the list at once.
    window->rows()[0]->deleteOptions();
    EXPECT_TRUE(window->rows().isEmpty());
}

TEST_F(VoteSetupTest, OptionsPastTheBoxHeightScrollInsteadOfGrowingTheWindow)
{
    stage->show();
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        SCOPED_TRACE(language.toStdString());
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        UIVoteInfoWin *window = withOptions({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"});
        QCoreApplication::processEvents();      // new rows of a shown window show on the next turn
        EXPECT_EQ(window->optionArea()->height(), 330);
        // The content is taller than the 330 box, so the rows kept their height and were not
        // squeezed into it.
        EXPECT_GT(window->optionArea()->widget()->sizeHint().height(), 330);
        // The scroll bar takes its width from the rows: every delete link stays whole beside it.
        const QWidget *viewport = window->optionArea()->viewport();
        ASSERT_TRUE(window->optionArea()->verticalScrollBar()->isVisible());
        for (UIVoteInfoItem *row : window->rows()) {
            const QLabel *link = row->deleteLink();
            // The link's width is compared with the width of its text in its own font, so a longer
            // translation is covered too.
            EXPECT_GE(link->width(), link->fontMetrics().horizontalAdvance(link->text()));
            // The link's right edge is converted to the viewport's coordinates, because its own
            // are relative to the link and say nothing about the scroll bar.
            EXPECT_LE(link->mapTo(viewport, QPoint(link->width(), 0)).x(), viewport->width());
        }
        testsupport::savePicture(window, QStringLiteral("vote_setup_scrolling_%1").arg(language));
        // Moves to the end of the range, so the second picture shows the last rows.
        window->optionArea()->verticalScrollBar()->setValue(window->optionArea()->verticalScrollBar()->maximum());
        testsupport::savePicture(window, QStringLiteral("vote_setup_scrolled_%1").arg(language));
        UIVoteInfoWin::close();
    }
}

TEST_F(VoteSetupTest, ARunningVoteIsShownWithEndAndResultsAndEndingSendsNothingElse)
{
    auto vote = std::make_shared<Vote>();
    vote->setVoteTitle(QStringLiteral("Lunch?"));
    vote->setVoteMode(QStringLiteral("2"));
    model->setCurrentVote(vote);
    platform::Value option = platform::Value::object();
    option.set(QStringLiteral("NO"), QStringLiteral("1"));
    option.set(QStringLiteral("option"), QStringLiteral("Pizza"));
    option.set(QStringLiteral("rand"), QStringLiteral("0.5"));
    model->voteOptionList()->append(option);
    // The window is opened after the model is filled, so title, mode and rows all come from the
    // running vote and not from the user.
    UIVoteInfoWin *window = UIVoteInfoWin::show();
    EXPECT_EQ(window->tiVoteTitle()->text(), QStringLiteral("Lunch?"));
    EXPECT_TRUE(window->checkButton()->isChecked());
    EXPECT_EQ(numbers(window), QStringList{"1=Option 1:=Pizza"});
    EXPECT_EQ(window->sendButton()->text(), QStringLiteral("<UIVoteResultWin_EndVote>"));
    EXPECT_FALSE(window->resultButton()->isHidden());
    // The button that sends a new vote now carries the end caption. The same click must end the
    // vote and not send the shown one again, which the empty list at the end confirms.
    Q_EMIT window->sendButton()->clicked();
    ASSERT_EQ(ended->size(), 1);
    const auto &event = static_cast<const VoteEvent &>(*ended->first());
    EXPECT_TRUE(event.vote.isNull() && event.user.isNull() && event.ids.isEmpty());
    EXPECT_TRUE(window->isHidden());
    EXPECT_TRUE(sent->isEmpty());
}

TEST_F(VoteSetupTest, Pictures)
{
    stage->show();
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        // The pass before leaves a running vote in the model; without clearing it the editor would
        // open on that vote instead of a new one.
        model->setCurrentVote(nullptr);
        UIVoteInfoWin *window = withOptions({"Pizza", "Noodles", "Salad"});
        window->tiVoteTitle()->setText(QStringLiteral("Lunch?"));
        QCoreApplication::processEvents();      // new rows of a shown window show on the next turn
        testsupport::savePicture(window, QStringLiteral("vote_setup_%1").arg(language));
        // The window is not shown again, so the second picture relies on it following the model as
        // soon as a vote is set.
        model->setCurrentVote(std::make_shared<Vote>());
        testsupport::savePicture(window, QStringLiteral("vote_setup_running_%1").arg(language));
    }
}
