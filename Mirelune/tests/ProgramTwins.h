#pragma once

#include "WindowTwin.h"

#include <mirelune/ShellViews.h>
#include <mirelune/testing/ProgramWindow.h>
#include <mirelune/testing/StartedMirelune.h>

#include <mirelunefeature/testing/DashboardHarness.h>
#include <mirelunesettings/SettingsSection.h>

#include <platform/testing/Testing.h>

#include <memory>

namespace platform {
class UserDefaults;
}

namespace mirelune::testing {

// The twins of a started program's windows (WindowTwin) and the dashboard of simulations they
// stand on, in this process. Made once the program has started, since the program took the
// environment as it started: from then on this process keeps its own settings in a home of its own.
class ProgramTwins {
public:
    explicit ProgramTwins(const StartedMirelune& program);
    ~ProgramTwins();
    ProgramTwins(const ProgramTwins&) = delete;
    ProgramTwins& operator=(const ProgramTwins&) = delete;

    // What the program has stored, read from a copy of its file: a store opened on the file
    // itself would clear away the program's half-written next version of it.
    std::unique_ptr<platform::UserDefaults> programDefaults() const;
    // The twins' dashboard is made again over a copy of what the program has stored so far (the
    // speech model a first start chooses, the setup's answers), so that they show what it shows.
    void standOnTheProgramsDefaults();
    ShellViews& views() const { return *views_; }
    // A twin of `window` showing `content`, its dashboard and clock caught up after each input.
    std::unique_ptr<WindowTwin> twin(std::unique_ptr<QWidget> content, const ProgramWindow& window);

private:
    void settle();

    const StartedMirelune& program_;
    platform::testing::ScopedHome ownHome_;
    std::unique_ptr<mirelunefeature::testing::DashboardHarness> harness_;
    std::unique_ptr<ShellViews> views_;
};

// Shows `section` in the settings window and its twin by a click on its sidebar row.
void selectSection(WindowTwin& settings, mirelunesettings::SettingsSection section);

}  // namespace mirelune::testing
