/*
 * Lets Escape cancel a captured shortcut that awaits confirmation, through at most one
 * application-local key monitor. The same call installs or removes it, depending on the pending
 * flag.
 */
#include <keyvarn/controls/ShortcutCaptureEscapeMonitor.h>

#include <platform/ui/LocalEventMonitor.h>

namespace keyvarn {

void ShortcutCaptureEscapeMonitor::setupEscapeMonitor(bool isPending, std::function<void()> onCancelPending) {
    if (!isPending) return remove();
    // A running monitor keeps the callback it was installed with; a new one counts only after
    // remove().
    if (escapeMonitor_) return;
    constexpr std::uint16_t escapeKey = 53;
    escapeMonitor_ = platform::ui::LocalEventMonitor::add(platform::EventTap::maskBit(platform::TapEvent::keyDown),
                                                          [onCancelPending = std::move(onCancelPending)](const platform::TapEvent& event) {
                                                              // Other keys are reported as not handled and go on.
                                                              if (event.keyCode != escapeKey) return false;
                                                              if (onCancelPending) onCancelPending();
                                                              return true;
                                                          });
}

void ShortcutCaptureEscapeMonitor::remove() {
    if (escapeMonitor_) platform::ui::LocalEventMonitor::remove(*escapeMonitor_);
    escapeMonitor_.reset();
}

}  // namespace keyvarn
