// The room model's connection management: starting the connections, the connection
// addresses and server lines, leaving the room, and replaying the right-hand videos.

#include "model/QvliveModelLocator.h"
#include "platform/http/WebUrl.h"

#include "common/UIAlert.h"
#include "common/UITips.h"
#include "event/ConnectEvent.h"
#include "framework/LocalVideoPublisher.h"
#include "model/ModelNeighbours.h"
#include "model/RightPanelView.h"
#include "model/RoomFrameView.h"
#include "model/ViewRoles.h"
#include "platform/device/Timer.h"
#include "platform/events/EventDispatcher.h"
#include "platform/net/NetConnection.h"
#include "platform/net/Responder.h"
#include "vo/LineOption.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QUrlQuery>

namespace {

// How long leaving waits for the server's answer to "manualDisconnect" before it closes the
// chat connection by itself.
constexpr int kManualDisconnectWaitMs = 5000;

// Leaves an existing slash alone, so it can be applied to a result that already went through it.
// An empty address becomes "/".
QString withTrailingSlash(const QString &address)
{
    return address.endsWith(QLatin1Char('/')) ? address : address + QLatin1Char('/');
}

// A null address is written as an explicit null value, which keeps it distinct from an empty one.
// The "@" form in getRtmptVideo passes null for an item that has no "|".
platform::Value lineValue(const QString &title, const QString &rtmp)
{
    LineOption line;
    line.setTitle(title);
    line.setRtmp(rtmp);
    platform::Value value = line.toValue();
    if (rtmp.isNull())
        value.set(QStringLiteral("rtmp"), platform::Value::null());
    return value;
}

// "title|address" gives the address; a bare item is itself the address.
QString itemAddress(const QString &item)
{
    return item.contains(QLatin1Char('|')) ? item.section(QLatin1Char('|'), 1, 1) : item;
}

// Removes the first occurrence wherever it stands in the text, not just at the start, and returns
// the text unchanged when the marker is absent.
QString withoutFirst(QString text, const QString &marker)
{
    const int at = text.indexOf(marker);
    if (at >= 0)
        text.remove(at, marker.size());
    return text;
}

// The address is the key and must equal the stored text exactly; a trailing slash is enough to
// miss. Only the first match is updated, and an unknown address is ignored.
void updateLine(const qvlive::ListPtr &list, const QString &rtmp, const QString &speed, double bytesLoaded)
{
    const int index = list->indexWhere([&rtmp](const platform::Value &line) {
        return line.get(QStringLiteral("rtmp")).stringOr() == rtmp;
    });
    if (index < 0)
        return;
    platform::Value line = list->at(index);
    line.set(QStringLiteral("speed"), speed);
    line.set(QStringLiteral("bytesLoaded"), bytesLoaded);
    list->replace(index, line);
}

// The exit address with the room and the account: the room's identifier is appended where the
// configured address ends (the last query value, a bare "?", or the path when there is no
// query), and the account follows as "account". Both are outside text and go in
// percent-encoded.
QUrl exitAddress(QUrl address, const QString &roomID, const QString &account)
{
    const auto encoded = [](const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    QUrlQuery query(address);
    auto items = query.queryItems(QUrl::FullyEncoded);
    if (!items.isEmpty()) {
        // The raw query has to be checked because the parsed items show an empty value for both
        // "?room" and "?room=". For identifier 12 the first becomes "?room12" and the second
        // "?room=12". Only the last item is extended.
        if (!address.query(QUrl::FullyEncoded).section(QLatin1Char('&'), -1).contains(QLatin1Char('=')))
            items.last().first += encoded(roomID);
        else
            items.last().second += encoded(roomID);
        query.setQueryItems(items);
    } else if (address.hasQuery()) {
        query.addQueryItem(encoded(roomID), QString());
    } else {
        // setPath takes decoded text by default, so the identifier goes in raw here; encoding it
        // first would escape its percent signs a second time.
        address.setPath(address.path() + roomID);
    }
    query.addQueryItem(QStringLiteral("account"), encoded(account));
    address.setQuery(query);
    return address;
}

RightPanelView *rightPanel(const QvliveModelLocator &model)
{
    return viewRole<RightPanelView>(model.uiRight());
}

} // namespace

// The stored settings and fresh H.264 settings are in place before the event goes out, so whoever
// handles it finds them ready. An rtmptVideoType of "0" selects the P2P event whatever publish
// says. A null rtmp leaves the event's own address untouched, whereas an empty one overwrites it.
void QvliveModelLocator::connectVideo(bool publish, const QString &rtmp)
{
    getSettingLSO();
    renewH264Settings();

    QString type;
    if (rtmptVideoType() == QLatin1String("0"))
        type = ConnectEvent::CONNECT_P2P_EVENT;
    else
        type = publish ? ConnectEvent::CONNECT_PUBLISH_VIDEO_EVENT : ConnectEvent::CONNECT_VIDEO_EVENT;
    auto event = std::make_shared<ConnectEvent>(type);
    if (!rtmp.isNull())
        event->rtmp = rtmp;
    platform::events::EventDispatcher::instance().dispatchEvent(event);

    setCurrentVersion(ModelNeighbours::lang(QStringLiteral("Public_Version")) + QLatin1Char(':') + QV_VERSION());
    UITips::show(ModelNeighbours::lang(QStringLiteral("Public_ConnectingVideoServer")), true);
    getFontLSO();
    restartTaskTick();
}

// Worked out anew on each call, unlike the two video addresses, so a change of room or platform
// takes effect at once. The room's own address wins over the configured one.
QString QvliveModelLocator::getRtmptChat()
{
    const auto room = currentRoom();
    QString address = room && !room->rtmptChat().isEmpty() ? room->rtmptChat()
                                                            : ModelNeighbours::config(QStringLiteral("rtmptChat"));
    if (currentPlatform() == QLatin1String("3"))
        address = getRtmp(address);
    // The chat connection appends "room_" and the room's identifier; a configured address that
    // already ends in "/" must not turn into "//room_".
    return withTrailingSlash(address.trimmed());
}

// The chosen address is kept in rtmptVideo, and parsing happens only while that is empty. Later
// calls just add the trailing slash, so the stored address has to be emptied before another room's
// value can be read. Parsing also fills lineList. The room's value may be a comma form with
// publish and play parts, an "@" list of titled lines, or a single address.
QString QvliveModelLocator::getRtmptVideo()
{
    if (rtmptVideo().isEmpty()) {
        const auto room = currentRoom();
        const QString value = room ? room->rtmptVideo() : QString();
        const auto lines = lineList();
        if (value.isEmpty()) {
            const QString address = ModelNeighbours::config(QStringLiteral("rtmptVideo"));
            setRtmptVideo(address);
            lines->append(lineValue(ModelNeighbours::lang(QStringLiteral("Public_Default")), address));
        } else {
            lines->clear();
            if (value.contains(QLatin1Char(','))) {
                // This flag also makes applyCaptureSize republish this client's own video after a
                // size change.
                setIsCluster(true);
                const QString playPart = value.section(QLatin1Char(','), 1, 1);
                setRtmptVideoArr(QString());
                // The DNS marker wins if both appear. For "publish_A,playDNS_B|C" the play list
                // becomes "B|C", the current address is B, the lines are B and C, and the joined
                // list is "B,C".
                const bool dns = value.contains(QLatin1String("playDNS_"));
                const bool automatic = !dns && value.contains(QLatin1String("playAUTO_"));
                QString list = playPart;
                QString current;
                if (dns) {
                    list = withoutFirst(playPart, QStringLiteral("playDNS_"));
                    current = list.section(QLatin1Char('|'), 0, 0);
                } else if (automatic) {
                    current = withoutFirst(playPart.section(QLatin1Char('|'), 0, 0), QStringLiteral("playAUTO_"));
                } else {
                    // A play part without a marker: its first address is the one to use.
                    current = playPart.section(QLatin1Char('|'), 0, 0);
                }
                const QStringList items = list.split(QLatin1Char('|'));
                const QString serverTitle = ModelNeighbours::lang(QStringLiteral("Public_Server"));
                QString joined;
                for (int i = 0; i < items.size(); ++i) {
                    lines->append(lineValue(serverTitle + QLatin1Char('0') + QString::number(i + 1), items[i]));
                    // In automatic mode the first item is the current address and stays out of the
                    // joined list: with B first and C second, B is used and the list holds just
                    // "C".
                    if (automatic && i == 0)
                        continue;
                    joined += items[i];
                    if (i < items.size() - 1)
                        joined += QLatin1Char(',');
                }
                setRtmptVideoArr(joined);
                setRtmptVideo(current);
            } else if (value.contains(QLatin1Char('@'))) {
                // "One|A@Two|B" makes A the current address and adds two lines, One with A and Two
                // with B.
                const QStringList items = value.split(QLatin1Char('@'));
                setRtmptVideo(itemAddress(items.first()));
                for (const QString &item : items)
                    lines->append(lineValue(item.section(QLatin1Char('|'), 0, 0),
                                            item.contains(QLatin1Char('|')) ? item.section(QLatin1Char('|'), 1, 1) : QString()));
            } else {
                setRtmptVideo(value);
                lines->append(lineValue(ModelNeighbours::lang(QStringLiteral("Public_Default")), value));
            }
        }
        // Converted after parsing, so only the chosen address changes; the entries in lineList
        // keep the text they were given, which is what setSpeed matches on.
        if (currentPlatform() == QLatin1String("3"))
            setRtmptVideo(getRtmp(rtmptVideo()));
        setRtmptVideo(rtmptVideo().trimmed());
    }
    return withTrailingSlash(rtmptVideo());
}

// Kept in rtmptPublishVideo in the same way as the play address, but without touching lineList or
// the cluster flag. For "publish_A|B,playDNS_C" the result is A; in the "@" form it is the address
// of the first item.
QString QvliveModelLocator::getRtmptPublishVideo()
{
    if (rtmptPublishVideo().isEmpty()) {
        const auto room = currentRoom();
        const QString value = room ? room->rtmptVideo() : QString();
        QString address;
        if (value.isEmpty()) {
            address = ModelNeighbours::config(QStringLiteral("rtmptVideo"));
        } else if (value.contains(QLatin1Char(','))) {
            // The publish part comes first; without its marker its first address is used.
            const QString part = withoutFirst(value.section(QLatin1Char(','), 0, 0), QStringLiteral("publish_"));
            address = part.section(QLatin1Char('|'), 0, 0);
        } else if (value.contains(QLatin1Char('@'))) {
            address = itemAddress(value.section(QLatin1Char('@'), 0, 0));
        } else {
            address = value;
        }
        if (currentPlatform() == QLatin1String("3"))
            address = getRtmp(address);
        setRtmptPublishVideo(address.trimmed());
    }
    return withTrailingSlash(rtmptPublishVideo());
}

// A recording address on the room replaces the given one completely, even one that is already
// rtmp. Otherwise the scheme and port are swapped and the path is kept: with no rtmpRecordPort
// configured, "host:80/app" after the slashes becomes "host:1935/app".
QString QvliveModelLocator::getRtmp(const QString &address) const
{
    const auto room = currentRoom();
    if (room && !room->rtmptRecord().isEmpty())
        return room->rtmptRecord() + QLatin1Char('/');
    if (address.startsWith(QLatin1String("rtmp://")))
        return address;
    const int slashes = address.indexOf(QLatin1String("//"));
    const QString rest = slashes >= 0 ? address.mid(slashes + 2) : address;
    const int pathStart = rest.indexOf(QLatin1Char('/'));
    const QString authority = pathStart >= 0 ? rest.left(pathStart) : rest;
    // The host is the authority without its port; an address without a port keeps its host.
    const QString host = authority.section(QLatin1Char(':'), 0, 0);
    QString port = ModelNeighbours::config(QStringLiteral("rtmpRecordPort"));
    if (port.isEmpty())
        port = QStringLiteral("1935");
    const QString path = pathStart >= 0 ? rest.mid(pathStart) : QString();
    return QStringLiteral("rtmp://") + host + QLatin1Char(':') + port + path;
}

QString QvliveModelLocator::getRtmpRecord()
{
    // Goes through the publish address, so the first call may also fill rtmptPublishVideo.
    return getRtmp(getRtmptPublishVideo());
}

// Cutting at the last colon removes the port and the path behind it together, then up to two
// leading dotted parts are dropped. "a.b.c.d:1935/app" after the slashes gives "c.d", while
// "a.b:1935" gives "b".
QString QvliveModelLocator::getRtmpIP(const QString &address)
{
    const int slashes = address.indexOf(QLatin1String("//"));
    QString host = slashes >= 0 ? address.mid(slashes + 2) : address;
    const int port = host.lastIndexOf(QLatin1Char(':'));
    if (port >= 0)
        host = host.left(port);
    for (int i = 0; i < 2; ++i) {
        const int dot = host.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            host = host.mid(dot + 1);
    }
    return host;
}

void QvliveModelLocator::setSpeed(const QString &rtmp, const QString &speed, double bytesLoaded)
{
    updateLine(lineList(), rtmp, speed, bytesLoaded);
}

void QvliveModelLocator::setRemoteSpeed(const QString &rtmp, const QString &speed, double bytesLoaded)
{
    updateLine(remoteLineList(), rtmp, speed, bytesLoaded);
}

// In the webkit case the chat connection is closed later, by the server's answer or the timer, but
// the rest of the cleanup runs straight away. Code that runs after this call can therefore still
// meet an open chat connection.
void QvliveModelLocator::disconnect(const QString &reason)
{
    if (webkit()) {
        const auto connection = red5NetConnection();
        if (connection && connection->isConnected()) {
            // The chat connection closes on the server's answer, or after a short wait when no
            // answer comes; whichever is first closes it, once, and only that connection.
            auto closed = std::make_shared<bool>(false);
            // A weak reference, so the waiting callbacks don't keep the connection alive; if it is
            // gone by then, there is nothing left to close.
            const std::weak_ptr<platform::net::NetConnection> weak = connection;
            auto closeOnce = [this, closed, weak] {
                if (*closed)
                    return;
                *closed = true;
                const auto target = weak.lock();
                if (!target)
                    return;
                // A new chat connection may have been stored during the wait. Then only the old
                // one is closed, and the model keeps its new one.
                if (red5NetConnection() == target)
                    red5Disconnect();
                else
                    target->close();
            };
            const auto user = currentUser();
            connection->call(QStringLiteral("manualDisconnect"),
                             platform::net::Responder([closeOnce](const platform::Value &) { closeOnce(); },
                                                      [closeOnce](const platform::Value &) { closeOnce(); }),
                             {user ? platform::Value(user->id()) : platform::Value::null()});
            platform::device::Timer::singleShot(kManualDisconnectWaitMs, this, closeOnce);
        }
    } else {
        red5Disconnect();
    }
    // A republish still waiting, or the retries after a refused name, would publish into a
    // room this client has left.
    if (LocalVideoPublisher *publisher = LocalVideoPublisher::current())
        publisher->cancelRepublish();
    stopRePublishVideoStream();
    clearRoomData();
    closeWin(reason);
}

// The local copy is taken before closing, and the model's reference is dropped afterwards, so a
// second call finds nothing and does nothing.
void QvliveModelLocator::red5Disconnect()
{
    if (const auto connection = red5NetConnection()) {
        connection->close();
        setRed5NetConnection(nullptr);
    }
}

void QvliveModelLocator::closeVideoConnections()
{
    // Both connections are collected before the first close, so a handler that changes the model's
    // references during a close can't alter which ones are closed.
    for (const qvlive::NetConnectionPtr &connection : {videoNetConnection(), publishVideoNetConnection()})
        if (connection)
            connection->close();
    setVideoNetConnection(nullptr);
    setPublishVideoNetConnection(nullptr);
    setVideoConnectOK(false);
    setPublishVideoConnectOK(false);
    // After the closes, which may have started them.
    stopVideoReconnected();
    stopPublishVideoReconnected();
    stopChatReconnected();
}

// Leaves currentRoom and currentUser in place. exitRoom reads both after disconnect has called
// this, to build the exit address, so clearing them here would lose the room and account.
void QvliveModelLocator::clearRoomData()
{
    setChatConnectOK(false);
    setShareScreenFlag(false);
    setCurrentShareFile(nullptr);
    setCurrentDibbling(nullptr);
    setCurrentServerUser(nullptr);
}

void QvliveModelLocator::closeWin(const QString &)
{
    UIAlert::close();
    UITips::close();
    if (auto *room = viewRole<RoomFrameView>(uiRoom()))
        room->closeShareFileWindow();
    // Each menu reference may be unset, so it is tested before it is hidden.
    for (const qvlive::ViewRef &menu : {uiShareFileMenu(), uiVideoLayoutMenu(), uiVideosLayoutMenu(), uiHSoundMenu()})
        if (menu)
            menu->setVisible(false);
}

// Disconnecting comes first because the steps after it may leave the page or end the application.
// Only platform "0" opens the exit address, or asks the page to close when none is configured;
// exitApplication follows on every platform.
void QvliveModelLocator::exitRoom()
{
    disconnect(QString());
    if (currentPlatform() == QLatin1String("0")) {
        const QString exit = ModelNeighbours::config(QStringLiteral("http_exit"));
        if (exit.isEmpty()) {
            ModelNeighbours::callPage(QStringLiteral("closePage"));
        } else {
            QUrl address(exit);
            const auto room = currentRoom();
            const auto user = currentUser();
            // Without the "1" setting, or with no room or user, the configured address is opened
            // as it stands.
            if (ModelNeighbours::config(QStringLiteral("http_exitParameter")) == QLatin1String("1") && room && user)
                address = exitAddress(address, room->id(), user->account());
            openUrl(address.toString(QUrl::FullyEncoded), QStringLiteral("_top"));
        }
    }
    ModelNeighbours::exitApplication();
}

QString QvliveModelLocator::policyFileAddress(const QString &address, const QString &root)
{
    // The empty root is ruled out first because every string contains the empty string. With root
    // R, the address R/fserver/run/x gives R/x/crossdomain.xml, and an address outside R gives
    // R/crossdomain.xml.
    if (!root.isEmpty() && address.contains(root))
        return withoutFirst(address, QStringLiteral("/fserver/run")) + QStringLiteral("/crossdomain.xml");
    return root + QStringLiteral("/crossdomain.xml");
}

void QvliveModelLocator::loadPolicyFile(const QString &address, const QString &root)
{
    const QUrl url(policyFileAddress(address, root));
    // An address that isWebUrl rejects is skipped silently, with no fetch and no message to the
    // caller.
    if (platform::http::isWebUrl(url))
        ModelNeighbours::fetchAhead(url);
}

// Does nothing while the right-hand panel is absent; the request isn't kept for later. The same
// holds for rePlayVideo.
void QvliveModelLocator::rePlayAllVideo()
{
    if (auto *right = rightPanel(*this))
        right->replayAllVideo();
}

void QvliveModelLocator::rePlayVideo(const QString &userID)
{
    if (auto *right = rightPanel(*this))
        right->replayVideo(userID);
}
