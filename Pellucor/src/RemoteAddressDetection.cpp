#include <pellucor/PacketLoggerCaptureService.h>

#include <base/Text.h>

#include <QProcess>

#include <sstream>

namespace pellucor {

namespace {

constexpr std::string_view remoteProductMarker = "p0315";

bool isAddress(std::string_view text) {
    if (text.size() != 17) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool separator = i % 3 == 2;
        if (separator != (text[i] == ':')) return false;
        if (!separator && !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

// The address of a "Device XX:XX:XX:XX:XX:XX ..." line.
std::optional<std::string> deviceAddress(std::string_view line) {
    if (!line.starts_with("Device ")) return std::nullopt;
    std::string_view address = line.substr(7, 17);
    return isAddress(address) ? std::optional<std::string>(address) : std::nullopt;
}

// bluetoothctl's output, or none when it cannot start or outlives the time limit.
std::optional<std::string> runBluetoothctl(const PacketLoggerSystem& system, const QStringList& arguments) {
    QProcess process;
    process.setProgram(QString::fromStdString(system.bluetoothctlPath));
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    const int limit = static_cast<int>(system.bluetoothctlTimeLimit.count() * 1000);
    if (!process.waitForStarted(limit)) return std::nullopt;
    if (!process.waitForFinished(limit)) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    return process.readAllStandardOutput().toStdString();
}

}  // namespace

std::optional<std::string> PacketLoggerCaptureService::detectConnectedSiriRemoteAddress(std::string_view infoText) {
    std::optional<std::string> address;
    bool isRemote = false;
    std::istringstream lines{std::string(infoText)};
    for (std::string line; std::getline(lines, line);) {
        const std::string trimmedLine = base::trimmedBlanks(line);
        if (auto opened = deviceAddress(trimmedLine)) {
            if (address && isRemote) return address;
            address = opened;
            isRemote = false;
        } else if (trimmedLine.starts_with("Modalias:") && base::lowercased(trimmedLine).find(remoteProductMarker) != std::string::npos) {
            isRemote = true;
        }
    }
    return address && isRemote ? address : std::nullopt;
}

std::optional<std::string> PacketLoggerCaptureService::detectConnectedSiriRemoteAddress(const PacketLoggerSystem& system) {
    std::optional<std::string> devices = runBluetoothctl(system, {"devices", "Connected"});
    if (!devices) return std::nullopt;
    std::string infoText;
    std::istringstream lines(*devices);
    for (std::string line; std::getline(lines, line);) {
        std::optional<std::string> address = deviceAddress(base::trimmedBlanks(line));
        if (!address) continue;
        std::optional<std::string> info = runBluetoothctl(system, {"info", QString::fromStdString(*address)});
        if (!info) return std::nullopt;
        infoText += *info + "\n";
    }
    return detectConnectedSiriRemoteAddress(infoText);
}

}  // namespace pellucor
