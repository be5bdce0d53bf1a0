#include "app/WindowClosingRule.h"
#include "platform/device/FakeTrayHost.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Step = WindowClosingRule::Step;
using Kept = WindowClosingRule::Kept;

const char *nameOf(Step step)
{
    switch (step) {
    case Step::Exit: return "exit";
    case Step::Leave: return "leave";
    case Step::Dock: return "dock";
    case Step::AskTrayOrLeave: return "ask tray or leave";
    case Step::ConfirmLeave: return "confirm leave";
    case Step::Stay: return "stay";
    }
    return "?";
}

// Closing the window inside a room, by the desktop's tray, the choice kept from earlier closings
// and the question's "Don't ask again" box, answered No (keep the room) and Yes (leave). Without
// a tray nothing may hide the window: every closing is a confirmation, whatever was kept, and
// nothing new is kept. With one, a kept choice is followed without a question.
TEST(WindowClosingRuleTest, ClosingByTrayKeptChoiceAndBox)
{
    struct Answer {
        Step step;
        std::optional<bool> keepTray;
    };
    struct Case {
        bool tray;
        Kept kept;
        bool ticked;
        Step asked;         // the first step: a question, or what happens at once
        Answer onNo, onYes; // after a question only
    };
    const Answer none{Step::Stay, std::nullopt};
    const Case cases[] = {
        {true, Kept::None, false, Step::AskTrayOrLeave, {Step::Dock, std::nullopt}, {Step::Leave, std::nullopt}},
        {true, Kept::None, true, Step::AskTrayOrLeave, {Step::Dock, true}, {Step::Leave, false}},
        {true, Kept::Tray, false, Step::Dock, none, none},
        {true, Kept::Tray, true, Step::Dock, none, none},
        {true, Kept::Leave, false, Step::Leave, none, none},
        {true, Kept::Leave, true, Step::Leave, none, none},
        {false, Kept::None, false, Step::ConfirmLeave, {Step::Stay, std::nullopt}, {Step::Leave, std::nullopt}},
        {false, Kept::None, true, Step::ConfirmLeave, {Step::Stay, std::nullopt}, {Step::Leave, std::nullopt}},
        {false, Kept::Tray, false, Step::ConfirmLeave, {Step::Stay, std::nullopt}, {Step::Leave, std::nullopt}},
        {false, Kept::Tray, true, Step::ConfirmLeave, {Step::Stay, std::nullopt}, {Step::Leave, std::nullopt}},
        {false, Kept::Leave, false, Step::ConfirmLeave, {Step::Stay, std::nullopt}, {Step::Leave, std::nullopt}},
        {false, Kept::Leave, true, Step::ConfirmLeave, {Step::Stay, std::nullopt}, {Step::Leave, std::nullopt}},
    };
    platform::device::FakeTrayHost tray;
    const WindowClosingRule rule(tray);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "tray " << c.tray << ", kept " << int(c.kept) << ", ticked " << c.ticked);
        tray.setAvailable(c.tray);
        const Step asked = rule.onClose(true, c.kept);
        EXPECT_STREQ(nameOf(asked), nameOf(c.asked));
        if (asked != Step::AskTrayOrLeave && asked != Step::ConfirmLeave)
            continue;
        for (const bool leave : {false, true}) {
            const Answer &expected = leave ? c.onYes : c.onNo;
            const WindowClosingRule::Outcome outcome = WindowClosingRule::onAnswer(asked, leave, c.ticked);
            EXPECT_STREQ(nameOf(outcome.step), nameOf(expected.step)) << (leave ? "yes" : "no");
            EXPECT_EQ(outcome.keepTray, expected.keepTray) << (leave ? "yes" : "no");
        }
        // The question closed by its close area: no answer, nothing kept, the window stays.
        const WindowClosingRule::Outcome closed = WindowClosingRule::onAnswer(asked, std::nullopt, c.ticked);
        EXPECT_EQ(closed.step, Step::Stay);
        EXPECT_FALSE(closed.keepTray);
    }
    // Outside a room the program ends at once, tray or not.
    for (const bool present : {false, true}) {
        tray.setAvailable(present);
        EXPECT_EQ(rule.onClose(false, Kept::Tray), Step::Exit);
    }
    // The room model's values: only notAlert 1 keeps a choice; exitType 0 is the tray.
    EXPECT_EQ(WindowClosingRule::kept(0, 0), Kept::None);
    EXPECT_EQ(WindowClosingRule::kept(1, 0), Kept::Tray);
    EXPECT_EQ(WindowClosingRule::kept(1, 1), Kept::Leave);
    EXPECT_EQ(WindowClosingRule::kept(2, 1), Kept::None);
}

} // namespace
