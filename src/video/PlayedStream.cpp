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
    // A new publication of the played name (its publisher came back after a departure or a
    // lost connection) starts its times again: nothing of the last one is due any more, so the
    // engine starts afresh, whether or not the view then starts its stream again. A camera or
    // microphone switch inside one publication sends no such notice and changes nothing here.
    QObject::connect(stream, &platform::net::NetStream::netStatus, player.get(),
                     [engine = player.get()](const platform::Value &info) {
                         if (info.get(QStringLiteral("code")).stringOr() == QLatin1String("NetStream.Play.PublishNotify"))
                             engine->reset();
                     });
    QObject::connect(stream, &platform::net::NetStream::netStatus, receiver, std::move(onStatus));
    QObject::connect(stream, &platform::net::NetStream::dataReceived, receiver,
                     [onMetaData = std::move(onMetaData)](const QString &handler, const QList<platform::Value> &arguments) {
                         if (handler == QLatin1String("onMetaData"))
                             onMetaData(arguments.value(0));
                     });
    return player;
}
