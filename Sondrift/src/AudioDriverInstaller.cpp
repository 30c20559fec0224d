#include <sondrift/AudioDriverInstaller.h>

#include <platform/PrivilegedRunner.h>

#include <base/Error.h>
#include <base/Localizer.h>
#include <base/Resources.h>
#include <base/Text.h>
#include <base/Utf8.h>

#include "SondriftText.h"
#include "SoundServerSession.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>

#include <exception>
#include <algorithm>
#include <iterator>
#include <vector>

namespace sondrift {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view errorDomain = "Mirelune";

// What the pool thread hands back: the runner's result or the error that kept it from running.
struct Outcome {
    platform::PrivilegedRunResult result;
    std::exception_ptr launchFailure;
};

Outcome runPrivileged(const std::string& command) {
    try {
        return {platform::PrivilegedRunner::current().run(command), nullptr};
    } catch (...) {
        return {{}, std::current_exception()};
    }
}

std::string fileName(std::string_view installedPath) { return fs::path(installedPath).filename().string(); }

// Removing before copying gives the file a new inode, so a program that has the old module
// mapped goes on running it undisturbed.
std::string copySteps(const fs::path& source, const fs::path& target) {
    const std::string to = shellQuoted(target.string());
    return " && rm -f " + to + " && cp " + shellQuoted(source.string()) + " " + to + " && chown root:root " + to +
           " && chmod 0644 " + to;
}

// Every file of the bundle, by the path it is installed to.
std::vector<std::string_view> installedPaths() {
    std::vector<std::string_view> paths(std::begin(MireluneAudioIdentity::driverPaths), std::end(MireluneAudioIdentity::driverPaths));
    paths.insert(paths.end(), std::begin(MireluneAudioIdentity::dropInPaths), std::end(MireluneAudioIdentity::dropInPaths));
    return paths;
}

bool isCompleteBundle(const fs::path& folder) {
    std::error_code ignored;
    return std::ranges::all_of(installedPaths(), [&](std::string_view installed) { return fs::is_regular_file(folder / fileName(installed), ignored); });
}

}  // namespace

std::string shellQuoted(const std::string& path) {
    std::string quoted = "'";
    for (const char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

AudioDriverInstaller& AudioDriverInstaller::shared() {
    static AudioDriverInstaller installer;
    return installer;
}

AudioDriverInstaller::AudioDriverInstaller(fs::path destinationRoot, std::optional<fs::path> bundleFolder)
    : destinationRoot_(std::move(destinationRoot)), bundleFolder_(std::move(bundleFolder)) {}

bool AudioDriverInstaller::isInstalled() const {
    return MireluneAudioIdentity::isDriverInstalled(destinationRoot_) && MireluneAudioIdentity::areDropInsInstalled(destinationRoot_);
}

fs::path AudioDriverInstaller::destination(std::string_view installedPath) const {
    return destinationRoot_ / fs::path(installedPath).relative_path();
}

std::string AudioDriverInstaller::installCommand(const fs::path& bundleFolder) const {
    std::string folders = "mkdir -p";
    std::string copies;
    for (const std::string_view installed : installedPaths()) {
        const fs::path target = destination(installed);
        folders += " " + shellQuoted(target.parent_path().string());
        copies += copySteps(bundleFolder / fileName(installed), target);
    }
    return folders + copies;
}

QCoro::Task<AudioDriverInstaller::SessionSource> AudioDriverInstaller::install() const {
    const auto folder = bundleFolder_ ? bundleFolder_ : base::Resources::path("Sondrift", MireluneAudioIdentity::bundledDriverResourceName);
    if (!folder || !isCompleteBundle(*folder))
        throw base::Error(std::string(errorDomain), 404, localized("Sondrift.DriverBundleMissingError"));

    // The prompt waits for the user, so the run blocks a pool thread, never this one.
    // GCC 12 destroys a temporary of the co_await expression twice, so the future is a local.
    QFuture<Outcome> running = QtConcurrent::run(&runPrivileged, installCommand(*folder));
    const Outcome outcome = co_await running;
    if (outcome.launchFailure) std::rethrow_exception(outcome.launchFailure);
    const platform::PrivilegedRunResult& result = outcome.result;
    if (result.exitStatus == 0) {
        QFuture<SessionSource> adding = QtConcurrent::run(&addSourceToRunningSession, *folder);
        co_return co_await adding;
    }
    std::string message = localized("Sondrift.UnknownError");
    if (base::isValidUtf8(result.standardError)) message = base::trimmed(result.standardError);
    throw base::Error(std::string(errorDomain), result.exitStatus,
                      base::formatLocalized(localized("Sondrift.FailedToInstallDriverFormat"), {message}));
}

}  // namespace sondrift
