#pragma once

// Quicker reconnection for the end-to-end tests whose subject is not the reconnection's pace: a
// test that kills the development server to see what comes back after the return would
// otherwise sit through the chat connection's 12 s tick each time, and CI runs dozens of them.
// Every reconnection period (chat, video, publishing, streams) is divided by the same number, so
// that the connections come back in the order they do with their own periods. The tests of the
// ticks themselves leave them as they are. Compiled only into development builds and used only
// when CLASSROOM_TEST_RECONNECT_DIVISOR names a number above 1.
class ClientTestTimings
{
public:
    static constexpr const char *kReconnectDivisorVariable = "CLASSROOM_TEST_RECONNECT_DIVISOR";

    // Divides the room model's reconnection periods as the environment says, before anything
    // has started their timers; whether it did.
    static bool applyFromEnvironment();
};
