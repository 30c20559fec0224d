#include <sonatra/whisper/FoundationSonatraProcessRunner.h>

#include <base/Error.h>
#include <base/Utf8.h>

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QProcess>
#include <QPromise>
#include <QStringList>

#include <memory>

namespace sonatra {

namespace {

std::string decoded(const QByteArray& bytes) {
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return base::isValidUtf8(view) ? std::string(view) : std::string();
}

}  // namespace

QCoro::Task<SonatraProcessResult> FoundationSonatraProcessRunner::run(std::filesystem::path executableURL, std::vector<std::string> arguments) {
    auto process = std::make_unique<QProcess>();
    QStringList list;
    for (const auto& argument : arguments) list << QString::fromStdString(argument);
    process->setProgram(QString::fromStdString(executableURL.string()));
    process->setArguments(list);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);

    // Ends once, with the exit or with the failure to start (after which no exit follows).
    auto ended = std::make_shared<QPromise<bool>>();
    ended->start();
    const auto finish = [ended](bool started) {
        if (ended->future().isFinished()) return;
        ended->addResult(started);
        ended->finish();
    };
    QObject::connect(process.get(), &QProcess::finished, process.get(), [finish] { finish(true); });
    QObject::connect(process.get(), &QProcess::errorOccurred, process.get(), [finish](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) finish(false);
    });
    process->start();
    const bool started = co_await ended->future();
    if (!started) {
        throw base::Error("Cannot start " + executableURL.string() + ": " + process->errorString().toStdString());
    }
    SonatraProcessResult result;
    result.terminationStatus = process->exitCode();  // the signal number after a crash
    result.stdout = decoded(process->readAllStandardOutput());
    result.stderr = decoded(process->readAllStandardError());
    co_return result;
}

}  // namespace sonatra
