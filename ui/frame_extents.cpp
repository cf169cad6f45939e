/*
 * Asks an X11 window manager for a window's future borders by sending a client message to the root
 * window, then reading a property of the window until the answer appears there.
 * RequestFrameExtents runs the whole exchange and blocks its caller meanwhile; the helpers do the
 * round trips to the X server. It gives nullopt as soon as a precondition fails, or when the polls
 * run out. Built without xcb, it gives nullopt at once.
 */
#include "ui/frame_extents.h"

#include <QGuiApplication>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#if defined(ORVANE_HAVE_XCB) && QT_CONFIG(xcb)
#define ORVANE_ASK_WINDOW_MANAGER 1
#include <xcb/xcb.h>
#endif

namespace orvane {

#ifdef ORVANE_ASK_WINDOW_MANAGER

namespace {

// The window manager answers within a few milliseconds; a silent one must not
// hold up the window for long.
constexpr auto kPollInterval = std::chrono::milliseconds(2);
// 100 polls with 2 ms of sleep after each make about 200 ms before giving up, plus the round
// trips.
constexpr int kPolls = 100;

// xcb allocates its replies with malloc, so they must go back through free, not delete.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// The 0 is only_if_exists: the server creates a missing atom, so XCB_ATOM_NONE comes back just
// when the request fails.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

Reply<xcb_get_property_reply_t> Property(xcb_connection_t* c, xcb_window_t window,
                                         xcb_atom_t property, xcb_atom_t type, uint32_t length) {
  return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, property, type, 0, length), nullptr));
}

// A window manager is running and lists the request among those it supports.
bool AnswersFrameRequests(xcb_connection_t* c, xcb_window_t root, xcb_atom_t request) {
  const xcb_atom_t supported = Atom(c, "_NET_SUPPORTED");
  Reply<xcb_get_property_reply_t> list = Property(c, root, supported, XCB_ATOM_ATOM, 4096);
  // A missing property still gives a reply, with format 0, so a null test alone would not do.
  if (!list || list->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(list.get()));
  const int count = xcb_get_property_value_length(list.get()) / 4;
  for (int i = 0; i < count; ++i) {
    if (atoms[i] == request) return true;
  }
  return false;
}

}  // namespace

std::optional<QMargins> RequestFrameExtents(QWidget& window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  // The offscreen platform offers the interface too, without a connection.
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  // winId() would create a missing native window, so the state is tested first.
  if (!c || !window.testAttribute(Qt::WA_WState_Created)) return std::nullopt;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
  const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
  if (request == XCB_ATOM_NONE || !AnswersFrameRequests(c, root, request)) return std::nullopt;

  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = id;
  message.type = request;
  // The two masks address the event to whoever manages the root's children, which is the window
  // manager.
  xcb_send_event(c, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(c);
  for (int poll = 0; poll < kPolls; ++poll) {
    Reply<xcb_get_property_reply_t> value = Property(c, id, extents, XCB_ATOM_CARDINAL, 4);
    if (value && value->format == 32 && xcb_get_property_value_length(value.get()) == 16) {
      // left, right, top, bottom
      const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(value.get()));
      // QMargins takes left, top, right, bottom, so the middle two change places: 4, 5, 28, 6
      // becomes QMargins(4, 28, 5, 6).
      return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                      static_cast<int>(v[3]));
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return std::nullopt;
}

#else

std::optional<QMargins> RequestFrameExtents(QWidget&) { return std::nullopt; }

#endif

}  // namespace orvane
