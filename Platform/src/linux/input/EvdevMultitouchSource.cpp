#include <platform/MultitouchSource.h>

#include "linux/input/EvdevTouchFrames.h"

#include <QThread>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::int32_t remoteSurfaceSize = 2775;

bool hasBit(const unsigned long* bits, int bit) {
    constexpr int width = 8 * sizeof(unsigned long);
    return (bits[bit / width] >> (bit % width)) & 1;
}

struct Description {
    std::string path;
    input_id id{};
    input_absinfo x{};
    input_absinfo y{};
    int slot = 0;
};

// The node's multitouch description; none for a node without slots and positions.
std::optional<Description> describe(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    constexpr int width = 8 * sizeof(unsigned long);
    unsigned long events[(EV_MAX + width) / width] = {};
    unsigned long axes[(ABS_MAX + width) / width] = {};
    Description description{path};
    input_absinfo slot{};
    const bool readable = ::ioctl(fd, EVIOCGBIT(0, sizeof events), events) >= 0 && hasBit(events, EV_ABS) &&
                          ::ioctl(fd, EVIOCGBIT(EV_ABS, sizeof axes), axes) >= 0 && hasBit(axes, ABS_MT_SLOT) &&
                          hasBit(axes, ABS_MT_POSITION_X) && hasBit(axes, ABS_MT_POSITION_Y) &&
                          ::ioctl(fd, EVIOCGID, &description.id) >= 0 &&
                          ::ioctl(fd, EVIOCGABS(ABS_MT_POSITION_X), &description.x) >= 0 &&
                          ::ioctl(fd, EVIOCGABS(ABS_MT_POSITION_Y), &description.y) >= 0 &&
                          ::ioctl(fd, EVIOCGABS(ABS_MT_SLOT), &slot) >= 0;
    ::close(fd);
    if (!readable) return std::nullopt;
    description.slot = slot.value;
    return description;
}

// One started node: grabbed, read on its own thread until stopped.
class Reader {
public:
    Reader(int fd, const Description& description, MultitouchSource::FrameCallback& callback, std::mutex& callbackMutex)
        : fd_(fd), wake_(::eventfd(0, EFD_CLOEXEC)), frames_(description.x, description.y, description.slot),
          callback_(callback), callbackMutex_(callbackMutex) {
        thread_.reset(QThread::create([this] { run(); }));
        thread_->setObjectName("com.mirelune.multitouch.evdev");
        thread_->start();
    }

    // Releases the grab and closes the node once the thread has ended.
    ~Reader() {
        const std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(wake_, &one, sizeof one);
        thread_->wait();
        ::ioctl(fd_, EVIOCGRAB, 0);
        ::close(fd_);
        ::close(wake_);
    }

private:
    void run() {
        pollfd watched[] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
        input_event events[64];
        while (::poll(watched, 2, -1) >= 0 || errno == EINTR) {
            if (watched[1].revents) return;
            if (watched[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return;
            const ssize_t count = ::read(fd_, events, sizeof events);
            if (count < 0 && errno != EAGAIN && errno != EINTR) return;
            for (ssize_t i = 0; i < count / static_cast<ssize_t>(sizeof(input_event)); ++i) {
                auto frame = frames_.feed(events[i]);
                if (!frame) continue;
                std::lock_guard lock(callbackMutex_);
                if (callback_) callback_(*frame);
            }
        }
    }

    int fd_;
    int wake_;
    linux_backend::EvdevTouchFrames frames_;
    MultitouchSource::FrameCallback& callback_;
    std::mutex& callbackMutex_;
    std::unique_ptr<QThread> thread_;
};

class EvdevMultitouchSource final : public MultitouchSource {
public:
    EvdevMultitouchSource(std::int64_t vendorID, std::vector<std::int64_t> productIDs)
        : vendorID_(vendorID), productIDs_(std::move(productIDs)) {}

    ~EvdevMultitouchSource() override {
        for (auto& [device, entry] : devices_) entry.reader.reset();
    }

    bool isLoaded() const override { return true; }

    std::optional<std::vector<MultitouchDevice>> deviceList() override {
        std::error_code error;
        std::vector<std::string> paths;
        for (const auto& entry : std::filesystem::directory_iterator("/dev/input", error)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("event")) paths.push_back(entry.path().string());
        }
        if (error) return std::nullopt;
        std::sort(paths.begin(), paths.end());
        std::vector<MultitouchDevice> list;
        for (const std::string& path : paths) {
            auto description = describe(path);
            if (!description) continue;
            list.push_back(deviceFor(*description));
        }
        return list;
    }

    std::optional<MultitouchDimensions> sensorDimensions(MultitouchDevice) override { return std::nullopt; }

    MultitouchDimensions surfaceDimensions(MultitouchDevice device) override {
        const Description& description = devices_.at(device).description;
        if (description.id.vendor == vendorID_ &&
            std::find(productIDs_.begin(), productIDs_.end(), description.id.product) != productIDs_.end())
            return {remoteSurfaceSize, remoteSurfaceSize};
        return {description.x.maximum - description.x.minimum, description.y.maximum - description.y.minimum};
    }

    // Built in: on neither Bluetooth nor USB (I2C, PS/2, the host).
    std::optional<bool> isBuiltIn(MultitouchDevice device) override {
        const auto bus = devices_.at(device).description.id.bustype;
        return bus != BUS_BLUETOOTH && bus != BUS_USB;
    }

    void registerFrameCallback(MultitouchDevice device, FrameCallback callback) override {
        Entry& entry = devices_.at(device);
        std::lock_guard lock(entry.callbackMutex);
        entry.callback = std::move(callback);
    }

    void unregisterFrameCallback(MultitouchDevice device) override {
        Entry& entry = devices_.at(device);
        entry.reader.reset();
        std::lock_guard lock(entry.callbackMutex);
        entry.callback = nullptr;
    }

    std::int32_t start(MultitouchDevice device) override {
        Entry& entry = devices_.at(device);
        if (entry.reader) return 0;
        const int fd = ::open(entry.description.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return -errno;
        // The desktop's own input driver must not move the pointer a second time.
        if (::ioctl(fd, EVIOCGRAB, 1) < 0) {
            const int status = -errno;
            ::close(fd);
            return status;
        }
        entry.reader = std::make_unique<Reader>(fd, entry.description, entry.callback, entry.callbackMutex);
        return 0;
    }

    void stop(MultitouchDevice device) override { devices_.at(device).reader.reset(); }

private:
    struct Entry {
        Description description;
        FrameCallback callback;
        std::mutex callbackMutex;
        std::unique_ptr<Reader> reader;
    };

    MultitouchDevice deviceFor(const Description& description) {
        for (auto& [device, entry] : devices_) {
            if (entry.description.path != description.path) continue;
            if (!entry.reader) entry.description = description;
            return device;
        }
        const MultitouchDevice device = devices_.size() + 1;
        devices_[device].description = description;
        return device;
    }

    const std::int64_t vendorID_;
    const std::vector<std::int64_t> productIDs_;
    std::map<MultitouchDevice, Entry> devices_;
};

}  // namespace

std::shared_ptr<MultitouchSource> makeEvdevMultitouchSource(std::int64_t remoteVendorID,
                                                             std::vector<std::int64_t> remoteProductIDs) {
    return std::make_shared<EvdevMultitouchSource>(remoteVendorID, std::move(remoteProductIDs));
}

}  // namespace platform
