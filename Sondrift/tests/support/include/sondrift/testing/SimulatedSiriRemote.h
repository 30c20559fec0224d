#pragma once

#include <sondrift/testing/RemoteReportStream.h>

#include <QString>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace platform::testing {
class PrivateBluez;
}

namespace sondrift::testing {

// A Siri Remote as BlueZ shows it to any program on the (private) system bus: an adapter, the
// remote as a device named "Siri Remote" that scans find, with its battery service and its
// vendor voice service, whose notifying characteristic carries the reports. A program connects
// it as it would the real one; the remote then plays report streams as GATT notifications, in
// real time. BlueZ resolves the services once the program's Connect arrives.
class SimulatedSiriRemote {
public:
    static constexpr const char* address = "AA:BB:CC:DD:EE:FF";

    explicit SimulatedSiriRemote(platform::testing::PrivateBluez& bluez);

    // Waits until a program has connected the remote and subscribed to its reports, resolving
    // the services when its Connect comes; after a dropped link, until it has done so again.
    bool waitUntilSubscribed(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Sends the reports at their times from now; with `count`, only the first `count` of them.
    void play(const std::vector<RemoteReport>& reports, std::size_t count = static_cast<std::size_t>(-1));
    void notify(const Payload& bytes);
    // The link drops, as when the remote goes out of range.
    void dropLink();

    const QString& devicePath() const { return device_; }
    const QString& reportCharacteristicPath() const { return reports_; }

private:
    platform::testing::PrivateBluez& bluez_;
    QString device_;
    QString reports_;
    std::size_t resolvedConnections_ = 0;
    std::size_t droppedLinks_ = 0;
};

}  // namespace sondrift::testing
