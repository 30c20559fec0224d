#include <pellucor/PacketLoggerCaptureService.h>

#include <platform/ExecutableFile.h>
#include <platform/PrivilegedRunner.h>

#include <base/Error.h>
#include <base/FileContents.h>
#include <base/Text.h>
#include <base/Utf8.h>

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace pellucor {

namespace {

constexpr const char* errorDomain = "Mirelune";
constexpr std::uint8_t payloadMagic[] = {'M', 'R', 'P', 'L'};
constexpr std::size_t payloadHeaderSize = 8;

[[noreturn]] void fail(int code, const std::string& message) { throw base::Error(errorDomain, code, message); }

bool isExecutableFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

std::string readText(const fs::path& path) {
    return base::readTextFileIfReadable(path).value_or("");
}

// Writes to a sibling and renames it over the target, so readers see the old or the new file.
void writeAtomically(const fs::path& path, std::string_view bytes) {
    const fs::path temporary = path.string() + ".partial";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file.flush()) fail(EIO, "Could not write " + temporary.string());
    }
    fs::rename(temporary, path);
}

[[noreturn]] void failToInstallHelper(int code, const std::string& reason) { fail(code, "Failed to install privileged helper: " + reason); }

std::string sha256Of(const fs::path& file) {
    QFile input(QString::fromStdString(file.string()));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!input.open(QIODevice::ReadOnly) || !hash.addData(&input)) failToInstallHelper(1, file.string() + ": cannot be read");
    return hash.result().toHex().toStdString();
}

// The runtime's plain files, by their path inside it, with the SHA-256 of what they hold now:
// the root copy takes exactly these bytes. A link or a special file in it is refused, so the
// copy never holds one.
std::vector<std::string> runtimeFileArguments(const fs::path& runtime) {
    std::vector<std::string> arguments;
    try {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(runtime)) {
            if (entry.is_symlink() || (!entry.is_directory() && !entry.is_regular_file()))
                failToInstallHelper(1, entry.path().string() + ": is a symbolic link or a special file, not a plain file of the runtime");
            if (entry.is_directory()) continue;
            arguments.push_back(entry.path().lexically_relative(runtime).string());
            arguments.push_back(sha256Of(entry.path()));
        }
    } catch (const fs::filesystem_error& error) {
        failToInstallHelper(1, error.what());
    }
    return arguments;
}

std::string errorText(const QByteArray& bytes, const char* fallback) {
    std::string text = bytes.toStdString();
    return base::isValidUtf8(text) ? base::trimmed(text) : fallback;
}

}  // namespace

std::optional<fs::path> PacketLoggerCaptureService::findPacketLoggerPath(const PacketLoggerSystem& system) {
    std::vector<fs::path> candidates = {system.installedPacketLoggerPath()};
    if (auto found = system.environment.find("PACKETLOGGER_PATH"); found != system.environment.end() && !found->second.empty())
        candidates.emplace_back(found->second);
    if (system.bundledPacketLogger) candidates.push_back(*system.bundledPacketLogger);
    for (const fs::path& candidate : candidates)
        if (isExecutableFile(candidate)) return candidate;
    return std::nullopt;
}

bool PacketLoggerCaptureService::isRuntimeInstalled(const PacketLoggerSystem& system) {
    std::error_code error;
    const fs::path versionFile = system.runtimeRoot / ".install-version";
    if (!isExecutableFile(system.installedPacketLoggerPath()) || !fs::is_regular_file(versionFile, error)) return false;
    std::string version = readText(versionFile);
    return base::isValidUtf8(version) && base::trimmed(version) == runtimeInstallVersion;
}

