#include <platform/HardwareKeyMonitor.h>

#include "linux/x11/X11RawEvents.h"

#include <QSocketNotifier>

#include <libudev.h>
#include <linux/input.h>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

constexpr std::uint32_t xf86FnKeysym = 0x100811D0;
constexpr std::uint32_t spaceKeysym = 0x20;

// Only these two keys are ever passed on; every other key and every repeat is dropped where it
// is read, so nothing typed is kept.
std::optional<HardwareKeyValue> valueOfEvdevKey(std::uint16_t code, std::int32_t value) {
    if (value != 0 && value != 1) return std::nullopt;
    if (code == KEY_FN) return HardwareKeyValue{HardwareKeyMonitor::functionKey, value};
    if (code == KEY_SPACE) return HardwareKeyValue{HardwareKeyMonitor::spaceBar, value};
    return std::nullopt;
}

bool hasKeyBit(const unsigned long* bits, int bit) {
    constexpr int width = 8 * sizeof(unsigned long);
    return (bits[bit / width] >> (bit % width)) & 1;
}

std::vector<std::string> eventNodes() {
    std::vector<std::string> nodes;
    udev* context = udev_new();
    if (!context) return nodes;
    udev_enumerate* enumerate = udev_enumerate_new(context);
    udev_enumerate_add_match_subsystem(enumerate, "input");
    udev_enumerate_add_match_sysname(enumerate, "event*");
    udev_enumerate_scan_devices(enumerate);
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate)) {
        udev_device* device = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
        if (!device) continue;
        if (const char* node = udev_device_get_devnode(device)) nodes.emplace_back(node);
        udev_device_unref(device);
    }
    udev_enumerate_unref(enumerate);
    udev_unref(context);
    return nodes;
}

// A keyboard node with a space bar or an Fn key, opened read-only and never grabbed; -1 otherwise.
int openKeyboard(const std::string& node) {
    const int fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    constexpr int width = 8 * sizeof(unsigned long);
    unsigned long keys[(KEY_MAX + width) / width] = {};
    if (::ioctl(fd, EVIOCGBIT(EV_KEY, sizeof keys), keys) >= 0 && (hasKeyBit(keys, KEY_SPACE) || hasKeyBit(keys, KEY_FN))) return fd;
    ::close(fd);
    return -1;
}

class EvdevNode {
public:
    EvdevNode(int fd, HardwareKeyMonitor::ValueHandler onValue) : fd_(fd), notifier_(new QSocketNotifier(fd, QSocketNotifier::Read)) {
        QObject::connect(notifier_, &QSocketNotifier::activated, [this, onValue = std::move(onValue)] { drain(onValue); });
    }
    // A handler may close the monitor from inside the notifier's signal, so the notifier goes
    // later, and the node with it.
    ~EvdevNode() {
        notifier_->setEnabled(false);
        QObject::disconnect(notifier_, nullptr, nullptr, nullptr);
        QObject::connect(notifier_, &QObject::destroyed, [fd = fd_] { ::close(fd); });
        notifier_->deleteLater();
    }
    EvdevNode(const EvdevNode&) = delete;
    EvdevNode& operator=(const EvdevNode&) = delete;

private:
    // The handler may close the monitor, and with it this node; nothing of it is touched after that.
    void drain(HardwareKeyMonitor::ValueHandler onValue) {
        std::weak_ptr<bool> alive = alive_;
        input_event events[64];
        ssize_t count;
        while ((count = ::read(fd_, events, sizeof events)) > 0) {
            for (ssize_t i = 0; i < count / static_cast<ssize_t>(sizeof(input_event)); ++i) {
                if (events[i].type != EV_KEY) continue;
                auto value = valueOfEvdevKey(events[i].code, events[i].value);
                if (!value) continue;
                onValue(*value);
                if (alive.expired()) return;
            }
        }
        // An unplugged keyboard reads as an error; it is simply no longer watched.
        if (count < 0 && errno != EAGAIN && errno != EINTR) notifier_->setEnabled(false);
    }

    int fd_;
    QSocketNotifier* notifier_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The X key codes whose first keysym is XF86Fn or space.
struct X11Keys {
    std::vector<std::uint32_t> function;
    std::vector<std::uint32_t> space;
};

X11Keys x11Keys(const linux_backend::X11Session& session) {
    X11Keys keys;
    auto* connection = session.connection();
    const auto* setup = xcb_get_setup(connection);
    const auto first = setup->min_keycode;
    const std::uint8_t count = setup->max_keycode - first + 1;
    auto mapping = linux_backend::reply(
        xcb_get_keyboard_mapping_reply(connection, xcb_get_keyboard_mapping(connection, first, count), nullptr));
    if (!mapping) return keys;
    const auto* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKey = mapping->keysyms_per_keycode;
    for (int key = 0; key < count && perKey > 0; ++key) {
        const std::uint32_t symbol = symbols[key * perKey];
        if (symbol == xf86FnKeysym) keys.function.push_back(first + key);
        if (symbol == spaceKeysym) keys.space.push_back(first + key);
    }
    return keys;
}

bool listsKey(const std::vector<std::uint32_t>& keys, std::uint32_t key) {
    for (auto k : keys)
        if (k == key) return true;
    return false;
}

class EvdevHardwareKeyMonitor final : public HardwareKeyMonitor {
public:
    ~EvdevHardwareKeyMonitor() override { close(); }

    // evdev has no HID usages; a keyboard is a node with a space bar or an Fn key.
    bool open(std::vector<HidUsage>, ValueHandler onValue) override {
        close();
        onValue_ = std::move(onValue);
        for (const auto& node : eventNodes()) {
            const int fd = openKeyboard(node);
            if (fd >= 0) nodes_.push_back(std::make_unique<EvdevNode>(fd, onValue_));
        }
        if (!nodes_.empty()) return true;
        return openX11Fallback();
    }

    void close() override {
        nodes_.clear();
        x11_.reset();
        onValue_ = nullptr;
    }

private:
    // Without access to the nodes (a user outside the input group), the X server's raw events
    // of the key mapped to XF86Fn stand in; with no such key there is nothing to watch.
    bool openX11Fallback() {
        x11_ = linux_backend::X11RawEvents::open(false, [this](const auto& event) {
            if (!event.isKey || event.isAutoRepeat) return;
            const std::int64_t value = event.pressed ? 1 : 0;
            auto onValue = onValue_;
            if (listsKey(keys_.function, event.detail))
                onValue({functionKey, value});
            else if (listsKey(keys_.space, event.detail))
                onValue({spaceBar, value});
        });
        if (x11_) keys_ = x11Keys(x11_->session());
        if (keys_.function.empty()) x11_.reset();
        return x11_ != nullptr;
    }

    ValueHandler onValue_;
    std::vector<std::unique_ptr<EvdevNode>> nodes_;
    std::unique_ptr<linux_backend::X11RawEvents> x11_;
    X11Keys keys_;
};

}  // namespace

HardwareKeyMonitorFactory systemHardwareKeyMonitorFactory() {
    return [] { return std::make_unique<EvdevHardwareKeyMonitor>(); };
}

}  // namespace platform
