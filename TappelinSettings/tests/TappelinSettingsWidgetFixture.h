#pragma once

#include "TappelinSettingsFixture.h"
#include <platform/testing/Testing.h>

#include <tappelinsettings/TappelinSettingsPageWidget.h>

#include <platform/ModifierKeyState.h>
#include <platform/testing/ScriptedAccessibility.h>
#include <platform/testing/ScriptedHardwareKeys.h>
#include <platform/testing/ScriptedModifierKeyState.h>
#include <platform/testing/SimulatedEventTaps.h>

#include <QApplication>
#include <QVBoxLayout>


namespace tappelinsettings::testing {

// The page's widget alone in a window, over the page fixture and simulated key sources.
class TappelinSettingsWidgetFixture : public TappelinSettingsFixture {
public:
    TappelinSettingsWidgetFixture() {
        platform::ModifierKeyState::setCurrent(std::make_shared<platform::testing::ScriptedModifierKeyState>(std::set<std::uint16_t>{}));
        accessibility_->trusted = false;
    }
    ~TappelinSettingsWidgetFixture() {
        window_.reset();
        platform::ModifierKeyState::setCurrent(nullptr);
    }

    TappelinSettingsPageWidget& widget(int width = 720, int height = 1000) {
        if (!widget_) {
            window_ = std::make_unique<QWidget>();
            auto* layout = new QVBoxLayout(window_.get());
            layout->setContentsMargins(0, 0, 0, 0);
            widget_ = new TappelinSettingsPageWidget(takePage(), {taps_.factory(), keyboards_.factory(), accessibility_, &defaults()});
            layout->addWidget(widget_);
            window_->resize(width, height);
            window_->show();
            settle();
        }
        return *widget_;
    }
    void closeWidget() {
        window_.reset();
        widget_ = nullptr;
    }
    bool eventually(const std::function<bool()>& done) { return platform::testing::eventually(done, [this] { settle(); }); }

    platform::testing::SimulatedEventTaps taps_;
    platform::testing::ScriptedHardwareKeys keyboards_;
    std::shared_ptr<platform::testing::ScriptedAccessibility> accessibility_ = std::make_shared<platform::testing::ScriptedAccessibility>();
    std::unique_ptr<QWidget> window_;
    TappelinSettingsPageWidget* widget_ = nullptr;
};

}  // namespace tappelinsettings::testing
