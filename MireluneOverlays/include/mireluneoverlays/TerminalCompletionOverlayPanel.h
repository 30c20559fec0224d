#pragma once

#include <keelbase/automation/AutomationExecutionResult.h>

#include <platform/Accessibility.h>
#include <platform/Geometry.h>
#include <platform/Scheduler.h>
#include <platform/ui/Screen.h>
#include <platform/ui/WindowPort.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace mireluneoverlays {

// The completion badge of a script run in an outside terminal: a 320 × 76 floating window
// docked 12 points above the lower edge of the terminal's window, kept inside the target
// screen's visible frame, or at the bottom centre when the window cannot be found. It never
// closes itself; a click or the end of its countdown calls `onClose`. Its retry runs on
// platform::Scheduler::shared(). Main thread.
class TerminalCompletionOverlayPanel {
public:
    static constexpr platform::Size size{320, 76};
    using TerminalWindowRef = keelbase::AutomationExecutionResult::TerminalWindowRef;
    // Makes the hosted root view for the title and the close action; none in tests without a
    // display.
    using RootViewFactory = std::function<QWidget*(const std::string& title, std::function<void()> onClose)>;

    // Drives `window` (the floating level); finds the terminal through `accessibility`, whose
    // frames are top-left from the primary display `primaryHeight` tall.
    TerminalCompletionOverlayPanel(const std::string& title, TerminalWindowRef terminalWindowRef, platform::ui::Screen targetScreen,
                                   std::function<void()> onClose, std::shared_ptr<platform::ui::WindowPort> window,
                                   std::shared_ptr<platform::Accessibility> accessibility, double primaryHeight,
                                   const RootViewFactory& makeRootView = defaultRootView());
    ~TerminalCompletionOverlayPanel();
    TerminalCompletionOverlayPanel(const TerminalCompletionOverlayPanel&) = delete;
    TerminalCompletionOverlayPanel& operator=(const TerminalCompletionOverlayPanel&) = delete;

    static RootViewFactory defaultRootView();

    void positionOnTerminalWindow();
    // The same placement once more, `delay` from now; none once the panel is gone.
    void retryPositioning(platform::Duration delay);

    const platform::ui::Screen& targetScreen() const { return targetScreen_; }
    const TerminalWindowRef& terminalWindowRef() const { return terminalWindowRef_; }
    QWidget* hostingView() const { return hostingView_; }

private:
    // `windowFrame` in overlay coordinates.
    void dockToWindow(const platform::Rect& windowFrame);

    const platform::ui::Screen targetScreen_;
    const TerminalWindowRef terminalWindowRef_;
    std::shared_ptr<platform::ui::WindowPort> window_;
    std::shared_ptr<platform::Accessibility> accessibility_;
    double primaryHeight_;
    QWidget* hostingView_ = nullptr;
    std::vector<platform::TimerHandle> retries_;
};

}  // namespace mireluneoverlays
