#include <platform/testing/RecordingPrivilegedRunner.h>

#include <base/Error.h>

#include <QProcess>
#include <QStringList>

namespace platform::testing {
namespace {

PrivilegedRunResult execute(const std::vector<std::string>& command) {
    QStringList arguments;
    for (const std::string& argument : command) arguments << QString::fromStdString(argument);
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(arguments.value(0), arguments.mid(1));
    if (!process.waitForStarted(-1)) throw base::Error("PrivilegedRunner", 1, process.errorString().toStdString());
    process.waitForFinished(-1);
    const QByteArray standardError = process.readAllStandardError();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, standardError.toStdString()};
}

}  // namespace

PrivilegedRunResult RecordingPrivilegedRunner::run(const std::vector<std::string>& command) const {
    std::unique_lock lock(mutex_);
    commands_.push_back(command);
    if (launchFailure_) throw base::Error("PrivilegedRunner", 1, *launchFailure_);
    if (!execute_) return result_;
    lock.unlock();
    return execute(command);
}

void RecordingPrivilegedRunner::script(PrivilegedRunResult result) {
    std::lock_guard lock(mutex_);
    result_ = std::move(result);
}

void RecordingPrivilegedRunner::executeCommands(bool execute) {
    std::lock_guard lock(mutex_);
    execute_ = execute;
}

void RecordingPrivilegedRunner::failLaunch(std::optional<std::string> message) {
    std::lock_guard lock(mutex_);
    launchFailure_ = std::move(message);
}

std::vector<std::vector<std::string>> RecordingPrivilegedRunner::commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
}

}  // namespace platform::testing
