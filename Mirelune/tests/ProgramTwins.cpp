#include "ProgramTwins.h"

#include <mirelune/LiveShell.h>
#include <mirelunesettings/SettingsView.h>

#include <platform/UserDefaults.h>
#include <platform/testing/InMemoryDefaults.h>

#include <QListWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace mirelune::testing {

ProgramTwins::ProgramTwins(const StartedMirelune& program) : program_(program) {}

ProgramTwins::~ProgramTwins() {
    views_.reset();
    harness_.reset();
}

std::unique_ptr<platform::UserDefaults> ProgramTwins::programDefaults() const {
    const auto copied = ownHome_.path() / "program-defaults.json";
    auto copy = platform::testing::inMemoryDefaults();
    std::error_code missing;
    std::filesystem::copy_file(program_.home.path() / ".config/Mirelune/defaults.json", copied, std::filesystem::copy_options::overwrite_existing,
                               missing);
    if (missing) return copy;
    const auto stored = platform::UserDefaults::atFile(copied);
    for (const std::string& name : stored->storedNames()) copy->setValue(name, *stored->value(name));
    return copy;
}

void ProgramTwins::standOnTheProgramsDefaults() {
    views_.reset();
    harness_ = std::make_unique<mirelunefeature::testing::DashboardHarness>();
    const auto stored = programDefaults();
    for (const std::string& name : stored->storedNames()) harness_->defaults->setValue(name, *stored->value(name));
    views_ = makeLiveShellViews(harness_->dashboard());
}

std::unique_ptr<WindowTwin> ProgramTwins::twin(std::unique_ptr<QWidget> content, const ProgramWindow& window) {
    return std::make_unique<WindowTwin>(std::move(content), window, [this] { settle(); });
}

// The twin's dashboard catches up: its queues, and the animations its clock drives.
void ProgramTwins::settle() {
    harness_->settle();
    for (int turn = 0; turn < 4; ++turn) {
        harness_->scheduler.advance(platform::Duration(0.5));
        harness_->settle();
    }
}

void selectSection(WindowTwin& settings, mirelunesettings::SettingsSection section) {
    QListWidget& sidebar = *static_cast<mirelunesettings::SettingsView&>(settings.content()).sidebar();
    const auto title = QString::fromStdString(mirelunesettings::SettingsSections::title(section));
    const auto rows = sidebar.findItems(title, Qt::MatchExactly);
    ASSERT_FALSE(rows.empty()) << title.toStdString();
    if (sidebar.currentItem() == rows.front()) return;
    // A busy program shows the page it had for a while after the click, and the next step acts on
    // the new one: the row's hover is waited out first, so only the new page changes the picture.
    const QPoint row = sidebar.visualItemRect(rows.front()).center();
    settings.window().pointAt(sidebar.viewport()->mapTo(&settings.content(), row));
    settings.window().settles();
    const auto before = settings.window().picture();
    settings.click(*sidebar.viewport(), row);
    ASSERT_TRUE(settings.window().changesFrom(before)) << title.toStdString() << " does not show";
    settings.window().settles();
}

}  // namespace mirelune::testing
