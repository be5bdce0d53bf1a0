/*
 * Closing is decided in two stages: onClose gives either a final step or a question, and onAnswer
 * turns that question and its answer into the final step. Neither changes any state; a choice to
 * keep is only handed back in the Outcome.
 */
#include "app/WindowClosingRule.h"

#include "platform/device/TrayHost.h"

WindowClosingRule::Kept WindowClosingRule::kept(int notAlert, int exitType)
{
    if (notAlert != 1)
        return Kept::None;
    return exitType == 0 ? Kept::Tray : Kept::Leave;
}

WindowClosingRule::Step WindowClosingRule::onClose(bool inRoom, Kept kept) const
{
    if (!inRoom)
        return Step::Exit;
    // Hiding a window no tray can bring back would leave the user in the room with no window.
    if (!m_tray.available())
        return Step::ConfirmLeave;
    switch (kept) {
    case Kept::Tray:
        return Step::Dock;
    case Kept::Leave:
        return Step::Leave;
    case Kept::None:
        break;
    }
    return Step::AskTrayOrLeave;
}

WindowClosingRule::Outcome WindowClosingRule::onAnswer(Step question, std::optional<bool> leave, bool remember)
{
    if (!leave)
        return {};
    if (question == Step::ConfirmLeave)
        return {*leave ? Step::Leave : Step::Stay, std::nullopt};
    // Steps that ask nothing give the default Outcome: Stay, with nothing to keep.
    if (question != Step::AskTrayOrLeave)
        return {};
    Outcome outcome{*leave ? Step::Leave : Step::Dock, std::nullopt};
    if (remember)
        outcome.keepTray = !*leave;
    return outcome;
}
