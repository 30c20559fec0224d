#pragma once

#include <prefalda/PermissionRowView.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace prefalda {

// A list of permission cards: guided (the assistant's, compact, with its title) or dashboard
// (regular, never titled). The owner rebuilds it whenever its statuses change.
struct PermissionsOverviewView {
    enum class Mode { guided, dashboard };

    Mode mode = Mode::guided;
    std::vector<PermissionRowState> rows;
    std::optional<std::string> sectionTitle;
    std::function<void(PermissionKind)> onPrimaryAction;
    std::function<void(PermissionKind)> onSecondaryAction;

    static constexpr double spacing = 16;
    double rowSpacing() const { return mode == Mode::guided ? 8 : 10; }
    std::optional<std::string> shownTitle() const { return mode == Mode::guided ? sectionTitle : std::nullopt; }
    std::vector<PermissionRowView> rowViews() const;
};

}  // namespace prefalda
