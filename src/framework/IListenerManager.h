/*
 * Lets code add and drop listeners by string id without knowing how a registry stores them.
 */
#pragma once

#include "framework/IListener.h"

#include <QString>

#include <memory>

// A registry of listeners by identifier.
class IListenerManager
{
public:
    virtual ~IListenerManager() = default;
    virtual void addListener(const QString &id, std::shared_ptr<IListener> listener) = 0;
    virtual void removeListener(const QString &id) = 0;
};
