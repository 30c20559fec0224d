#pragma once

#include <prefalda/PermissionRowState.h>

#include <functional>
#include <string>

namespace prefalda {

// Sizes of a card: compact in the assistant's guided list, regular in the dashboard's.
struct PermissionRowMetrics {
    double spacing = 0;
    double padding = 0;
    double cornerRadius = 0;
    double iconTileSide = 0;
    double iconGlyphSize = 0;
    double iconTileCornerRadius = 0;
    double textSpacing = 0;
    double titleFontSize = 0;
    double bodyFontSize = 0;
    double badgeFontSize = 0;
    double badgeHorizontalPadding = 0;
    double badgeVerticalPadding = 0;
    bool smallControls = false;

    static const PermissionRowMetrics compact;
    static const PermissionRowMetrics regular;
    friend bool operator==(const PermissionRowMetrics&, const PermissionRowMetrics&) = default;
};

// What stands at a card's trailing end.
enum class PermissionTrailingContent { grantedBadge, requiredBadge, deniedBadge, grantButton, settingsButton };

// One permission card: what it shows follows from the row alone; its buttons call the owner's
// callbacks, and an empty callback makes a button do nothing.
struct PermissionRowView {
    PermissionRowState state;
    bool isCompact = false;
    std::function<void()> onPrimaryAction;
    std::function<void()> onSecondaryAction;

    const PermissionRowMetrics& metrics() const { return isCompact ? PermissionRowMetrics::compact : PermissionRowMetrics::regular; }
    PermissionTrailingContent trailingContent() const;
    // The tile's symbol: the check once granted, else the row's icon.
    std::string tileIcon() const;
    // The status as text, also the card's accessible description.
    std::string statusText() const;
    std::string grantButtonLabel() const;
    bool isGrantButtonEnabled() const { return !state.isRequesting; }
    std::string settingsButtonLabel() const;

    // Each calls a copy: the owner usually rebuilds the rows, and with them this view, from
    // inside its callback.
    void primaryAction() const {
        if (auto action = onPrimaryAction) action();
    }
    void secondaryAction() const {
        if (auto action = onSecondaryAction) action();
    }
};

}  // namespace prefalda
