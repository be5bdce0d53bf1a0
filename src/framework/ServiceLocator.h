#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <stdexcept>

// The reusable layer's registry of named services (remote-object proxies, remote shared
// objects). Nothing in the classroom registers one.
class ServiceLocator
{
public:
    // Raised for a name under which no service is registered.
    class ServiceNotFound : public std::runtime_error
    {
    public:
        explicit ServiceNotFound(const QString &name)
            : std::runtime_error("no service registered under the name " + name.toStdString())
        {
        }
    };

    static ServiceLocator *getInstance()
    {
        static ServiceLocator instance;
        return &instance;
    }

    void registerService(const QString &name, std::shared_ptr<QObject> service) { m_services.insert(name, std::move(service)); }
    void removeService(const QString &name) { m_services.remove(name); }

    // The service under `name`; raises ServiceNotFound when there is none.
    std::shared_ptr<QObject> getService(const QString &name) const
    {
        const auto it = m_services.constFind(name);
        if (it == m_services.constEnd())
            throw ServiceNotFound(name);
        return *it;
    }
    // The same, as the given kind: null when the service is of another kind.
    template <typename T>
    std::shared_ptr<T> getServiceAs(const QString &name) const
    {
        return std::dynamic_pointer_cast<T>(getService(name));
    }

private:
    ServiceLocator() = default;
    QHash<QString, std::shared_ptr<QObject>> m_services;
};
