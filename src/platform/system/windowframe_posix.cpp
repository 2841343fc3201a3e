// SPDX-License-Identifier: MIT
#include "platform/system/windowframe.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// A window manager answers at once; a busy machine may keep it a little.
constexpr int AnswerWaitMs = 250;
// The pause between two reads of the property, so that the wait does not spin: about 125 reads at
// most.
constexpr int PollPauseMs = 2;

// Waits for the server's reply. As only_if_exists is 0, a name the server does not know yet is
// created, so a valid atom does not mean that the window manager supports it; XCB_ATOM_NONE means
// that the request failed.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The root window's _NET_SUPPORTED names atom.
bool supported(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t list, xcb_atom_t atom)
{
    // The length counts 32-bit units: the first 1024 atoms are looked at.
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, root, list, XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    bool found = false;
    // A property that is not set comes back with type None and format 0, and ends here as a failed
    // reply does.
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        // The length is in bytes: 40 bytes are 10 atoms.
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        for (int i = 0; i < count && !found; ++i)
            found = atoms[i] == atom;
    }
    std::free(reply);
    return found;
}

// _NET_FRAME_EXTENTS of window (left, right, top, bottom) once it is set.
std::optional<QMargins> extentsOf(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t extents)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::optional<QMargins> margins;
    // Four 32-bit values are 16 bytes; with fewer, the reads below would run past the end.
    if (reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        const auto *value = static_cast<const uint32_t *>(xcb_get_property_value(reply));
        // QMargins takes left, top, right, bottom, so the middle two change places: 4, 5, 24, 6
        // becomes QMargins(4, 24, 5, 6).
        margins = QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
    }
    std::free(reply);
    return margins;
}

} // namespace

namespace Platform {

QMargins frameBeforeShowing(QWindow *window)
{
    // Null when Qt runs on another platform plugin than xcb, as on Wayland.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!window || !x11 || !x11->connection())
        return {};
    xcb_connection_t *connection = x11->connection();
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return {};
    const xcb_atom_t request = internAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = internAtom(connection, "_NET_FRAME_EXTENTS");
    const xcb_atom_t list = internAtom(connection, "_NET_SUPPORTED");
    // Without the check for support, a window manager that ignores the request would cost the full
    // wait.
    if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE || list == XCB_ATOM_NONE
        || !supported(connection, screen->root, list, request))
        return {};
    const auto id = xcb_window_t(window->winId());
    // Set already when the window was shown before.
    if (const std::optional<QMargins> known = extentsOf(connection, id, extents))
        return *known;

    // xcb_send_event() reads 32 bytes, the size of this struct; the data fields stay zero.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = request;
    // Goes to the root window, where the window manager listens with these masks; event.window
    // tells which window is meant.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(connection);
    const QDeadlineTimer deadline(AnswerWaitMs);
    // Reads before it looks at the deadline, so at least one read is made. The calling thread is
    // blocked meanwhile and handles no Qt events.
    do {
        if (const std::optional<QMargins> answer = extentsOf(connection, id, extents))
            return *answer;
        QThread::msleep(PollPauseMs);
    } while (!deadline.hasExpired());
    return {};
}

} // namespace Platform
