#include "linux/x11/X11MediaKeyGrabTap.h"

#include "linux/input/MediaKeys.h"
#include "linux/x11/X11Connection.h"

#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>

namespace platform::linux_backend {

namespace {

// The keys the tap judges: the volume keys and mute.
constexpr std::int32_t grabbedKeyTypes[] = {0, 1, 7};
// Caps Lock, Num Lock (Mod2) and Scroll Lock (Mod5 on common layouts) must not let a key slip by.
constexpr std::uint16_t lockModifiers[] = {XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_5};

class X11MediaKeyGrabTap final : public EventTap {
public:
    X11MediaKeyGrabTap(xcb_connection_t* connection, Callback callback) : connection_(connection), callback_(std::move(callback)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        session_ = std::make_unique<X11Session>(connection_, root_);
        notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { drain(); });
    }
    ~X11MediaKeyGrabTap() override {
        setIntercepting(false);
        // A callback may end the tap from inside the notifier's signal.
        notifier_->setEnabled(false);
        notifier_.release()->deleteLater();
    }

    void enable(bool enabled) override { enabled_ = enabled; }
    bool isEnabled() const override { return enabled_; }

    void setIntercepting(bool intercepting) override {
        if (intercepting == !grabs_.empty()) return;
        if (intercepting) grab();
        else ungrab();
        xcb_flush(connection_);
    }

private:
    struct Grab {
        xcb_keycode_t key;
        std::int32_t keyType;
    };

    void grab() {
        for (std::int32_t keyType : grabbedKeyTypes) {
            for (xcb_keycode_t key : session_->keycodes(mediaKey(keyType)->keysym)) {
                bool held = true;
                for (unsigned combination = 0; combination < 1u << std::size(lockModifiers); ++combination) {
                    std::uint16_t modifiers = 0;
                    for (std::size_t bit = 0; bit < std::size(lockModifiers); ++bit)
                        if (combination & (1u << bit)) modifiers |= lockModifiers[bit];
                    auto error = reply(xcb_request_check(connection_, xcb_grab_key_checked(connection_, 0, root_, modifiers, key,
                                                                                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_SYNC)));
                    if (error) held = false;  // another client holds it: the key stays with that client
                }
                if (held) grabs_.push_back({key, keyType});
                else xcb_ungrab_key(connection_, key, root_, XCB_MOD_MASK_ANY);
            }
        }
    }

    void ungrab() {
        for (const Grab& grab : grabs_) xcb_ungrab_key(connection_, grab.key, root_, XCB_MOD_MASK_ANY);
        grabs_.clear();
    }

    void drain() {
        while (auto* event = xcb_poll_for_event(connection_)) {
            const std::uint8_t type = event->response_type & 0x7F;
            if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) judge(*reinterpret_cast<xcb_key_press_event_t*>(event), type == XCB_KEY_PRESS);
            std::free(event);
        }
    }

    // The press or release becomes the media key's system-defined event; passing replays it to
    // the focused client, dropping consumes it. Either way the keyboard goes on at once.
    void judge(const xcb_key_press_event_t& key, bool pressed) {
        Verdict verdict = Verdict::pass;
        for (const Grab& grab : grabs_) {
            if (grab.key != key.detail) continue;
            const std::uint8_t state = pressed ? keyDownState : keyUpState;
            const TapEvent event{.type = TapEvent::systemDefined,
                                 .subtype = auxiliaryControlButtons,
                                 .data1 = std::int64_t(std::int32_t(std::uint32_t(grab.keyType) << 16 | std::uint32_t(state) << 8)),
                                 .data2 = -1};
            if (enabled_) {
                auto callback = callback_;
                verdict = callback(event);
            }
            break;
        }
        xcb_allow_events(connection_, verdict == Verdict::pass ? XCB_ALLOW_REPLAY_KEYBOARD : XCB_ALLOW_ASYNC_KEYBOARD, key.time);
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    std::unique_ptr<X11Session> session_;  // owns the connection
    Callback callback_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::vector<Grab> grabs_;
    bool enabled_ = false;
};

}  // namespace

std::unique_ptr<EventTap> makeX11MediaKeyGrabTap(EventTap::Callback callback) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::make_unique<X11MediaKeyGrabTap>(connection, std::move(callback));
}

}  // namespace platform::linux_backend
