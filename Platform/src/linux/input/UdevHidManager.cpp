#include <platform/HidManager.h>
#include <platform/HidReportDescriptor.h>

#include <base/FileContents.h>
#include <base/Log.h>

#include <QSocketNotifier>

#include <libudev.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

namespace platform {

namespace {

std::vector<std::uint8_t> readBytes(const std::string& path) {
    return base::readFileIfReadable(path).value_or(base::Bytes());
}

// One hidraw node with the properties of its hid parent, read once when it appears.
class HidrawDevice final : public HidDevice, public std::enable_shared_from_this<HidrawDevice> {
public:
    HidrawDevice(std::string syspath, int fd, std::map<std::string, HidProperty> properties, bool usesReportIDs)
        : syspath_(std::move(syspath)), fd_(fd), properties_(std::move(properties)), usesReportIDs_(usesReportIDs) {}
    ~HidrawDevice() {
        notifier_.reset();
        if (fd_ >= 0) ::close(fd_);
    }

    // A device from the hidraw node `device`, or none when it is no HID device or cannot be read.
    static std::shared_ptr<HidrawDevice> open(udev_device* device) {
        udev_device* parent = udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr);
        const char* node = udev_device_get_devnode(device);
        if (!parent || !node) return nullptr;
        const char* hidID = udev_device_get_property_value(parent, "HID_ID");
        std::optional<HidBusID> id = hidID ? parseHidID(hidID) : std::nullopt;
        if (!id) return nullptr;
        const int readable = ::open(node, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (readable < 0) {
            base::log(std::string("cannot read ") + udev_device_get_sysname(device) + ": " + std::strerror(errno));
            return nullptr;
        }
        struct stat status {};
        fstat(readable, &status);
        const std::vector<std::uint8_t> descriptor = readBytes(std::string(udev_device_get_syspath(parent)) + "/report_descriptor");
        const HidReportDescriptorSummary summary = summarizeHidReportDescriptor(descriptor);
        std::map<std::string, HidProperty> properties = {
            {"RegistryID", static_cast<std::int64_t>(status.st_rdev)},
            {"LocationID", std::int64_t{0}},
            {"VendorID", id->vendor},
            {"ProductID", id->product},
            {"PrimaryUsagePage", summary.primaryUsagePage},
            {"PrimaryUsage", summary.primaryUsage},
            {"MaxInputReportSize", summary.maxInputReportSize},
        };
        if (const char* name = udev_device_get_property_value(parent, "HID_NAME")) properties["Product"] = std::string(name);
        if (id->bus == 0x05) properties["Transport"] = std::string("Bluetooth");
        if (id->bus == 0x03) properties["Transport"] = std::string("USB");
        return std::make_shared<HidrawDevice>(udev_device_get_syspath(device), readable, std::move(properties), summary.usesReportIDs);
    }

    const std::string& syspath() const { return syspath_; }

    HidProperty property(std::string_view key) const override {
        auto found = properties_.find(std::string(key));
        return found == properties_.end() ? HidProperty{} : found->second;
    }

    void setInputReportHandler(std::size_t capacity, InputReportHandler handler) override {
        // A hidraw read returns one report, so nothing longer than the descriptor's largest is asked for.
        const auto declared = std::get<std::int64_t>(property("MaxInputReportSize"));
        buffer_.assign(declared > 0 ? std::min(capacity, static_cast<std::size_t>(declared)) : capacity, 0);
        handler_ = std::move(handler);
        if (notifier_) return;
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readReports(); });
    }

    void clearInputReportHandler() override {
        notifier_.reset();
        handler_ = nullptr;
    }

private:
    void readReports() {
        auto keepAlive = shared_from_this();  // a handler may drop the last other reference
        for (;;) {
            const ssize_t length = ::read(fd_, buffer_.data(), buffer_.size());
            if (length < 0 && errno == EINTR) continue;
            if (length < 0) {
                if (errno != EAGAIN) notifier_.reset();  // the node is gone; the monitor reports the removal
                return;
            }
            std::span<const std::uint8_t> bytes(buffer_.data(), static_cast<std::size_t>(length));
            const std::uint32_t reportID = usesReportIDs_ && !bytes.empty() ? bytes.front() : 0;
            if (handler_) handler_(reportID, bytes);
            if (!handler_ || length == 0) return;
        }
    }

