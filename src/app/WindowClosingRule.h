#pragma once

#include <optional>

namespace platform::device {
class TrayHost;
}

// What closing the main window does. Outside a room the program ends. Inside one, a window may
// only go out of sight where the desktop has a tray to bring it back from: without a tray every
// closing is a confirmation, whatever choice was kept while there was one (the choice stays
// kept for when the tray is back). With a tray the kept choice decides, and without one the
// question offers leaving or keeping the room in the tray, and may keep the answer.
class WindowClosingRule
{
public:
    enum class Step {
        Exit,               // not in a room: the program ends
        Leave,              // the room is left and the program ends
        Dock,               // the window goes to the tray
        AskTrayOrLeave,     // the question with both answers and "Don't ask again"
        ConfirmLeave,       // "Leave the classroom?"
        Stay,               // the window stays as it is
    };
    // The choice kept for later closings.
    enum class Kept { None, Tray, Leave };
    // The room model's closing choice: `notAlert` 1 keeps `exitType` (0: the tray).
    static Kept kept(int notAlert, int exitType);

    explicit WindowClosingRule(const platform::device::TrayHost &tray) : m_tray(tray) {}

    Step onClose(bool inRoom, Kept kept) const;

    struct Outcome {
        Step step = Step::Stay;
        // The choice to keep from now on (true: the tray), where the user asked to keep it.
        std::optional<bool> keepTray;
    };
    // The answer to the question `question`: `leave` is empty where the question was closed
    // without an answer; `remember` is its "Don't ask again" box.
    static Outcome onAnswer(Step question, std::optional<bool> leave, bool remember);

private:
    const platform::device::TrayHost &m_tray;
};
