#include <platform/Displays.h>

#include "linux/x11/X11Connection.h"

#include <QSocketNotifier>

#include <xcb/randr.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace platform {

namespace {

using linux_backend::reply;
using linux_backend::X11Session;

std::optional<Rect> intersection(const Rect& a, const Rect& b) {
    const double x = std::max(a.minX(), b.minX()), y = std::max(a.minY(), b.minY());
    const double right = std::min(a.maxX(), b.maxX()), bottom = std::min(a.maxY(), b.maxY());
    if (right <= x || bottom <= y) return std::nullopt;
    return Rect{{x, y}, {right - x, bottom - y}};
}

std::optional<std::uint32_t> cardinal(const X11Session& session, std::string_view name) {
    auto value = reply(xcb_get_property_reply(
        session.connection(), xcb_get_property(session.connection(), 0, session.root(), session.atom(name), XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    if (!value || xcb_get_property_value_length(value.get()) < 4) return std::nullopt;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(value.get()));
}

// The current desktop's _NET_WORKAREA in root coordinates, when the window manager sets one.
std::optional<Rect> workArea(const X11Session& session) {
    const std::uint32_t desktop = cardinal(session, "_NET_CURRENT_DESKTOP").value_or(0);
    auto value = reply(xcb_get_property_reply(session.connection(),
                                              xcb_get_property(session.connection(), 0, session.root(), session.atom("_NET_WORKAREA"),
                                                               XCB_ATOM_CARDINAL, desktop * 4, 4),
                                              nullptr));
    if (!value || xcb_get_property_value_length(value.get()) < 16) return std::nullopt;
    const auto* area = static_cast<const std::uint32_t*>(xcb_get_property_value(value.get()));
    return Rect{{double(area[0]), double(area[1])}, {double(area[2]), double(area[3])}};
}

// RandR's notices, the root's reconfigurations and its property changes, on the main thread.
// Adding or removing a RandR monitor sends no RandR notice: the server announces it only as a
// ConfigureNotify of the root window (a window manager may follow with a new _NET_WORKAREA).
class DisplayChangeWatch {
public:
    using Handler = std::function<void()>;

    static std::unique_ptr<DisplayChangeWatch> open(Handler handler) {
        linux_backend::X11Connection connection;
        auto session = connection.session();
        if (!session) return nullptr;
        xcb_connection_t* xcb = session->connection();
        if (!reply(xcb_randr_query_version_reply(xcb, xcb_randr_query_version(xcb, 1, 5), nullptr))) return nullptr;
        xcb_randr_select_input(xcb, session->root(),
                               XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE |
                                   XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE | XCB_RANDR_NOTIFY_MASK_RESOURCE_CHANGE);
        const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(xcb, session->root(), XCB_CW_EVENT_MASK, &events);
        xcb_flush(xcb);
        return std::unique_ptr<DisplayChangeWatch>(new DisplayChangeWatch(std::move(session), std::move(handler)));
    }

    ~DisplayChangeWatch() {
        notifier_->setEnabled(false);
        QObject::disconnect(notifier_, nullptr, nullptr, nullptr);
        QObject::connect(notifier_, &QObject::destroyed, [session = session_] {});
        notifier_->deleteLater();
    }

private:
    DisplayChangeWatch(std::shared_ptr<X11Session> session, Handler handler)
        : session_(std::move(session)), handler_(std::move(handler)),
          notifier_(new QSocketNotifier(xcb_get_file_descriptor(session_->connection()), QSocketNotifier::Read)),
          randrBase_(xcb_get_extension_data(session_->connection(), &xcb_randr_id)->first_event),
          workArea_(session_->atom("_NET_WORKAREA")) {
        QObject::connect(notifier_, &QSocketNotifier::activated, [this] { drain(); });
    }

    void drain() {
        xcb_connection_t* xcb = session_->connection();
        bool changed = false;
        while (auto* event = xcb_poll_for_event(xcb)) {
            const std::uint8_t type = event->response_type & 0x7F;
            if (type == randrBase_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY || type == randrBase_ + XCB_RANDR_NOTIFY) changed = true;
            if (type == XCB_CONFIGURE_NOTIFY && reinterpret_cast<xcb_configure_notify_event_t*>(event)->window == session_->root())
                changed = true;
            if (type == XCB_PROPERTY_NOTIFY && reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == workArea_) changed = true;
            std::free(event);
        }
        if (xcb_connection_has_error(xcb)) notifier_->setEnabled(false);
        if (changed) handler_();
    }

    std::shared_ptr<X11Session> session_;
    Handler handler_;
    QSocketNotifier* notifier_;
    std::uint8_t randrBase_;
    xcb_atom_t workArea_;
};

class X11Displays final : public Displays {
public:
    std::vector<Rect> frames() override { return read(false); }
    std::vector<Rect> visibleFrames() override { return read(true); }

    std::vector<Monitor> monitors() override {
        auto session = connection_.session();
        if (!session) return {};
        auto named = session->namedMonitors();
        if (!named) return {};
        const Point primary = named->front().frame.origin;
        const auto area = workArea(*session);
        std::vector<Monitor> found;
        std::lock_guard lock(mutex_);
        std::map<std::string, std::uint64_t> stillHere;
        for (const auto& monitor : *named) {
            const auto known = ids_.find(monitor.name);
            const std::uint64_t id = known != ids_.end() ? known->second : ++lastID_;
            stillHere[monitor.name] = id;
            Rect frame = monitor.frame, visible = area ? intersection(frame, *area).value_or(frame) : frame;
            frame.origin = {frame.origin.x - primary.x, frame.origin.y - primary.y};
            visible.origin = {visible.origin.x - primary.x, visible.origin.y - primary.y};
            found.push_back({id, monitor.name, frame, visible});
        }
        ids_ = std::move(stillHere);
        return found;
    }

    void addChangeObserver(std::function<void()> observer) override {
        observers_.push_back(std::move(observer));
        if (watch_) return;
        // The ids are brought up to date before anyone hears of the change.
        watch_ = DisplayChangeWatch::open([this] {
            monitors();
            for (const auto& observer : observers_) observer();
        });
    }

private:
    std::vector<Rect> read(bool visible) {
        std::vector<Rect> frames;
        for (const Monitor& monitor : monitors()) frames.push_back(visible ? monitor.visibleFrame : monitor.frame);
        return frames;
    }

    linux_backend::X11Connection connection_;
    std::mutex mutex_;
    std::map<std::string, std::uint64_t> ids_;
    std::uint64_t lastID_ = 0;
    std::vector<std::function<void()>> observers_;
    std::unique_ptr<DisplayChangeWatch> watch_;
};

}  // namespace

std::shared_ptr<Displays> makeX11Displays() { return std::make_shared<X11Displays>(); }

}  // namespace platform
