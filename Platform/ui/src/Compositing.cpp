#include <platform/ui/Compositing.h>

#include "SelectionOwnerWatch.h"

namespace platform::ui {

namespace {

SelectionOwnerWatch& compositingManager() {
    static auto* watch = new SelectionOwnerWatch("_NET_WM_CM_S", true);
    return *watch;
}

}  // namespace

bool Compositing::isActive() { return compositingManager().isOwned(); }
Notifier& Compositing::changes() { return compositingManager().changes(); }

}  // namespace platform::ui
