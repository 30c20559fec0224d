#include <platform/testing/FocusedXterm.h>

#include <base/Text.h>

#include <QProcess>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace platform::testing {

namespace {

// The shell opens the file only once the line is set up, so the file's existence says it is.
// Cooked input must be known as UTF-8, or an erase takes one byte of a character and leaves the rest.
QString xtermShell(FocusedXterm::Line line) {
    return line == FocusedXterm::Line::raw ? "stty raw -echo; exec cat -v > out" : "stty iutf8; exec cat > out";
}

}  // namespace

FocusedXterm::FocusedXterm(Line line, const std::string& geometry) : process_(std::make_unique<QProcess>()) {
    ensureApplication();
    process_->setWorkingDirectory(QString::fromStdString(folder_.path().string()));
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "C.UTF-8");
    process_->setProcessEnvironment(environment);
    process_->start("xterm", {"-u8", "-geometry", QString::fromStdString(geometry), "-e", "sh", "-c", xtermShell(line)});
    if (!process_->waitForStarted(hangGuardMilliseconds)) throw std::runtime_error("xterm did not start (package xterm)");
    if (!eventually([&] { return !window().empty(); })) throw std::runtime_error("xterm never mapped its window");
    if (!activate()) throw std::runtime_error("xterm never got the focus");
    if (!eventually([&] { return std::filesystem::exists(folder_ / "out"); })) throw std::runtime_error("xterm's shell never started");
}

FocusedXterm::~FocusedXterm() {
    process_->kill();
    process_->waitForFinished(hangGuardMilliseconds);
}

std::string FocusedXterm::window() const {
    return base::trimmed(runCommand("xdotool search --onlyvisible --pid " + std::to_string(process_->processId()) + " | head -1").output);
}

bool FocusedXterm::activate() {
    return eventually([&] {
        runCommand("xdotool windowactivate " + window());
        return base::trimmed(runCommand("xdotool getwindowfocus").output) == window();
    });
}

std::string FocusedXterm::typed() const {
    std::ifstream file(folder_ / "out");
    return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace platform::testing
