#include <sondrift/testing/SimulatedSiriRemote.h>

#include <pellucor/SiriRemoteBluetoothUUIDs.h>

#include <platform/testing/PrivateBluez.h>
#include <platform/testing/PrivateXServer.h>

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <thread>

namespace sondrift::testing {
namespace {

namespace UUIDs = pellucor::SiriRemoteBluetoothUUIDs;

// BlueZ names attributes by their 128-bit UUIDs in lower case.
QString fullUUID(std::string_view uuid) {
    const QString text = QString::fromUtf8(uuid.data(), static_cast<qsizetype>(uuid.size())).toLower();
    return text.size() == 4 ? "0000" + text + "-0000-1000-8000-00805f9b34fb" : text;
}

QByteArray byteArray(const Payload& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

}  // namespace

SimulatedSiriRemote::SimulatedSiriRemote(platform::testing::PrivateBluez& bluez) : bluez_(bluez) {
    bluez_.mock("AddAdapter", {"hci0", "mirelune-simulated"});
    device_ = bluez_.mockPath("AddDevice", {"hci0", address, "Siri Remote"});
    const QString battery = bluez_.mockPath("AddGattService", {device_, fullUUID(UUIDs::batteryService)});
    bluez_.mock("AddGattCharacteristic", {battery, fullUUID(UUIDs::batteryLevel), QStringList{"read", "notify"}, QByteArray("\x64")});
    const QString voice = bluez_.mockPath("AddGattService", {device_, fullUUID(UUIDs::customVoiceService)});
    reports_ = bluez_.mockPath("AddGattCharacteristic", {voice, fullUUID(UUIDs::customVoiceNotify), QStringList{"read", "notify"}, QByteArray()});
    bluez_.mock("AddGattDescriptor", {reports_, "00002902-0000-1000-8000-00805f9b34fb"});
}

bool SimulatedSiriRemote::waitUntilSubscribed(std::chrono::milliseconds timeout) {
    return platform::testing::eventually(
        [&] {
            const auto connects = static_cast<std::size_t>(std::ranges::count(bluez_.calls(device_), "Connect"));
            if (connects > resolvedConnections_) {
                bluez_.setProperty(device_, "org.bluez.Device1", "ServicesResolved", true);
                resolvedConnections_ = connects;
            }
            const auto subscriptions = static_cast<std::size_t>(std::ranges::count(bluez_.calls(reports_), "StartNotify"));
            return resolvedConnections_ > droppedLinks_ && subscriptions >= resolvedConnections_;
        },
        timeout);
}

void SimulatedSiriRemote::play(const std::vector<RemoteReport>& reports, std::size_t count) {
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < std::min(count, reports.size()); ++i) {
        std::this_thread::sleep_until(start + reports[i].at);
        notify(reports[i].bytes);
    }
}

void SimulatedSiriRemote::notify(const Payload& bytes) {
    bluez_.setProperty(reports_, "org.bluez.GattCharacteristic1", "Value", byteArray(bytes));
}

// BlueZ ends the link's subscriptions with it.
void SimulatedSiriRemote::dropLink() {
    bluez_.mock("DisconnectDevice", {"hci0", address});
    bluez_.setProperty(reports_, "org.bluez.GattCharacteristic1", "Notifying", false);
    ++droppedLinks_;
}

}  // namespace sondrift::testing
