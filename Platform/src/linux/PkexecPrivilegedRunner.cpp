#include <platform/PrivilegedRunner.h>

#include "core/InstalledBackend.h"

#include <base/Error.h>

#include <QProcess>

namespace platform {
namespace {

// pkexec takes an argument vector, so the command reaches the shell as one argument and needs
// no quoting layer of its own. It exits 126 when the user dismisses the prompt and 127 when
// authorisation fails.
class PkexecPrivilegedRunner final : public PrivilegedRunner {
public:
    PrivilegedRunResult run(const std::string& command) const override {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start("pkexec", {"/bin/sh", "-c", QString::fromStdString(command)});
        // The waits need no event loop, so this runs on any thread.
        if (!process.waitForStarted(-1))
            throw base::Error("PrivilegedRunner", static_cast<int>(process.error()), process.errorString().toStdString());
        process.waitForFinished(-1);
        const QByteArray standardError = process.readAllStandardError();
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, standardError.toStdString()};
    }
};

}  // namespace

const PrivilegedRunner& PrivilegedRunner::current() {
    return detail::installedBackend<PrivilegedRunner>().current([] { return std::make_shared<PkexecPrivilegedRunner>(); });
}

void PrivilegedRunner::setCurrent(std::shared_ptr<const PrivilegedRunner> runner) { detail::installedBackend<PrivilegedRunner>().install(std::move(runner)); }

}  // namespace platform
