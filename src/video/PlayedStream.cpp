#include "video/PlayedStream.h"

#include "platform/media/StreamPlayer.h"
#include "platform/net/NetStream.h"

std::unique_ptr<platform::media::StreamPlayer> PlayedStream::wire(platform::net::NetStream *stream, QObject *receiver,
                                                                  std::function<void(const platform::Value &)> onStatus,
                                                                  std::function<void(const platform::Value &)> onMetaData)
{
    auto player = std::make_unique<platform::media::StreamPlayer>();
    QObject::connect(stream, &platform::net::NetStream::videoReceived, player.get(),
                     &platform::media::StreamPlayer::pushVideo);
    QObject::connect(stream, &platform::net::NetStream::audioReceived, player.get(),
                     &platform::media::StreamPlayer::pushAudio);
    QObject::connect(stream, &platform::net::NetStream::netStatus, receiver, std::move(onStatus));
    QObject::connect(stream, &platform::net::NetStream::dataReceived, receiver,
                     [onMetaData = std::move(onMetaData)](const QString &handler, const QList<platform::Value> &arguments) {
                         if (handler == QLatin1String("onMetaData"))
                             onMetaData(arguments.value(0));
                     });
    return player;
}
