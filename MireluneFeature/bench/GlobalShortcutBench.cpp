/*
 * Measures how long the global shortcut manager takes to decide that a key press belongs to none
 * of its shortcuts. A scripted dashboard supplies the prompt, raw output and automation shortcuts,
 * while the toggle shortcut comes from the stored defaults. Monitoring starts once all of them are
 * in place, and the same key event is then handed straight to the manager in the loop.
 */
#include <mirelunefeature/shortcuts/GlobalShortcutManager.h>
#include <mirelunefeature/testing/ScriptedShortcutDashboard.h>

#include <mirelunestorage/StorageKeys.h>

#include <base/JsonCoding.h>
#include <platform/KeyCodes.h>
#include <platform/Scheduler.h>
#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ScriptedAccessibility.h>

#include <benchmark/benchmark.h>

namespace {

using keyvarn::ShortcutKey;
using Flags = platform::KeyCodes::Flags;

// The tap classifies every key of the desktop before any application sees it. The dearest key
// is one bound to nothing: every prompt, section and the toggle is looked at.
void BM_ClassifyUnboundKeyDown(benchmark::State& state) {
    auto script = std::make_shared<mirelunefeature::testing::ShortcutDashboardScript>();
    // The prompts take key codes 0 to 19 with control and option, the same modifiers as the
    // measured event, so the modifiers alone cannot rule them out.
    for (int index = 0; index < 20; ++index) {
        keelbase::TranscriptionPrompt prompt;
        prompt.id = "prompt-" + std::to_string(index);
        prompt.keyboardShortcut = ShortcutKey(static_cast<std::uint16_t>(index), Flags::control | Flags::option, {});
        script->settings.prompts.push_back(prompt);
    }
    script->settings.rawOutputShortcut = ShortcutKey(ShortcutKey::modifierOnlyKeyCode, Flags::control | Flags::shift, {});
    std::uint16_t keyCode = 30;
    for (auto method : {keelbase::AIAutomationMethod::computerUse, keelbase::AIAutomationMethod::browserUse,
                        keelbase::AIAutomationMethod::scriptAutomation})
        script->settings.automationConfiguration.updateSection(method, [&](auto& section) {
            // The key code is captured by reference and moves on with each section, giving 30, 31
            // and 32.
            section.isEnabled = true;
            section.shortcut = ShortcutKey(keyCode++, Flags::command | Flags::shift, {});
        });
    auto defaults = platform::testing::inMemoryDefaults();
    const std::string toggle = base::writeJson(base::encode(ShortcutKey(17, Flags::control | Flags::command, {})));
    // The toggle is stored as JSON bytes in the same defaults the manager receives, and before the
    // manager is built.
    mirelunestorage::StorageKeys.tappelinToggleShortcut.write(base::Bytes(toggle.begin(), toggle.end()), *defaults);
    base::NotificationCenter notifications;
    auto accessibility = std::make_shared<platform::testing::ScriptedAccessibility>();
    accessibility->trusted = false;  // no tap: only the classification is measured
    mirelunefeature::GlobalShortcutManager manager(mirelunefeature::testing::makeScriptedShortcutDashboard(script), {}, accessibility, *defaults,
                                                   platform::Scheduler::shared(), notifications);
    manager.startMonitoring();
    // Key code 45 lies outside 0 to 19 and differs from 17 and from 30 to 32, so no binding
    // matches.
    const platform::TapEvent event{.type = platform::TapEvent::keyDown, .keyCode = 45, .flags = Flags::control | Flags::option};
    // DoNotOptimize keeps the otherwise unused result alive, so the call cannot be optimised away.
    for (auto _ : state) benchmark::DoNotOptimize(manager.syncHandleEvent(event.type, event));
    manager.stopMonitoring();
}
BENCHMARK(BM_ClassifyUnboundKeyDown);

}  // namespace
