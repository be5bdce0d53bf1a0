#pragma once

#include "vo/BaseUser.h"

// The user record of the media playback layer: the shared-media player, connecting to a
// streaming server (at first and again after a loss), names itself with a fresh one as the
// first connect argument after the server address. It is no classroom user: its `id`, `account`
// and `name` are "osmf" followed by a random number, and nothing else is ever set. It has the
// identity fields of a classroom user (BaseUser) and nothing more.
class PlaybackUser : public ObservableRecord
{
    Q_OBJECT
    CLASSROOM_PROPERTIES(PlaybackUser, BASE_USER_IDENTITY_PROPERTIES)

public:
    PlaybackUser() = default;

    // A new record for one connection attempt: a new random "osmf..." identity each time.
    static std::shared_ptr<PlaybackUser> forConnectAttempt();
    // Its connect-argument form.
    platform::Value connectArgument() const { return toValue(); }

protected:
    QStringList secretFields() const override { return {QStringLiteral("password")}; }
};
