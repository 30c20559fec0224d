#pragma once

#include <keyvarn/ShortcutKey.h>

#include <platform/ui/Appearance.h>

#include <QColor>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace keyvarn {

// The one-row control that shows a shortcut, starts a recording, confirms or discards what was
// captured and clears the assignment. It holds no recording state: the caller owns it and learns
// the user's intent from the four callbacks.
struct ShortcutCaptureField {
    enum class KeycapArea { listening, empty, keycaps };
    enum class Trailing { confirmAndCancel, cancel, none, clear };

    static constexpr double rowSpacing = 18;
    static constexpr double rowVerticalPadding = 4;
    static constexpr double containerSpacing = 8;
    static constexpr double containerPadding = 5;
    static constexpr double containerCornerRadius = 6;
    static constexpr double keycapSpacing = 4;
    static constexpr double listeningPadding = 8;
    static constexpr double pendingSwingDelay = 0.24;
    static constexpr const char* listeningKey = "Listening...";

    std::string title;
    std::optional<ShortcutKey> hotkey;
    bool isRecording = false;
    bool isPendingConfirmation = false;
    bool distinguishModifierSides = false;
    std::optional<std::string> displayTextOverride;
    bool isReadOnly = false;
    double controlWidth = 220;
    std::string assignShortcutTitle = "Assign Shortcut";
    std::function<void()> onFocus;
    std::function<void()> onReset;
    std::function<void()> onCancelPending;
    std::function<void()> onConfirmPending;

    // Drawn the same: every value but the four actions alike.
    bool drawsLike(const ShortcutCaptureField& other) const;
    bool isActive() const { return isRecording || isPendingConfirmation; }
    bool showsTitle() const { return !title.empty(); }
    bool showsContainer() const { return isActive() || hotkey.has_value(); }
    KeycapArea keycapArea() const;
    // The modifiers' keycaps, then the key's when it has one.
    std::vector<std::string> keycapLabels() const;
    Trailing trailing() const;
    bool hasBreathingBorder() const { return isActive(); }

    static QColor containerFill(platform::ui::ColorScheme scheme);
    static QColor staticContainerBorderColor(platform::ui::ColorScheme scheme, bool isHovered);
    // The listening text as the string table gives it.
    static std::string listeningText();

    // What the user's gestures call.
    void tapKeycapArea() const;
    void clickAssign() const;
    void clickClear() const;
    void clickConfirm() const;
    void clickCancel() const;
};

}  // namespace keyvarn
