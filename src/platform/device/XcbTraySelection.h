#pragma once

#include <QObject>

#include <cstdint>
#include <memory>

class QSocketNotifier;
struct xcb_connection_t;

namespace platform::device {

// The X server's tray selection ("_NET_SYSTEM_TRAY_S<screen>"), followed on a connection of its
// own to the display of DISPLAY: a tray manager announces itself by a MANAGER message on the
// root window, and its tray ends when its owner window goes, so both are watched as events and
// nothing is polled. A manager that gives the selection up and keeps its window sends nothing;
// owned() asks the server, and catches that too.
class XcbTraySelection : public QObject
{
    Q_OBJECT
public:
    explicit XcbTraySelection(QObject *parent = nullptr);
    ~XcbTraySelection() override;

    // Whether the connection and the selection's name could be made; else nothing is followed.
    bool isOpen() const { return m_selection != 0; }
    // Whether a tray manager owns the selection now (a round trip to the server).
    bool owned();

signals:
    void ownerChanged(bool owned);

private:
    std::uint32_t ownerNow() const;
    // Watches the present owner's end (again until the answer holds) and tells a change.
    void follow();
    // Takes the events the server sent; true where one was about the tray.
    bool takeEvents(bool queuedOnly);
    void readEvents();

    xcb_connection_t *m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::uint32_t m_selection = 0;
    std::uint32_t m_manager = 0;
    std::uint32_t m_owner = 0;
    std::unique_ptr<QSocketNotifier> m_readable;
};

} // namespace platform::device
