/*
 * Hosts the polish settings page in a real window while its surroundings are test doubles:
 * settings, time, key events and accessibility. A test stores its starting settings with plant(),
 * calls page() to build and show the page, acts on it, and uses settle() or eventually() to let
 * timers and Qt events run. assignments() then tells how many writes came after the last plant().
 */
#pragma once

#include <sonatrasettings/polish/PolishSettingsPage.h>
#include <sonatrasettings/testing/FakeModelHarness.h>

#include "WidgetApplicationFirst.h"

#include <keelbase/settings/SonatraDefaults.h>
#include <keelbase/settings/SonatraSettings.h>

#include <platform/ModifierKeyState.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/ScriptedAccessibility.h>
#include <platform/testing/ScriptedHardwareKeys.h>
#include <platform/testing/ScriptedModifierKeyState.h>
#include <platform/testing/SimulatedEventTaps.h>
#include <platform/testing/Testing.h>

#include <QApplication>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace sonatrasettings::testing {

// The polish page in a window over the fake model with the four built-in prompts, a manual
// clock, simulated key sources and a popover flag of its own.
class PolishPageFixture {
public:
    using Mode = keelbase::TranscriptionPromptMode;

    // The modifier state is a process-wide object, so it is replaced before a page can read it and
    // reset in the destructor.
    PolishPageFixture() {
        platform::ModifierKeyState::setCurrent(std::make_shared<platform::testing::ScriptedModifierKeyState>(std::set<std::uint16_t>{}));
        accessibility_->trusted = true;
        plant([](auto& settings) { settings.prompts = keelbase::SonatraDefaults::builtInPrompts(); });
    }
    // The window goes first and takes the page with it, while the scripted modifier state and the
    // members the page refers to still exist.
    ~PolishPageFixture() {
        window_.reset();
        platform::ModifierKeyState::setCurrent(nullptr);
    }

    FakeSonatraSettingsModel& model() { return harness_.model(); }
    keelbase::SonatraSettings settings() { return model().sonatraSettings(); }
    keyvarn::KeyCaptureEngine::Sources sources() { return {taps_.factory(), keyboards_.factory(), accessibility_, &harness_.defaults()}; }
    // A change stored before the page reads it; not counted.
    void plant(const std::function<void(keelbase::SonatraSettings&)>& change) {
        auto value = model().sonatraSettings();
        change(value);
        model().setSonatraSettings(value);
        // Moving the baseline past this write is what keeps it out of assignments().
        baseline_ = model().settingsAssignmentCount();
    }
    int assignments() { return model().settingsAssignmentCount() - baseline_; }
    const keelbase::SonatraSettings& lastAssignment() { return model().settingsAssignments().back(); }

    // A window of `size` holding `content`, shown.
    QWidget& show(QWidget* content, QSize size = {720, 900}) {
        // Replacing the window deletes an earlier one with its children, so content from a
        // previous call must not be used afterwards.
        window_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout gives `content` the window as its parent, and with that the window owns it.
        layout->addWidget(content);
        window_->resize(size);
        window_->show();
        settle();
        return *window_;
    }
    // The page is built on the first call. Later calls return the same page and ignore their
    // arguments.
    PolishSettingsPage& page(std::vector<keelbase::AIModelReference> models = {}, std::vector<keelbase::AIProviderConfiguration> configurations = {}) {
        if (!page_) {
            page_ = new PolishSettingsPage(model(), platform::ui::Binding<bool>::over(popoverPresented_), std::move(models),
                                           std::move(configurations), harness_.defaults(), sources());
            show(page_);
        }
        return *page_;
    }
    void settle() {
        // The clock moves by a millisecond before the events run, so work that falls due in that
        // step can reach the widgets in the same pass.
        clock_.advance(platform::Duration{0.001});
        platform::testing::processEvents();
    }
    bool eventually(const std::function<bool()>& done) { return platform::testing::eventually(done, [this] { settle(); }); }

    WidgetApplicationFirst application_;
    // Declared before the shared scheduler that refers to it, and so destroyed after it.
    platform::testing::ManualScheduler clock_{base::Date{1'000'000}};
    platform::testing::ScopedSharedScheduler shared_{clock_};
    FakeModelHarness harness_;
    platform::testing::SimulatedEventTaps taps_;
    platform::testing::ScriptedHardwareKeys keyboards_;
    std::shared_ptr<platform::testing::ScriptedAccessibility> accessibility_ = std::make_shared<platform::testing::ScriptedAccessibility>();
    // The page's binding refers to this flag, so a test can read it or set it from outside.
    bool popoverPresented_ = false;
    int baseline_ = 0;
    std::unique_ptr<QWidget> window_;
    // Not owned: the page belongs to window_.
    PolishSettingsPage* page_ = nullptr;
};

}  // namespace sonatrasettings::testing
