#pragma once

#include <mireluneoverlays/StandardOverlayAnimatedSurfaceModel.h>

#include <platform/ui/AnimatedValue.h>

#include <QWidget>

namespace mireluneoverlays {

// Shows a window of its backing and content, both laid out at the target size, while its
// animated size moves; the content fades in at the edges still growing. The backing never
// animates its own size. Takes both widgets as hidden children.
class StandardOverlayAnimatedSurface final : public QWidget {
    Q_OBJECT

public:
    StandardOverlayAnimatedSurface(QWidget* backing, QWidget* content, QWidget* parent = nullptr);

    void setTargetSize(platform::Size size);
    void setGrowsFromBottom(bool growsFromBottom);
    void setCornerRadius(double radius);
    // Moves the shown size to `size` along `animation` (a jump for Animation::none()).
    void animateSize(platform::Size size, const platform::ui::Animation& animation);

    const StandardOverlayAnimatedSurfaceModel& model() const { return model_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage maskedContent() const;

    QWidget* backing_;
    QWidget* content_;
    StandardOverlayAnimatedSurfaceModel model_;
    platform::ui::AnimatedValue<QSizeF> animatedSize_;
};

}  // namespace mireluneoverlays
