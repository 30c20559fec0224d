/*
 * Builds the automation page on the first call to widget() and returns the same one afterwards, so
 * a test can plant its settings before that call. The constructor replaces the process-wide
 * modifier key state, and the destructor clears it.
 */
#pragma once

#include "AutomationPageFixtures.h"
#include <platform/testing/Testing.h>

#include <sonatrasettings/automation/AIAutomationSettingsPageWidget.h>

#include <platform/ModifierKeyState.h>
#include <platform/testing/ScriptedAccessibility.h>
#include <platform/testing/ScriptedHardwareKeys.h>
#include <platform/testing/ScriptedModifierKeyState.h>
#include <platform/testing/SimulatedEventTaps.h>

#include <QApplication>
#include <QVBoxLayout>


namespace sonatrasettings::testing {

// The automation page's widget in a window, over the page fixture and simulated key sources.
class AutomationPageWidgetFixture : public AutomationPageFixture {
public:
    AutomationPageWidgetFixture() {
        platform::ModifierKeyState::setCurrent(std::make_shared<platform::testing::ScriptedModifierKeyState>(std::set<std::uint16_t>{}));
        accessibility_->trusted = false;
    }
    ~AutomationPageWidgetFixture() {
        // The window takes the page down with it, and must go while the scripted modifier state is
        // still installed.
        window_.reset();
        platform::ModifierKeyState::setCurrent(nullptr);
    }

    AIAutomationSettingsPageWidget& widget() {
        if (!widget_) {
            window_ = std::make_unique<QWidget>();
            auto* layout = new QVBoxLayout(window_.get());
            layout->setContentsMargins(0, 0, 0, 0);
            auto page = std::make_unique<AIAutomationSettingsPage>(model(), availableModels_, harness_.defaults(), workspace_,
                                                                   std::vector{applications_ / "system", applications_ / "user"});
            widget_ = new AIAutomationSettingsPageWidget(std::move(page), harness_.defaults(),
                                                         {taps_.factory(), keyboards_.factory(), accessibility_, &harness_.defaults()});
            layout->addWidget(widget_);
            window_->resize(720, 980);
            window_->show();
            settle();
            // Counting begins after the page has settled, so writes made while building it are
            // left out.
            startCounting();
        }
        return *widget_;
    }
    void settle() {
        // Scheduled work runs first, so that Qt events it posts are handled in the same call.
        scheduler_.advance(platform::Duration{0.001});
        platform::testing::processEvents();
    }
    // Settles repeatedly until the condition holds, for changes that need more than one pass.
    bool eventually(const std::function<bool()>& done) { return platform::testing::eventually(done, [this] { settle(); }); }

    platform::testing::SimulatedEventTaps taps_;
    platform::testing::ScriptedHardwareKeys keyboards_;
    std::shared_ptr<platform::testing::ScriptedAccessibility> accessibility_ = std::make_shared<platform::testing::ScriptedAccessibility>();
    std::unique_ptr<QWidget> window_;
    // Not owned here: adding it to the layout makes the window its parent.
    AIAutomationSettingsPageWidget* widget_ = nullptr;
};

}  // namespace sonatrasettings::testing
