#pragma once

#include <mireluneoverlays/SiriLiquidFlowOrbContainerView.h>

#include <platform/ui/LiquidGlassOrbContainer.h>

#include <QWidget>

#include <memory>

namespace mireluneoverlays {

// The orb of the Siri look in its 193-point square: the kit's orb under the container's rules.
// Clicks land on this widget, never on the orb, so a drag on it moves its panel.
class SiriLiquidFlowOrbView final : public QWidget, private OrbHostGeometry {
    Q_OBJECT

public:
    explicit SiriLiquidFlowOrbView(QWidget* parent = nullptr);
    ~SiriLiquidFlowOrbView() override;

    void update(platform::ui::OrbMode mode, platform::ui::AudioBands bands, bool isVisible);
    platform::ui::LiquidGlassOrbContainer& orb() { return *orb_; }
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool isInWindow() const override;
    bool isWindowVisible() const override;
    platform::Size bounds() const override;
    platform::Rect windowFrame() const override;
    bool isOrbInWindow() const override;
    platform::Size orbBounds() const override;
    void placeOrb();

    platform::ui::LiquidGlassOrbContainer* orb_;
    std::unique_ptr<SiriLiquidFlowOrbContainerView> container_;
    QObject* watchedWindow_ = nullptr;
    bool wasInWindow_ = false;
};

}  // namespace mireluneoverlays
