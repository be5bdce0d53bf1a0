#pragma once

// The development server's two ways of relaying management events (removals, locks, modes,
// layouts, room settings, bans, ...): stamped with their operator from the sender's account, its
// default, or as the clients sent them (--relay-as-sent). The end-to-end tests that change the
// room for others run in both, so that no client relies on what only this server adds.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

enum class ManagementRelay { Stamped, AsSent };

inline std::string relayName(ManagementRelay relay)
{
    return relay == ManagementRelay::AsSent ? "AsSent" : "Stamped";
}

inline void PrintTo(ManagementRelay relay, std::ostream *out)
{
    *out << relayName(relay);
}

inline auto bothRelays()
{
    return ::testing::Values(ManagementRelay::Stamped, ManagementRelay::AsSent);
}

// `Fixture` (ProcessHarness or ClassroomFixture: its server starts in the way its `relay` names)
// once in each way.
template <class Fixture>
class InBothRelays : public Fixture, public ::testing::WithParamInterface<ManagementRelay>
{
protected:
    void SetUp() override
    {
        this->relay = GetParam();
        Fixture::SetUp();
    }
};

#define INSTANTIATE_IN_BOTH_RELAYS(Suite)                                                                              \
    INSTANTIATE_TEST_SUITE_P(Relay, Suite, bothRelays(), [](const auto &info) { return relayName(info.param); })
