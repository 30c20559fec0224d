#pragma once

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>
#include <mirelunefeature/testing/DashboardHarness.h>

#include <platform/UserDefaults.h>
#include <platform/testing/RecordingSyntheticInput.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <keyvarn/ShortcutKey.h>

#include <gtest/gtest.h>

#include <QObject>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace mirelunefeature::testing {

// Tests whose dashboard shows widgets make the widget application before the harness.
struct WidgetApplicationFirst {
    WidgetApplicationFirst() { platform::ui::testing::ensureWidgetApplication(); }
};

// Counts the dashboard's change signals by property, and every write of the user defaults by
// name, from the moment it is made.
class DashboardSpy {
public:
    explicit DashboardSpy(MireluneDashboardModel& dashboard, platform::UserDefaults& defaults) : defaults_(defaults) {
        connection_ = QObject::connect(&dashboard, &MireluneDashboardModel::changed,
                                       [this](DashboardProperty property) { ++signals[property]; });
        token_ = defaults.addObserver([this](const std::string& name) { ++writes[name]; });
    }
    ~DashboardSpy() {
        QObject::disconnect(connection_);
        defaults_.removeObserver(token_);
    }
    DashboardSpy(const DashboardSpy&) = delete;
    DashboardSpy& operator=(const DashboardSpy&) = delete;

    std::map<DashboardProperty, int> signals;
    std::map<std::string, int> writes;

private:
    platform::UserDefaults& defaults_;
    QMetaObject::Connection connection_;
    platform::UserDefaults::ObserverToken token_ = 0;
};

inline keyvarn::ShortcutKey commandShift4() { return keyvarn::ShortcutKey(21, 0x120000, keyvarn::SidedModifierFlags{}); }

inline std::string hex(std::uint64_t flags) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(flags));
    return text;
}

// The recorder's events as short texts.
inline std::vector<std::string> posted(const platform::testing::RecordingSyntheticInput& input) {
    using Recorded = platform::testing::RecordingSyntheticInput;
    std::vector<std::string> texts;
    for (const auto& event : input.events()) {
        if (const auto* mouse = std::get_if<Recorded::MouseEvent>(&event)) {
            if (mouse->type == platform::MouseEventType::leftMouseDown) texts.push_back("left down");
            if (mouse->type == platform::MouseEventType::leftMouseUp) texts.push_back("left up");
        } else if (const auto* key = std::get_if<Recorded::KeyEvent>(&event)) {
            texts.push_back("key " + std::to_string(key->macKeyCode) + (key->isDown ? " down " : " up ") + hex(key->flags));
        } else if (const auto* button = std::get_if<Recorded::OtherMouseEvent>(&event)) {
            texts.push_back("button " + std::to_string(button->buttonNumber) +
                            (button->type == platform::MouseEventType::otherMouseDown ? " down " : " up ") + hex(button->flags));
        } else if (const auto* modifiers = std::get_if<Recorded::ModifierKeys>(&event)) {
            texts.push_back("modifiers " + hex(modifiers->flags) + (modifiers->isDown ? " down" : " up"));
        } else if (const auto* media = std::get_if<Recorded::SystemDefined>(&event)) {
            // data1 holds the key type above the key state (0xA00 down, 0xB00 up).
            texts.push_back("media " + std::to_string((media->data1 >> 16) & 0xFFFF) + ((media->data1 & 0xFF00) == 0xA00 ? " down" : " up"));
        }
    }
    return texts;
}

}  // namespace mirelunefeature::testing
