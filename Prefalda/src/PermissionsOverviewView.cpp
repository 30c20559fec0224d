/*
 * Turns each row state into a row view, in the same order, with button callbacks that report the
 * row's kind.
 */
#include <prefalda/PermissionsOverviewView.h>

namespace prefalda {

std::vector<PermissionRowView> PermissionsOverviewView::rowViews() const {
    std::vector<PermissionRowView> views;
    for (const auto& row : rows) {
        const PermissionKind kind = row.id;
        // Handlers are copied into the callbacks, which therefore outlive this view; an unset
        // handler makes a click do nothing.
        views.push_back({row, mode == Mode::guided,
                         [primary = onPrimaryAction, kind] {
                             if (primary) primary(kind);
                         },
                         [secondary = onSecondaryAction, kind] {
                             if (secondary) secondary(kind);
                         }});
    }
    return views;
}

}  // namespace prefalda
