#include <platform/PrivilegedRunner.h>

#include <platform/ExecutableFile.h>

#include "core/InstalledBackend.h"
#include "linux/PrivilegedCommand.h"

#include <base/Error.h>

#include <QProcess>
#include <QStringList>

namespace platform {
namespace {

// Without polkit's pkexec there is nothing to ask the user for the rights, and the launch error
// alone ("execvp: No such file or directory") would not say what to do.
constexpr const char* pkexecMissingMessage = "pkexec (polkit) is not installed: install the pkexec package (policykit-1 on older systems).";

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
            if (executableOnPath("pkexec")) throw;
            throw base::Error("PrivilegedRunner", error.code(), pkexecMissingMessage);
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

const PrivilegedRunner& PrivilegedRunner::current() {
    return detail::installedBackend<PrivilegedRunner>().current([] { return std::make_shared<PkexecPrivilegedRunner>(); });
}

void PrivilegedRunner::setCurrent(std::shared_ptr<const PrivilegedRunner> runner) { detail::installedBackend<PrivilegedRunner>().install(std::move(runner)); }

}  // namespace platform
