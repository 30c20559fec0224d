#include <sondrift/AudioDriverInstaller.h>

#include <platform/ExecutableFile.h>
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

#include <algorithm>
#include <exception>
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

Outcome runPrivileged(const std::vector<std::string>& command) {
    try {
        return {platform::PrivilegedRunner::current().run(command), nullptr};
    } catch (...) {
        return {{}, std::current_exception()};
    }
}

bool isCompleteBundle(const fs::path& folder) {
    std::error_code ignored;
    return std::ranges::all_of(MireluneAudioIdentity::installedPaths,
                               [&](std::string_view installed) { return fs::is_regular_file(folder / fs::path(installed).filename(), ignored); });
}

}  // namespace

AudioDriverInstaller& AudioDriverInstaller::shared() {
    static AudioDriverInstaller installer;
    return installer;
}

AudioDriverInstaller::AudioDriverInstaller(fs::path destinationRoot, std::optional<fs::path> bundleFolder)
    : destinationRoot_(std::move(destinationRoot)), bundleFolder_(std::move(bundleFolder)) {}

bool AudioDriverInstaller::isInstalled() const {
    return MireluneAudioIdentity::isDriverInstalled(destinationRoot_) && MireluneAudioIdentity::areDropInsInstalled(destinationRoot_);
}

std::vector<std::string> AudioDriverInstaller::installCommand(const fs::path& bundleFolder) const {
    std::vector<std::string> command = platform::installerCommandLine("mirelune-microphone-installer", destinationRoot_);
    command.push_back(fs::absolute(bundleFolder).string());
    return command;
}

QCoro::Task<AudioDriverInstaller::SessionSource> AudioDriverInstaller::install() const {
    const auto folder = bundleFolder_ ? bundleFolder_ : base::Resources::path("Sondrift", MireluneAudioIdentity::bundledDriverResourceName);
    const std::vector<std::string> command = folder ? installCommand(*folder) : std::vector<std::string>();
    if (!folder || !isCompleteBundle(*folder) || !platform::isExecutableFile(command.front()))
        throw base::Error(std::string(errorDomain), 404, localized("Sondrift.DriverBundleMissingError"));

    // The prompt waits for the user, so the run blocks a pool thread, never this one.
    QFuture<Outcome> running = QtConcurrent::run(&runPrivileged, command);
    const Outcome outcome = co_await running;
    if (outcome.launchFailure) std::rethrow_exception(outcome.launchFailure);
    const platform::PrivilegedRunResult& result = outcome.result;
    if (result.exitStatus == 0) {
        QFuture<SessionSource> adding = QtConcurrent::run(&addSourceToRunningSession, *folder);
        co_return co_await adding;
    }
    throw base::Error(std::string(errorDomain), result.exitStatus,
                      base::formatLocalized(localized("Sondrift.FailedToInstallDriverFormat"), {platform::PrivilegedRunner::failureText(result)}));
}

}  // namespace sondrift
