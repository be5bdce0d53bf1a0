/*
 * Overrides one environment variable and restores its earlier state on destruction, so nested
 * scopes must end in reverse order.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace testsupport {

// Sets an environment variable for its lifetime.
class EnvironmentScope
{
public:
    EnvironmentScope(const char *name, const QString &value) : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value.toUtf8());
    }
    ~EnvironmentScope()
    {
        // qgetenv gives an empty array for an unset variable too, hence the separate flag.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    EnvironmentScope(const EnvironmentScope &) = delete;
    EnvironmentScope &operator=(const EnvironmentScope &) = delete;

private:
    // Only the pointer is kept: the name must outlive the scope.
    const char *m_name;
    QByteArray m_old;
    bool m_had;
};

} // namespace testsupport
