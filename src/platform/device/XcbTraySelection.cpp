/*
 * Follows who owns the X tray selection over an X connection of its own. The constructor
 * subscribes to the root window and resolves the atoms, then follow finds the owner and watches
 * its window. After that, socket activity leads through readEvents and takeEvents back to follow,
 * while owned also asks the server directly, so a change is noticed even before its event is read.
 */
#include "platform/device/XcbTraySelection.h"

#include <QByteArray>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>

namespace platform::device {

namespace {

// Creates the atom if the server lacks it, so a tray manager that starts later can be recognised;
// a failed request gives XCB_ATOM_NONE.
xcb_atom_t atomNamed(xcb_connection_t *connection, const QByteArray &name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

XcbTraySelection::XcbTraySelection(QObject *parent) : QObject(parent)
{
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns a connection object even on failure, and the destructor still has to
    // release it.
    if (xcb_connection_has_error(m_connection))
        return;
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int n = 0; n < screenNumber && screen.rem; ++n)
        xcb_screen_next(&screen);
    if (!screen.rem)
        return;
    m_root = screen.data->root;
    // Tray managers announce themselves to the root window's structure listeners.
    const uint32_t rootEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &rootEvents);
    m_manager = atomNamed(m_connection, QByteArrayLiteral("MANAGER"));
    const xcb_atom_t selection = atomNamed(m_connection, "_NET_SYSTEM_TRAY_S" + QByteArray::number(screenNumber));
    if (m_manager == XCB_ATOM_NONE || selection == XCB_ATOM_NONE)
        return;
    m_selection = selection;
    m_readable = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
    connect(m_readable.get(), &QSocketNotifier::activated, this, &XcbTraySelection::readEvents);
    follow();
}

XcbTraySelection::~XcbTraySelection()
{
    // The notifier must go before disconnecting closes the descriptor it watches.
    m_readable.reset();
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool XcbTraySelection::owned()
{
    if (!isOpen())
        return false;
    // Calling follow here means ownerChanged can be emitted from inside this query.
    if (ownerNow() != m_owner)
        follow();
    return m_owner != XCB_WINDOW_NONE;
}

uint32_t XcbTraySelection::ownerNow() const
{
    xcb_get_selection_owner_reply_t *reply =
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_selection), nullptr);
    const xcb_window_t owner = reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
    std::free(reply);
    return owner;
}

// Repeats until the owner it watches is still the owner and no queued event concerns the tray. If
// window 5 hands over to 7 while 5 is being subscribed to, the second ownerNow gives 7 and the
// loop starts again with 7.
void XcbTraySelection::follow()
{
    const bool before = m_owner != XCB_WINDOW_NONE;
    for (;;) {
        const xcb_window_t owner = ownerNow();
        if (owner != XCB_WINDOW_NONE) {
            // Its end is only heard once the server has taken the request; an owner that went
            // before that, or gave the selection up meanwhile, is not the one to watch.
            const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_generic_error_t *error = xcb_request_check(
                m_connection, xcb_change_window_attributes_checked(m_connection, owner, XCB_CW_EVENT_MASK, &events));
            const bool gone = error != nullptr;
            std::free(error);
            if (gone || ownerNow() != owner)
                continue;
        }
        m_owner = owner;
        // Events that came with the replies wait in the connection's queue, where its socket
        // does not announce them again.
        if (!takeEvents(true))
            break;
    }
    // Only presence is signalled: a change from window 5 to 7 is silent, one from 5 to none is
    // told.
    if (before != (m_owner != XCB_WINDOW_NONE))
        emit ownerChanged(m_owner != XCB_WINDOW_NONE);
}

// Empties the queue without stopping at the first match, and says whether anything concerned the
// tray. With queuedOnly it does not read the socket.
bool XcbTraySelection::takeEvents(bool queuedOnly)
{
    bool aboutTheTray = false;
    while (xcb_generic_event_t *event =
               queuedOnly ? xcb_poll_for_queued_event(m_connection) : xcb_poll_for_event(m_connection)) {
        // The top bit marks events sent by another client, as MANAGER messages are; masking it
        // turns 161 back into 33, XCB_CLIENT_MESSAGE.
        switch (event->response_type & 0x7f) {
        case XCB_CLIENT_MESSAGE: {
            const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
            aboutTheTray |= message->type == m_manager && message->data.data32[1] == m_selection;
            break;
        }
        case XCB_DESTROY_NOTIFY:
            // Compared with the owner follow last stored, which is why follow sets m_owner before
            // it takes events.
            aboutTheTray |= reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window == m_owner;
            break;
        default:
            break;
        }
        std::free(event);
    }
    return aboutTheTray;
}

void XcbTraySelection::readEvents()
{
    if (takeEvents(false))
        follow();
    // A connection the server ended stays readable for good.
    if (xcb_connection_has_error(m_connection))
        m_readable->setEnabled(false);
}

} // namespace platform::device
