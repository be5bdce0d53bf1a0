#include "rpc/ConnectCommand.h"
#include "platform/http/HttpRequest.h"

#include "common/ShareObjUtil.h"
#include "event/ConnectEvent.h"
#include "model/QvliveModelLocator.h"
#include "platform/events/EventDispatcher.h"
#include "platform/http/HttpClient.h"
#include "platform/net/NetConnection.h"
#include "rpc/ConnectionSupport.h"
#include "rpc/NetConnectionFactory.h"
#include "rpc/StatusCodes.h"

#include <QStringList>

#include <cmath>

using platform::Value;

ConnectCommand::QueueCountFetcher ConnectCommand::queueCountFetcher =
    [](const QString &servletUrl, std::function<void(std::optional<QString>)> done) {
        // The parameter is "action" itself here, not the configurable action parameter.
        const auto request = platform::http::HttpRequest::get(
            QUrl(servletUrl), {{QStringLiteral("action"), QStringLiteral("queueCnt")},
                               {QStringLiteral("rnd"), platform::http::HttpRequest::randomValue()}});
        platform::http::HttpClient::instance().send(
            request, &platform::http::HttpClient::instance(),
            [done](const platform::http::HttpResult &result) { done(result.text()); },
            [done](const platform::http::HttpFault &) { done(std::nullopt); });
    };

ConnectCommand::ConnectCommand() : m_model(QvliveModelLocator::getInstance()) {}

void ConnectCommand::execute(const platform::events::EventPtr &)
{
    if (m_model->reconnectFlag())
        createRed5NetConnection();
}

void ConnectCommand::createRed5NetConnection()
{
    const QString address = ConnectionSupport::chatAddress(m_model) + QStringLiteral("room_") +
                            ConnectionSupport::roomId(m_model);
    Value parameters = Value::object();
    parameters.set(QStringLiteral("domain"), ConnectionSupport::configText(QStringLiteral("domain")));
    parameters.set(QStringLiteral("proxyUrl"), m_model->httpUrl());
    auto self = std::static_pointer_cast<ConnectCommand>(shared_from_this());
    m_model->setRed5NetConnection(NetConnectionFactory::createChatNetConnection(
        address, [self](const Value &info) { self->onNCStatusHander(info); }, [](const QString &) {},
        ConnectionSupport::userArgument(m_model), ConnectionSupport::roomArgument(m_model), parameters));
}

QString ConnectCommand::rejectionKey(const Value &application)
{
    const QString reason = application.toString();
    if (reason == QLatin1String("error_room_maxUsers"))
        return QStringLiteral("ConnectCommand_ErrorRoomMaxUsers");
    if (reason == QLatin1String("error_room_locked"))
        return QStringLiteral("ConnectCommand_ErrorRoomLocked");
    // A dissolved room keeps its lock; the server says why it is shut.
    if (reason == QLatin1String("error_room_dissolved"))
        return QStringLiteral("ConnectCommand_ErrorRoomDissolved");
    return QStringLiteral("ConnectCommand_ErrorConnectingReject");
}

void ConnectCommand::onNCStatusHander(const Value &info)
{
    m_model->setChatConnectRes(true);
    const QString code = info.get(QStringLiteral("code")).toString();
    if (code == StatusCodes::SUCCESS) {
        m_rejected = false;
        m_model->setChatConnectOK(true);
        m_model->ownSwitchAnswers().forget();
        m_model->stopChatReconnected();
        red5ConnectionSuccess();
        if (m_model->roomConnectionLost()) {
            m_model->setRoomConnectionLost(false);
            systemLine(QStringLiteral("ConnectCommand_ConnectionBack"));
        }
    } else if (code == StatusCodes::REJECTED) {
        m_rejected = true;
        m_model->setRoomConnectionLost(false);
        m_model->setReconnectFlag(false);
        ConnectionSupport::disconnect(m_model);
        ConnectionSupport::closeTips();
        // Timers and views may still read the current user: every reader checks it for null.
        m_model->setCurrentUser(nullptr);
        const Value application = info.get(QStringLiteral("application"));
        if (!application.isNullish()) {
            const QString key = rejectionKey(application);
            m_model->setRed5ConnectError(ConnectionSupport::langText(key));
            // A full or locked room is the room's word; any other refusal a fault.
            m_model->setRed5ConnectNotice(key != QLatin1String("ConnectCommand_ErrorConnectingReject"));
        }
        ConnectionSupport::showConnectErrorView(m_model);
    } else if (code == StatusCodes::FAILED || code == StatusCodes::CLOSED) {
        if (m_rejected && code == StatusCodes::CLOSED) {
            m_rejected = false;
            return;
        }
        // A room connection that was up and drops while the client may come back is said at
        // once: the room shows it until the return, and the chat keeps both moments. The ends
        // of a stay (leaving, removal, dissolution) clear the flag first and say their own.
        const bool lost = m_model->chatConnectOK() && m_model->reconnectFlag();
        m_model->setChatConnectOK(false);
        if (lost && !m_model->roomConnectionLost()) {
            m_model->setRoomConnectionLost(true);
            systemLine(QStringLiteral("ConnectCommand_ConnectionLost"));
        }
        auto self = std::static_pointer_cast<ConnectCommand>(shared_from_this());
        m_model->startChatReconnected([self] { self->red5ReConnection(); });
    }
}

