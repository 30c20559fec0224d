#include <platform/PrivilegedRunner.h>

#include <platform/ExecutableFile.h>

#include "core/InstalledBackend.h"
#include "linux/desktop/PrivilegedCommand.h"

#include <base/Error.h>
#include <base/Localizer.h>
#include <base/Text.h>
#include <base/Utf8.h>

#include <QProcess>

#include <algorithm>
#include <array>
#include <string_view>
#include <QStringList>

namespace platform {
namespace {

std::string localized(std::string_view key) { return base::Localizer::string("Platform", key); }

// pkexec's own errors when it cannot reach polkit: "Error getting authority: Error initializing
// authority: Could not connect: …" without a system bus, a D-Bus ServiceUnknown without polkitd.
bool isPolkitUnreachable(std::string_view standardError) {
    return std::ranges::any_of(std::array<std::string_view, 3>{"Error getting authority", "Could not connect", "ServiceUnknown"},
                               [&](std::string_view sign) { return standardError.find(sign) != std::string_view::npos; });
}

// pkexec takes an argument vector and hands it on unchanged. It exits 126 when the user
// dismisses the prompt and 127 when authorisation fails.
class PkexecPrivilegedRunner final : public PrivilegedRunner {
public:
    PrivilegedRunResult run(const std::vector<std::string>& command) const override {
        std::vector<std::string> pkexec = {"pkexec"};
        pkexec.insert(pkexec.end(), command.begin(), command.end());
        try {
            return detail::runPrivilegedCommand(pkexec);
        } catch (const base::Error& error) {
            // The launch error alone ("execvp: No such file or directory") would not say what to do.
            if (executableOnPath("pkexec")) throw;
            throw base::Error("PrivilegedRunner", error.code(), localized("Platform.PkexecMissing"));
        }
    }
};

}  // namespace

PrivilegedRunResult detail::runPrivilegedCommand(const std::vector<std::string>& command) {
    QStringList arguments;
    for (const std::string& argument : command) arguments << QString::fromStdString(argument);
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(arguments.value(0), arguments.mid(1));
    // The waits need no event loop, so this runs on any thread.
    if (!process.waitForStarted(-1))
        throw base::Error("PrivilegedRunner", static_cast<int>(process.error()), process.errorString().toStdString());
    process.waitForFinished(-1);
    const QByteArray standardError = process.readAllStandardError();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, standardError.toStdString()};
}

std::string PrivilegedRunner::failureText(const PrivilegedRunResult& result) {
    const std::string& text = result.standardError;
    switch (result.exitStatus) {
    case 0: return {};
    case -1: return localized("Platform.PrivilegedCommandStopped");
    case 126: return localized("Platform.PrivilegeRequestDismissed");
    case 127: return localized(isPolkitUnreachable(text) ? "Platform.PolkitServiceMissing" : "Platform.PrivilegesNotGranted");
    }
    const std::string own = base::isValidUtf8(text) ? base::trimmed(text) : std::string();
    if (!own.empty()) return own;
    return base::formatLocalized(localized("Platform.PrivilegedCommandFailedFormat"), {std::to_string(result.exitStatus)});
}

const PrivilegedRunner& PrivilegedRunner::current() {
    return detail::installedBackend<PrivilegedRunner>().current([] { return std::make_shared<PkexecPrivilegedRunner>(); });
}

void PrivilegedRunner::setCurrent(std::shared_ptr<const PrivilegedRunner> runner) { detail::installedBackend<PrivilegedRunner>().install(std::move(runner)); }

}  // namespace platform
