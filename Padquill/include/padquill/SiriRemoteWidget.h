#pragma once

#include <padquill/SiriRemoteView.h>

#include <platform/ui/AnimatedValue.h>
#include <platform/ui/FrameClock.h>

#include <QWidget>

#include <map>
#include <memory>

namespace padquill {

// Paints a SiriRemoteView at its fixed 150 × 430 and animates between the values its host sets:
// press highlights and the microphone strip on springs, touch dots gliding and fading, the gear
// fading in while the pointer is over the shell (with showsSettingsButton only; a click on it
// opens the settings window), and the listening glow, repainted on every frame of
// platform::ui::FrameClock::shared() while microphoneHold is held and never otherwise. The
// connected look (the shell's opacity and shadow) has no motion of its own: it moves with the
// host's transition. Main thread.
class SiriRemoteWidget final : public QWidget {
    Q_OBJECT

public:
    explicit SiriRemoteWidget(QWidget* parent = nullptr);
    ~SiriRemoteWidget() override;

    // `transition` carries the connected look to the new view's; none jumps there.
    void setView(SiriRemoteView view, const platform::ui::Animation& transition = platform::ui::Animation::none());
    const SiriRemoteView& view() const { return view_; }

    bool isHovering() const { return isHovering_; }
    double settingsButtonOpacity() const { return gearOpacity_.value(); }
    // 0 disconnected … 1 connected, as drawn now.
    double connectedLook() const { return connectedLook_.value(); }
    bool hasListeningGlowTimeline() const { return glowTimeline_.use_count() > 0; }
    // An element's frame in the widget.
    QRectF elementFrame(RemoteElement element) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct TouchDot;
    using Value = platform::ui::AnimatedValue<double>;

    void setHovering(bool hovering);
    void updateHighlights();
    void updateTouches();
    void updateGlow();
    QRectF shellFrame() const;
    void paintShell(QPainter& painter);
    void paintStatusTag(QPainter& painter);

    SiriRemoteView view_;
    bool isHovering_ = false;
    Value gearOpacity_;
    Value connectedLook_;
    std::map<PressHighlight, std::unique_ptr<Value>> highlights_;
    Value stripWidth_;
    Value glowPresence_;
    platform::ui::FrameClock::Subscription glowTimeline_;
    std::map<std::int32_t, std::unique_ptr<TouchDot>> touches_;
};

}  // namespace padquill
