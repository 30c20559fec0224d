#pragma once

#include "DashboardTestSupport.h"

#include <tappelin/KeyItemLookup.h>

#include <platform/ui/testing/FakeWindowPort.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <cmath>

namespace mirelunefeature::testing {

// A harness dashboard whose keyboard panel drives a FakeWindowPort on the harness's one
// 1280 × 800 display, with the pointer at (400, 300).
class KeyboardFixture : public ::testing::Test {
protected:
    WidgetApplicationFirst application;
    DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();

    void SetUp() override {
        harness.settle();
        harness.input->clear();
        harness.ports->clear();
    }
    // Moves the manual clock, which runs the tasks and animations that fall due.
    void advance(double seconds) {
        harness.scheduler.advance(platform::Duration(seconds));
        harness.settle();
    }
    void showWithoutAnimation() {
        dashboard.set_isKeyboardAnimationsEnabled(false);
        dashboard.activateTappelin();
        harness.input->clear();
    }
    platform::ui::testing::FakeWindowPort& window() { return *harness.keyboardWindow; }
    void touch(double x, double y) { dashboard.handleKeyboardTouches({{1, float(x), float(y), 0}}); }
    void lift() { dashboard.handleKeyboardTouches({}); }

    // The key codes posted, with their direction, flags and tag.
    std::vector<std::string> keys() const {
        std::vector<std::string> texts;
        for (const auto& event : harness.input->events())
            if (const auto* key = std::get_if<platform::testing::RecordingSyntheticInput::KeyEvent>(&event))
                texts.push_back(std::to_string(key->macKeyCode) + (key->isDown ? " down " : " up ") + hex(key->flags) +
                                (key->details.tag ? " tag " + hex(*key->details.tag) : ""));
        return texts;
    }
};

// The span of `keyCode` in its row of the layout, in unit focus coordinates.
struct KeySpan {
    double left = 0, right = 0, bottom = 0, top = 0;
};
inline KeySpan spanOf(std::uint16_t keyCode) {
    const auto& rows = tappelin::keyboardLayout();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        double total = 0;
        for (const auto& key : rows[row]) total += key.width;
        double start = 0;
        for (const auto& key : rows[row]) {
            if (key.keyCode == keyCode) {
                const double n = double(rows.size());
                return {start / total, (start + key.width) / total, 1 - double(row + 1) / n, 1 - double(row) / n};
            }
            start += key.width;
        }
    }
    return {};
}

inline bool near(double a, double b) { return std::abs(a - b) < 1e-6; }

}  // namespace mirelunefeature::testing
