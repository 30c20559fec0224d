#pragma once

#include <mirelunefeature/dashboard/DashboardTask.h>

#include <keelbase/remote/RemoteCommand.h>
#include <keelbase/remote/SiriRemoteTouchPoint.h>
#include <tappelin/ActiveKeyBurst.h>
#include <tappelin/BatterySequenceState.h>
#include <tappelin/KeyItem.h>

#include <base/UUID.h>
#include <platform/Clock.h>
#include <platform/Geometry.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tappelin {
class SiriRemoteTappelinPanel;
class TappelinScrollHandling;
}  // namespace tappelin

namespace mirelunefeature {

namespace dashboard {
using KeyCodes = std::set<std::uint16_t>;
using TaskMap = std::map<std::uint16_t, DashboardTask>;
using BurstTasks = std::map<base::UUID, DashboardTask>;
using HaloIntensities = std::map<std::uint16_t, double>;
using ScrollHandlerReference = tappelin::TappelinScrollHandling*;  // not owned
}  // namespace dashboard

// The on-screen keyboard's observable state, kept by the keyboard and re-exposed by the dashboard
// under the same names; rows as in MIRELUNE_DASHBOARD_PROPERTIES. The stored animation switch and
// trackpad speed replace their initial values when the keyboard is made.
#define MIRELUNE_KEYBOARD_PROPERTIES(X)                                                                   \
    X(stored, bool, isTappelinActive, false)                                                              \
    X(stored, bool, isKeyboardContentVisible, false)                                                      \
    X(watched, bool, isKeyboardAnimationsEnabled, true)                                                   \
    X(watched, double, keyboardTrackpadSpeed, 1.5)                                                        \
    X(stored, bool, isKeyboardTransitioning, false)                                                       \
    X(stored, std::optional<tappelin::KeyItem>, highlightedKey, std::nullopt)                             \
    X(stored, dashboard::KeyCodes, physicallyPressedKeyCodes, {})                                         \
    X(stored, dashboard::KeyCodes, keyBackgroundLitKeyCodes, {})                                          \
    X(stored, dashboard::KeyCodes, keyBackgroundFadingKeyCodes, {})                                       \
    X(stored, dashboard::HaloIntensities, keyHaloIntensity, {})                                           \
    X(stored, std::vector<tappelin::ActiveKeyBurst>, activeKeyBursts, {})                                 \
    X(stored, dashboard::TaskMap, backgroundFadeTasks, {})                                                \
    X(stored, dashboard::TaskMap, haloDecayTasks, {})                                                     \
    X(stored, dashboard::BurstTasks, burstRemovalTasks, {})                                               \
    X(stored, std::optional<std::uint16_t>, longPressKeyCode, std::nullopt)                               \
    X(stored, std::vector<std::string>, longPressAlternates, {})                                          \
    X(stored, bool, isShiftActive, false)                                                                 \
    X(stored, bool, isCommandActive, false)                                                               \
    X(stored, bool, isOptionActive, false)                                                                \
    X(stored, bool, isControlActive, false)                                                               \
    X(stored, std::shared_ptr<tappelin::SiriRemoteTappelinPanel>, keyboardPanel, nullptr)                 \
    X(unchecked, dashboard::ScrollHandlerReference, keyboardScrollHandler, nullptr)                       \
    X(stored, std::optional<DashboardTask>, backspaceRepeatTask, std::nullopt)                            \
    X(stored, std::optional<DashboardTask>, directionRepeatTask, std::nullopt)                            \
    X(stored, std::optional<DashboardTask>, resizeRepeatTask, std::nullopt)                               \
    X(stored, std::optional<platform::Duration>, resizeStartTime, std::nullopt)                           \
    X(stored, std::optional<platform::Duration>, directionStartTime, std::nullopt)                        \
    X(stored, std::optional<platform::Point>, touchStartPos, std::nullopt)                                \
    X(stored, std::optional<platform::Duration>, touchStartTime, std::nullopt)                            \
    X(stored, bool, hasMovedSignificantly, false)                                                         \
    X(stored, double, keyboardFocusX, 0.5)                                                                \
    X(stored, double, keyboardFocusY, 0.5)                                                                \
    X(stored, bool, isTouchGlowVisible, false)                                                            \
    X(stored, std::optional<DashboardTask>, glowFadeTask, std::nullopt)                                   \
    X(stored, tappelin::BatterySequenceState, batterySequenceState, tappelin::BatterySequenceState::idle) \
    X(stored, std::optional<DashboardTask>, batterySequenceTask, std::nullopt)                            \
    X(stored, std::int64_t, batteryShakeTrigger, 0)                                                       \
    X(stored, std::optional<platform::Point>, lastTouchPos, std::nullopt)                                 \
    X(stored, double, keyboardWidth, 715)

// The on-screen keyboard's steps, declared by the keyboard and forwarded by the dashboard:
// (result, name, parameters, arguments, qualifier).
#define MIRELUNE_KEYBOARD_MEMBERS(X)                                                                                     \
    /* The one writer of isTappelinActive: the observable value first, then its mirror, which also */                    \
    /* hands the volume keys to the tap or back. */                                                                      \
    X(void, setTappelinActive, (bool active), (active), )                                                                \
    X(void, toggleTappelin, (), (), )                                                                                    \
    X(void, activateTappelin, (), (), )                                                                                  \
    X(void, deactivateTappelin, (), (), )                                                                                \
    /* One frame of the touch surface while the keyboard shows: moves the focus and the highlight, */                   \
    /* or ends the touch (an empty frame), pressing the highlighted key on a tap. */                                     \
    X(void, handleKeyboardTouches, (const std::vector<keelbase::SiriRemoteTouchPoint>& touches), (touches), )            \
    X(void, resizeKeyboard, (bool increasing, double delta, bool animate), (increasing, delta, animate), )               \
    /* Applies keyboardWidth about the panel's centre, keeps it on its screen and saves the frame. */                    \
    X(void, updateKeyboardPanelFrame, (bool animate), (animate), )                                                       \
    /* Up, down, left and right move the panel; other commands leave it. */                                              \
    X(void, moveKeyboardPanel, (keelbase::RemoteCommand direction, double moveAmount, bool animate),                     \
      (direction, moveAmount, animate), )                                                                                \
    /* The settings page's width, taken as given. */                                                                     \
    X(void, updateKeyboardWidth, (double width), (width), )                                                              \
    /* The widest panel whose height fits the visible frame of the screen under the pointer. */                          \
    X(double, maxKeyboardWidth, (), (), const)                                                                           \
    X(double, keyboardHeight, (), (), const)                                                                             \
    X(void, pressKey, (const tappelin::KeyItem& key), (key), )                                                           \
    /* Presses highlightedKey, unless a transcription result was confirmed less than 0.5 s ago. */                       \
    X(void, pressHighlightedKey, (), (), )                                                                               \
    X(void, registerKeyPressHighlight, (std::uint16_t keyCode), (keyCode), )                                             \
    X(void, releaseKeyPressHighlight, (std::uint16_t keyCode), (keyCode), )                                              \
    X(void, startResizeRepeating, (bool increasing), (increasing), )                                                     \
    X(void, startBackspaceRepeating, (), (), )                                                                           \
    X(void, startDirectionRepeating, (keelbase::RemoteCommand direction), (direction), )                                 \
    X(void, stopResizeRepeating, (), (), )                                                                               \
    X(void, stopBackspaceRepeating, (), (), )                                                                            \
    X(void, stopDirectionRepeating, (), (), )                                                                            \
    X(void, triggerBatterySequence, (), (), )
#define MIRELUNE_KEYBOARD_MEMBER_DECLARATION(result, name, parameters, arguments, qualifier) result name parameters qualifier;

// The keyboard's fixed values, which the dashboard carries under the same names.
struct DashboardKeyboardConstants {
    static constexpr double minKeyboardWidth = 350;
    static constexpr std::uint32_t keyEventTag = 0x4F52564B;  // 'ORVK', in every key event pressKey posts
    static constexpr std::uint64_t backgroundFadeDurationNanoseconds = 300'000'000;
    static constexpr std::uint64_t haloDecayDelayNanoseconds = 500'000'000;
    static constexpr std::uint64_t burstEffectDurationNanoseconds = 750'000'000;
    // A backspace repeat ends by itself this long after its start, should its release be lost.
    static constexpr double backspaceRepeatLimit = 10.0;
    // The modifier keys, which toggle their sticky state and make no sound.
    static const std::set<std::uint16_t>& modifierToggleKeyCodes();
};

}  // namespace mirelunefeature