bool PacketLoggerCaptureService::isPrivilegedHelperInstalled(const PacketLoggerSystem& system) {
    struct stat status {};
    if (stat(system.helperInstallPath().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    // Others must not run it: a set-user-id capture tool is for the installing user's group only.
    return status.st_uid == 0 && (status.st_mode & S_ISUID) && !(status.st_mode & S_IXOTH);
}

bool PacketLoggerCaptureService::isFullyInstalled(const PacketLoggerSystem& system) {
    return isRuntimeInstalled(system) && isPrivilegedHelperInstalled(system);
}

std::vector<std::uint8_t> PacketLoggerCaptureService::decodePayload(std::span<const std::uint8_t> payload) {
    if (payload.size() < payloadHeaderSize + 1 || !std::equal(std::begin(payloadMagic), std::end(payloadMagic), payload.begin()))
        fail(400, "PacketLoggerRuntime.payload has an invalid header.");
    if (payload[4] != 1) fail(400, "Unsupported PacketLogger payload version " + std::to_string(payload[4]) + ".");
    const std::size_t keyLength = payload[6] + 256u * payload[7];
    if (keyLength == 0 || payload.size() < keyLength + payloadHeaderSize) fail(400, "PacketLoggerRuntime.payload key length is invalid.");
    std::span<const std::uint8_t> key = payload.subspan(payloadHeaderSize, keyLength);
    std::span<const std::uint8_t> body = payload.subspan(payloadHeaderSize + keyLength);
    std::vector<std::uint8_t> decoded(body.size());
    for (std::size_t i = 0; i < body.size(); ++i) decoded[i] = body[i] ^ key[i % keyLength];
    if (decoded.size() < 2 || decoded[0] != 'P' || decoded[1] != 'K') fail(400, "PacketLoggerRuntime.payload did not decode to a zip archive.");
    return decoded;
}

void PacketLoggerCaptureService::installRuntime(const PacketLoggerSystem& system) {
    std::error_code error;
    if (!system.runtimePayload || !fs::is_regular_file(*system.runtimePayload, error))
        fail(404, "PacketLoggerRuntime.payload not found in the application bundle.");
    const std::string payload = readText(*system.runtimePayload);
    const std::vector<std::uint8_t> archive = decodePayload(std::span(reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()));

    const fs::path& root = system.runtimeRoot;
    fs::create_directories(root);
    const fs::path archivePath = root / "runtime.zip";
    writeAtomically(archivePath, std::string_view(reinterpret_cast<const char*>(archive.data()), archive.size()));
    fs::remove_all(root / "Resources");
    fs::remove_all(root / "Frameworks");

    QProcess unzip;
    unzip.start(QString::fromStdString(system.unzipPath),
                {"-o", "-q", QString::fromStdString(archivePath.string()), "-d", QString::fromStdString(root.string())});
    if (!unzip.waitForStarted()) fail(1, unzip.errorString().toStdString());
    unzip.waitForFinished(-1);
    fs::remove(archivePath, error);
    const int status = unzip.exitStatus() == QProcess::NormalExit ? unzip.exitCode() : -1;
    if (status != 0)
        fail(status, "Failed to extract PacketLogger runtime: " + errorText(unzip.readAllStandardError(), "unknown error"));

    const fs::path tool = system.installedPacketLoggerPath();
    if (fs::is_regular_file(tool, error) && !isExecutableFile(tool))
        fs::permissions(tool, fs::perms(0755), fs::perm_options::replace);
    if (!isExecutableFile(tool)) fail(500, "PacketLogger extract succeeded but " + tool.string() + " is not executable.");
    writeAtomically(root / ".install-version", runtimeInstallVersion);
}

void PacketLoggerCaptureService::installRuntimeIfNeeded(const PacketLoggerSystem& system) {
    if (!isRuntimeInstalled(system)) installRuntime(system);
}

std::vector<std::string> PacketLoggerCaptureService::helperInstallCommand(const PacketLoggerSystem& system, const fs::path& helperSource) {
    std::vector<std::string> command = platform::installerCommandLine("mirelune-helper-installer", system.fileSystemRoot);
    command.push_back(fs::absolute(helperSource).string());
    command.push_back(fs::absolute(system.runtimeRoot).string());
    for (std::string& argument : runtimeFileArguments(system.runtimeRoot)) command.push_back(std::move(argument));
    return command;
}

void PacketLoggerCaptureService::installPrivilegedHelper(const PacketLoggerSystem& system) {
    installRuntimeIfNeeded(system);
    std::error_code error;
    if (!system.helperSource || !fs::is_regular_file(*system.helperSource, error))
        fail(404, "siri-remote-helper binary not found in application bundle.");
    const std::vector<std::string> command = helperInstallCommand(system, *system.helperSource);
    if (!platform::isExecutableFile(command.front())) failToInstallHelper(404, command.front() + " is missing from this installation.");
    platform::PrivilegedRunResult result = platform::PrivilegedRunner::current().run(command);
    if (result.exitStatus != 0) failToInstallHelper(result.exitStatus, platform::PrivilegedRunner::failureText(result));
}

}  // namespace pellucor
