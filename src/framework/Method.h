#pragma once

#include "framework/IListener.h"
#include "platform/value/Value.h"

#include <QList>
#include <QString>

// The declaration of one remote method of a proxy. Only `name` matters to the proxy: a call's
// result and fault events are dispatched again from the declaration of the same name.
class Method : public IListener
{
public:
    QString name = QStringLiteral("");
    QString concurrency = QStringLiteral("multiple");
    bool makeObjectsBindable = false;
    bool showBusyCursor = false;

    // Stored and handed out as copies.
    QList<platform::Value> arguments() const { return m_arguments; }
    void setArguments(const QList<platform::Value> &arguments) { m_arguments = arguments; }

private:
    QList<platform::Value> m_arguments;
};
