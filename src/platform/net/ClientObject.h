#pragma once

#include "platform/value/Value.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace platform::net {

// The object whose methods the server calls over a connection. The return value goes back to
// the server as the call's result.
class ClientObject
{
public:
    virtual ~ClientObject() = default;
    // Runs `method`; returns false when the object has no method of that name.
    virtual bool invoke(const QString &method, const QList<Value> &arguments, Value &result) = 0;
};

// A client object made of named functions.
class FunctionClient : public ClientObject
{
public:
    using Method = std::function<Value(const QList<Value> &)>;

    void on(const QString &name, Method method) { m_methods.insert(name, std::move(method)); }
    bool invoke(const QString &method, const QList<Value> &arguments, Value &result) override
    {
        const auto it = m_methods.constFind(method);
        if (it == m_methods.constEnd())
            return false;
        result = (*it)(arguments);
        return true;
    }

private:
    QHash<QString, Method> m_methods;
};

} // namespace platform::net
