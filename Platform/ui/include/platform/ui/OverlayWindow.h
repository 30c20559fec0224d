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
// the active window changes. Where no compositing manager runs, the window takes the shape of
// what it paints after each repaint, so that the desktop shows around it, not black; it follows
// managers coming and going. Main thread.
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

    // The pixels with at least this alpha make the window's shape without a compositing manager:
    // shadows (a fifth black) fall outside, the panels' translucent backgrounds (about half) inside.
    static constexpr int minimumShapeAlpha = 77;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    class ActiveWindowWatch;

    void applyFlags();
    void applyGeometry(const Rect& frame);
    void applyInputShape();
    void applyBoundingShape();
    void applyFloatingState();
    void takeKeyboard();

    int level_;
    bool ignoresMouseEvents_ = false;
    bool takesKeyboardOnClick_ = false;
    bool movableByBackground_ = false;
    std::optional<std::vector<Rect>> inputRegion_;
    std::optional<std::vector<QRect>> boundingShape_;  // as last sent; none: the whole window
    bool isShapeDue_ = false;
    bool isTakingShape_ = false;  // its own paint for the shape is no repaint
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