void ConnectCommand::systemLine(const QString &key)
{
    m_model->setSystemItemRenderer(ConnectionSupport::langText(key), 0xFF0000, QStringLiteral("[System]"));
}

void ConnectCommand::red5ConnectionSuccess()
{
    // A stored media settings record without a capture size gets the default one for this
    // platform (the base width is 160 on phones and tablets), in the model and in the store.
    const Value settings = ShareObjUtil::getLocalShareObj(m_model->settingLocalSOName());
    if (settings.isObject()) {
        const Value width = settings.get(QStringLiteral("videoModeWitdh"));
        const bool empty = width.isNullish() || width.toString().isEmpty() || width.toNumber() == 0;
        if (empty) {
            const QString platformCode = m_model->currentPlatform();
            const double base = platformCode == QLatin1String("2") || platformCode == QLatin1String("3")
                                    ? 160
                                    : ConnectionSupport::configText(QStringLiteral("defaultVideoModeWitdh")).toDouble();
            const double w = QvliveModelLocator::getDefaultVideoModeWidth(base);
            const double h = QvliveModelLocator::getDefaultVideoModeHeight(w);
            m_model->setVideoModeWitdh(std::isfinite(w) ? int(w) : 0);
            m_model->setVideoModeHeigth(std::isfinite(h) ? int(h) : 0);
            m_model->writeMediaSettings({{QStringLiteral("videoModeWitdh"), m_model->videoModeWitdh()},
                                         {QStringLiteral("videoModeHeigth"), m_model->videoModeHeigth()}});
        }
    }
    // A success is the user's stay in the room, whatever stands in front of it: the login or
    // room-password view of a new entry after an earlier stay ended (the room view is built
    // already then), or the connection-error view of a forced disconnect that was not final.
    if (!ConnectionSupport::showsRoomView(m_model))
        ConnectionSupport::showRoomView(m_model);
}

bool ConnectCommand::queueAllowsAttempt(const QString &reply)
{
    const QStringList parts = reply.trimmed().split(QLatin1Char('|'));
    // Each count is converted as a number and cut to an integer, so "8.5" is 8 and stops the
    // attempt; text that is no number is 0.
    const auto count = [&parts](int i) { return Value(parts.value(i)).toInt(); };
    return count(0) <= 7 && count(1) < 800;
}

void ConnectCommand::red5ReConnection()
{
    auto self = std::static_pointer_cast<ConnectCommand>(shared_from_this());
    queueCountFetcher(m_model->httpServlet(), [self](std::optional<QString> reply) { self->onQueueReply(reply); });
}

void ConnectCommand::onQueueReply(const std::optional<QString> &reply)
{
    // A failed request waits for the next tick; so does a crowded server.
    if (!reply || !queueAllowsAttempt(*reply))
        return;
    // No new attempt before the previous one has answered.
    if (!m_model->chatConnectRes())
        return;
    m_model->setChatConnectRes(false);
    if (m_model->reconnectFlag() && !m_model->chatConnectOK())
        platform::events::EventDispatcher::instance().dispatchEvent(
            std::make_shared<ConnectEvent>(ConnectEvent::CONNECT_EVENT));
}
