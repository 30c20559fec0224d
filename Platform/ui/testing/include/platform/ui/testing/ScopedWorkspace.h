#pragma once

#include <platform/ui/QtWorkspace.h>

namespace platform::ui::testing {

// Installs `workspace` as the program's for the scope.
class ScopedWorkspace {
public:
    explicit ScopedWorkspace(Workspace& workspace) { setWorkspace(&workspace); }
    ~ScopedWorkspace() { setWorkspace(nullptr); }
    ScopedWorkspace(const ScopedWorkspace&) = delete;
    ScopedWorkspace& operator=(const ScopedWorkspace&) = delete;
};

}  // namespace platform::ui::testing
