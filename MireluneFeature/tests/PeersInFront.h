#pragma once

#include <platform/Workspace.h>
#include <platform/testing/Testing.h>
#include <platform/ui/testing/X11TestDisplay.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace mirelunefeature::testing {

// Starts `program` with `arguments` in `folder` on the test's X server (AT-SPI exported with
// `exportsAccessibility`) and waits until `workspace` shows its window in front. Throws
// std::runtime_error when it does not start or never comes to the front.
inline std::unique_ptr<QProcess> startInFront(const platform::Workspace& workspace, const std::filesystem::path& folder, const QString& program,
                                              const QStringList& arguments, bool exportsAccessibility = false) {
    auto process = std::make_unique<QProcess>();
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    if (exportsAccessibility) environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(QString::fromStdString(folder.string()));
    process->start(program, arguments);
    if (!process->waitForStarted(platform::testing::hangGuardMilliseconds)) throw std::runtime_error(program.toStdString() + " did not start");
    const auto pid = static_cast<std::int64_t>(process->processId());
    const bool inFront = platform::ui::testing::X11TestDisplay::settles(
        [&] {
            const auto frontmost = workspace.frontmostApplication();
            return frontmost && frontmost->processIdentifier == pid;
        },
        platform::testing::hangGuard);
    if (!inFront) throw std::runtime_error(program.toStdString() + " never came to the front");
    return process;
}

// The receiving field (mirelune-receiving-field, a program of its own beside the tests) in front:
// it writes what it holds to `file` at every change, and starts holding `text` with
// `selectionLength` characters from `selectionStart` selected.
inline std::unique_ptr<QProcess> startReceivingFieldInFront(const platform::Workspace& workspace, const std::filesystem::path& folder,
                                                            const std::filesystem::path& file, const std::string& text, int selectionStart,
                                                            int selectionLength, bool exportsAccessibility) {
    return startInFront(workspace, folder, QString::fromStdString((platform::testing::executableDirectory() / "mirelune-receiving-field").string()),
                        {QString::fromStdString(file.string()), QString::fromStdString(text), QString::number(selectionStart),
                         QString::number(selectionLength)},
                        exportsAccessibility);
}

}  // namespace mirelunefeature::testing
