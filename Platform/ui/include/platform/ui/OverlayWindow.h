#pragma once

#include <platform/ui/AnimatedValue.h>
#include <platform/ui/Notifier.h>
#include <platform/ui/WindowPort.h>

#include <QWidget>

#include <memory>

namespace platform::ui {

// A borderless window that never activates the program, under X11:
// - the status levels (25 and above) are override-redirect: on every desktop, over full-screen
//   windows and panels, exactly where asked, never focused by the window manager;
// - the floating level is a managed tool window kept above, sticky and out of the task bar and
//   pager, not focused when mapped;
// visible overlays are raised again in level order whenever one is ordered front and whenever
// the active window changes. Main thread.
class OverlayWindow final : public QWidget, public WindowPort {
    Q_OBJECT

public:
    explicit OverlayWindow(int level = statusWindowLevel);
    ~OverlayWindow() override;

    Rect frame() const override;
    void setFrame(const Rect& frame) override;
    double alpha() const override;
    void setAlpha(double alpha) override;
    bool isVisible() const override;
    void orderFrontRegardless() override;
    void makeKeyAndOrderFront() override;
    void orderOut() override;
    void animateFrame(const Rect& frame, const Animation& animation, std::function<void()> completion = {}) override;
    void animateAlpha(double alpha, const Animation& animation, std::function<void()> completion = {}) override;

    void setLevel(int level) override;
    int level() const { return level_; }
    void setIgnoresMouseEvents(bool ignores) override;
    void setInputRegion(std::optional<std::vector<Rect>> region) override;
    void setTakesKeyboardOnClick(bool takes) override;
    void setMovableByBackground(bool movable) override;
    void setManagedResizing(std::optional<ManagedResizing> resizing) override;

    Notifier& moves() override { return moves_; }
    void setEventHook(std::function<void(const WindowEvent&)> hook) override { hook_ = std::move(hook); }
    void setCloseRequestHandler(std::function<bool()> handler) override { closeHandler_ = std::move(handler); }
    void configureTransparentHosting(QWidget* content) override;

    // Raises every visible overlay in level order.
    static void restack();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    class ActiveWindowWatch;

    void applyFlags();
    void applyGeometry(const Rect& frame);
    void applyInputShape();
    void applyFloatingState();
    void takeKeyboard();

    int level_;
    bool ignoresMouseEvents_ = false;
    bool takesKeyboardOnClick_ = false;
    bool movableByBackground_ = false;
    std::optional<std::vector<Rect>> inputRegion_;
    std::optional<ManagedResizing> managed_;
    std::optional<QPointF> dragOffset_;  // overlay coordinates, pointer − origin
    Notifier moves_;
    std::function<void(const WindowEvent&)> hook_;
    std::function<bool()> closeHandler_;
    AnimatedValue<QRectF> animatedFrame_;
    AnimatedValue<double> animatedAlpha_;
    double alpha_ = 1;
};

}  // namespace platform::ui
