/*
 * Plays the tray manager of an X display's first screen over a connection of its own. start opens
 * the connection, creates a window, makes it the owner of the tray selection and announces it on
 * the root window; stop destroys that window and disconnects. Destroying the object closes an open
 * connection as well, which ends the window and its ownership.
 */
#include "TrayStandIn.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

struct TrayStandIn::Connection {
    xcb_connection_t *connection = nullptr;
    ~Connection()
    {
        if (connection)
            xcb_disconnect(connection);
    }
    xcb_atom_t atom(const char *name) const
    {
        // The 0 lets the server create the atom if it doesn't exist yet; the reply is the caller's
        // to free.
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root; }
};

TrayStandIn::TrayStandIn(QString display) : m_display(std::move(display)) {}

TrayStandIn::~TrayStandIn() = default;

bool TrayStandIn::start()
{
    m_connection = std::make_unique<Connection>();
    m_connection->connection = xcb_connect(m_display.toLocal8Bit().constData(), nullptr);
    // xcb_connect returns a connection object even when it fails, so the error has to be asked
    // for, and the reset still releases that object.
    if (xcb_connection_has_error(m_connection->connection)) {
        m_connection.reset();
        return false;
    }
    xcb_connection_t *c = m_connection->connection;
    const xcb_window_t root = m_connection->root();
    const xcb_window_t owner = xcb_generate_id(c);
    m_owner = owner;
    // Never mapped, so nothing appears on the screen: the window is there to own the selection.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, owner, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t selection = m_connection->atom("_NET_SYSTEM_TRAY_S0");
    xcb_set_selection_owner(c, owner, selection, XCB_CURRENT_TIME);
    // Tray icons look for the manager's announcement on the root window.
    xcb_client_message_event_t manager{};
    manager.response_type = XCB_CLIENT_MESSAGE;
    manager.format = 32;
    manager.window = root;
    manager.type = m_connection->atom("MANAGER");
    manager.data.data32[0] = XCB_CURRENT_TIME;
    manager.data.data32[1] = selection;
    manager.data.data32[2] = owner;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char *>(&manager));
    // Waiting for this reply also flushes the requests queued above, and the server handles them
    // in order, so the announcement has gone out by the time this returns. If another client owns
    // the selection the result is false, and the connection stays open until stop, another start
    // or the destructor.
    xcb_get_selection_owner_reply_t *reply = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    const bool owned = reply && reply->owner == owner;
    std::free(reply);
    return owned;
}

void TrayStandIn::stop()
{
    if (!m_connection)
        return;
    // The owner goes, and with it the selection; the round trip makes sure the server has done
    // so before anything the test sends next.
    xcb_connection_t *c = m_connection->connection;
    xcb_destroy_window(c, m_owner);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    m_connection.reset();
}