    std::string syspath_;
    int fd_;
    std::map<std::string, HidProperty> properties_;
    bool usesReportIDs_;
    std::vector<std::uint8_t> buffer_;
    InputReportHandler handler_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

// udev enumeration and a monitor on "hidraw", on the main thread.
class UdevHidManager final : public HidManager {
public:
    UdevHidManager() : udev_(udev_new()) {}
    ~UdevHidManager() override {
        close();
        if (udev_) udev_unref(udev_);
    }

    void setDeviceMatching(std::vector<HidMatch> matches) override { matching_ = std::move(matches); }
    void setDeviceMatchedHandler(DeviceHandler handler) override { matched_ = std::move(handler); }
    void setDeviceRemovedHandler(DeviceHandler handler) override { removed_ = std::move(handler); }

    std::int32_t open() override {
        if (!udev_) return ENOMEM;
        monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
        if (!monitor_) return errno ? errno : ENODEV;
        udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr);
        if (int result = udev_monitor_enable_receiving(monitor_); result < 0) {
            udev_monitor_unref(monitor_);
            monitor_ = nullptr;
            return -result;
        }
        notifier_ = std::make_unique<QSocketNotifier>(udev_monitor_get_fd(monitor_), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { receive(); });
        enumerate();
        return 0;
    }

    void close() override {
        notifier_.reset();
        if (monitor_) udev_monitor_unref(monitor_);
        monitor_ = nullptr;
        for (auto& [path, device] : devices_) device->clearInputReportHandler();
        devices_.clear();
    }

    std::optional<std::vector<HidDeviceHandle>> copyDevices() const override {
        if (!monitor_) return std::nullopt;
        std::vector<HidDeviceHandle> present;
        for (const auto& [path, device] : devices_) present.push_back(device);
        return present;
    }

private:
    bool isMatching(const HidDevice& device) const {
        auto number = [&](const char* key) { return std::get<std::int64_t>(device.property(key)); };
        return std::ranges::find(matching_, HidMatch{number("VendorID"), number("ProductID")}) != matching_.end();
    }

    std::shared_ptr<HidrawDevice> add(udev_device* raw) {
        auto device = HidrawDevice::open(raw);
        if (!device || !isMatching(*device)) return nullptr;
        devices_[device->syspath()] = device;
        return device;
    }

    void enumerate() {
        udev_enumerate* enumeration = udev_enumerate_new(udev_);
        udev_enumerate_add_match_subsystem(enumeration, "hidraw");
        udev_enumerate_scan_devices(enumeration);
        udev_list_entry* entry;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration)) {
            if (udev_device* raw = udev_device_new_from_syspath(udev_, udev_list_entry_get_name(entry))) {
                add(raw);
                udev_device_unref(raw);
            }
        }
        udev_enumerate_unref(enumeration);
    }

    void receive() {
        while (udev_device* raw = udev_monitor_receive_device(monitor_)) {
            const std::string action = udev_device_get_action(raw) ? udev_device_get_action(raw) : "";
            const std::string path = udev_device_get_syspath(raw);
            if (action == "add" && !devices_.contains(path)) {
                if (auto device = add(raw); device && matched_) matched_(device);
            } else if (action == "remove") {
                if (auto found = devices_.find(path); found != devices_.end()) {
                    HidDeviceHandle device = found->second;
                    found->second->clearInputReportHandler();
                    devices_.erase(found);
                    if (removed_) removed_(device);
                }
            }
            udev_device_unref(raw);
            if (!monitor_) return;
        }
    }

    udev* udev_;
    udev_monitor* monitor_ = nullptr;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::vector<HidMatch> matching_;
    DeviceHandler matched_, removed_;
    std::map<std::string, std::shared_ptr<HidrawDevice>> devices_;
};

}  // namespace

HidManagerFactory systemHidManagerFactory() {
    return []() -> std::unique_ptr<HidManager> { return std::make_unique<UdevHidManager>(); };
}

}  // namespace platform
