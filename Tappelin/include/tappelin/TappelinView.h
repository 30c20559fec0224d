#pragma once

#include <tappelin/DragWindowModifier.h>
#include <tappelin/KeyCapContainerView.h>
#include <tappelin/SpaceBarBatteryView.h>
#include <tappelin/TappelinViewModel.h>

#include <platform/ui/AnimatedValue.h>
#include <platform/ui/FrameClock.h>

#include <base/UUID.h>

#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace tappelin {

class TappelinModelProtocol;

// The whole on-screen keyboard drawn from TappelinViewModel: the panel backgrounds and its own
// shadow, six rows of key caps with their legends, overlays and popup, the border and the touch
// glow. The keyboard frame (715 × 294 times scale) is centred in the view. It repaints on every
// change of the model. Main thread.
class TappelinView final : public QWidget {
    Q_OBJECT

public:
    TappelinView(TappelinModelProtocol& model, bool isMini, double scale, QWidget* parent = nullptr,
                 TappelinViewModel::Random random = {});
    ~TappelinView() override;

    TappelinViewModel& viewModel() { return viewModel_; }
    // The keyboard frame in this view's coordinates.
    QRectF keyboardFrame() const;
    bool isDarkModeActive() const;
    // Where a key's cap lies in this view's coordinates; none for a key it does not show.
    std::optional<QRectF> capFrame(const KeyItem& key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Hit;

    std::optional<Hit> hitAt(QPointF location);
    void hoverAt(QPointF location);
    void applyColorScheme();
    double burstPhase(const base::UUID& id);
    // The cap's growth, following its highlight with the cap's spring.
    std::pair<double, double> growth(const KeyCapView& cap);

    TappelinViewModel viewModel_;
    DragWindowModifier drag_;
    SpaceBarBatteryView battery_;
    std::optional<std::string> hoveredCapID_;
    std::optional<std::string> pressedCapID_;
    bool draggingBackground_ = false;
    std::map<base::UUID, platform::Duration> burstStarts_;
    std::map<std::string, std::unique_ptr<platform::ui::AnimatedValue<double>>> highlightProgress_;
    std::optional<TappelinViewModel::Glow> lastGlow_;
    platform::ui::AnimatedValue<double> glowOpacity_;
    platform::ui::FrameClock::Subscription burstFrames_;
};

}  // namespace tappelin
