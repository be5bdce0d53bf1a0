#pragma once

// The own camera and microphone switches the room has not answered yet. The room answers each
// announcement in turn, with its echo or, for a refused one, with the flag as it keeps it; an
// answer that comes while a later switch of the same device is still on its way carries the
// flag of the earlier one, and taking it would turn the later switch back, for good when that
// one's answer is lost with the connection. Notices the room sends of itself (a room-wide ban
// and its lifting) come while nothing is awaited, or count as the answer that was due: the
// room's word after them is the answer to the latest switch.
class OwnSwitchAnswers
{
public:
    // An own switch of the camera (`video`) or the microphone has gone to the room.
    void announced(bool video);
    // A notice of the room about the own flag of that device has come: whether it is the room's
    // latest word on it (no later own switch awaits its answer), so that the own record takes it.
    bool answered(bool video);
    // A new room connection: nothing sent on the one before will be answered.
    void forget();

private:
    int m_unanswered[2] = {0, 0};
};
