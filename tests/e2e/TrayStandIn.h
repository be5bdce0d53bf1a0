#pragma once

#include <QString>

#include <memory>

// A tray manager on an X display, as a desktop's panel is one: it owns the tray selection and
// announces itself (icons that ask to dock are not drawn). Stopping it, or its end, takes the
// tray away, as when a panel ends.
class TrayStandIn
{
public:
    explicit TrayStandIn(QString display);
    ~TrayStandIn();
    TrayStandIn(const TrayStandIn &) = delete;
    TrayStandIn &operator=(const TrayStandIn &) = delete;

    // Whether it owns the selection now.
    bool start();
    // Returns once the X server has taken the tray away.
    void stop();

private:
    struct Connection;
    QString m_display;
    std::unique_ptr<Connection> m_connection;
    quint32 m_owner = 0;
};
