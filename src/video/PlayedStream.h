#pragma once

#include "platform/value/Value.h"

#include <QObject>

#include <functional>
#include <memory>

namespace platform::net {
class NetStream;
}
namespace platform::media {
class StreamPlayer;
}

// How every player of a participant's live stream hooks a played stream up: its media feeds a
// new engine, its status notifications and its level messages ("onMetaData") go to the view, and
// a new publication of the stream starts the engine afresh.
class PlayedStream
{
public:
    // Wires `stream` to a new engine, returned, and its notices to `receiver` (for as long as
    // the receiver lives).
    static std::unique_ptr<platform::media::StreamPlayer> wire(platform::net::NetStream *stream, QObject *receiver,
                                                               std::function<void(const platform::Value &)> onStatus,
                                                               std::function<void(const platform::Value &)> onMetaData);
};
