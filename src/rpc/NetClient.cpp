/*
 * Answers the media server's calls on the client by method name. invoke picks the handler and
 * passes its return value back through result; the handler with work to do is onRed5EventListener,
 * which dispatches the notification as an event and then builds the reply. The reply's shape tells
 * the outcomes apart: a record when the notification was taken, undefined when its handling threw.
 */
#include "rpc/NetClient.h"

#include "event/BaseRed5Event.h"
#include "framework/RoomLogging.h"

#include <QDebug>

#include <exception>

using platform::Value;

// True means the name is known here and result has been set; for an unknown name result stays as
// the caller passed it.
bool NetClient::invoke(const QString &method, const QList<Value> &arguments, Value &result)
{
    if (method == QLatin1String("onRed5EventListener")) {
        // value(0) gives a default-constructed Value when the argument list is empty, so a call
        // without arguments does not read past its end.
        result = onRed5EventListener(arguments.value(0));
        return true;
    }
    if (method == QLatin1String("onBWDone")) {
        onBWDone();
        result = Value::undefined();
        return true;
    }
    if (method == QLatin1String("close")) {
        close();
        result = Value::undefined();
        return true;
    }
    return false;
}

Value NetClient::onRed5EventListener(const Value &notification)
{
    // The type has to be a string: a missing or numeric one is logged and answered with an empty
    // record, and no event goes out.
    const Value serverType = notification.get(QStringLiteral("red5Type"));
    if (!serverType.isString()) {
        qWarning() << "server notification without a type, not handled";
        return Value::object();
    }
    const QString type = serverType.stringOr();
    if (lcRoomEvents().isDebugEnabled()) {
        const Value user = notification.get(QStringLiteral("user"));
        qCDebug(lcRoomEvents).noquote() << "notification" << type << "user" << user.get(QStringLiteral("account")).stringOr()
                                        << "client" << user.get(QStringLiteral("clientID")).toString() << "video"
                                        << user.get(QStringLiteral("publishVideoFlag")).toString();
    }
    // A failure inside one notification's handler must not cost the connection the next one:
    // it ends this notification only, without a receipt.
    try {
        m_dispatcher.dispatchEvent(std::make_shared<BaseRed5Event>(BaseRed5Event::handlerType(type), notification));
    } catch (const std::exception &e) {
        qWarning() << "handling of server notification" << type << "failed:" << e.what();
        return Value::undefined();
    } catch (...) {
        qWarning() << "handling of server notification" << type << "failed";
        return Value::undefined();
    }
    Value receipt = Value::object();
    if (type == QLatin1String("messageEvent")) {
        // A chat message without its message record has nothing to acknowledge: no receipt,
        // as for a notification whose handling failed.
        const Value message = notification.get(QStringLiteral("message"));
        if (message.isNullish())
            return Value::undefined();
        // With type messageEvent and a message whose messageSID is 7, the reply is {messageSID:
        // 7}; for other types the record goes back empty.
        receipt.set(QStringLiteral("messageSID"), message.get(QStringLiteral("messageSID")));
    }
    return receipt;
}
