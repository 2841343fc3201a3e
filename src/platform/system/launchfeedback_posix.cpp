// SPDX-License-Identifier: MIT
#include "platform/system/launchfeedback.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// Tells the X11 desktop that a launch is over. endLaunchFeedback gets the connection and two
// atoms, creates a window to name as sender, has launchEndPieces cut the text, and sends the
// pieces in order to the root window. Without an id, X11, a screen or the atoms it returns before
// sending anything.
constexpr int PieceSize = 20;

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    // The caller owns an xcb reply; freeing null after a failed request is harmless.
    std::free(reply);
    return atom;
}

} // namespace

QList<QByteArray> launchEndPieces(const QByteArray &startupId)
{
    // A quoted value, so that spaces, quotes and backslashes in the id survive.
    QByteArray text = "remove: ID=\"";
    for (char c : startupId) {
        if (c == '"' || c == '\\')
            text += '\\';
        text += c;
    }
    text += '"';
    // The NUL counts towards the length: a plain 6-character id gives 12 + 6 + 2 = 20 bytes, one
    // piece, while 7 characters give 21 and a second piece of NULs only.
    text += '\0';
    QList<QByteArray> pieces;
    for (qsizetype at = 0; at < text.size(); at += PieceSize)
        pieces << text.mid(at, PieceSize).leftJustified(PieceSize, '\0');
    return pieces;
}

void endLaunchFeedback(const QByteArray &startupId)
{
    if (startupId.isEmpty())
        return;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return;
    const xcb_atom_t begin = internAtom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = internAtom(connection, "_NET_STARTUP_INFO");
    if (begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE)
        return;

    // Listeners join the pieces by the window they name: one of our own.
    const xcb_window_t sender = xcb_generate_id(connection);
    const uint32_t overrideRedirect = 1;
    // Never mapped, so nothing appears on screen; the window only lends its id to the messages.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, sender, screen->root, -100, -100, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                      &overrideRedirect);
    const QList<QByteArray> pieces = launchEndPieces(startupId);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = sender;
        // The first piece has its own type, which marks where a message starts.
        event.type = i == 0 ? begin : more;
        // Each piece is padded to PieceSize, so the copy never reads past its end.
        std::memcpy(event.data.data8, pieces[i].constData(), PieceSize);
        xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char *>(&event));
    }
    xcb_destroy_window(connection, sender);
    // xcb buffers requests, so without the flush they could stay unsent if the program ends soon.
    xcb_flush(connection);
}
