/*
 * Draws a panel's background in layers: a material fill painted by the widget itself, or a glass
 * child view, with an outline child on top. The style's kind picks the layer, and setStyle creates
 * or deletes the glass view to match. Both children have to follow the widget's size, which
 * resizeEvent sees to.
 */
#include <mireluneoverlays/OverlayPanelBackground.h>

#include <platform/ui/Paint.h>

#include <QPainter>

namespace mireluneoverlays {

namespace paint = platform::ui::Paint;

class OverlayPanelBackground::Outline final : public QWidget {
public:
    explicit Outline(OverlayPanelBackground& background) : QWidget(&background), background_(background) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const auto& style = background_.style();
        // A centred stroke lies half on each side of its path, so a width of 2 needs an inset of 1
        // to stay inside the widget.
        const double inset = style.strokeWidth / 2;
        paint::strokeCentred(painter, paint::roundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), style.cornerRadius),
                             style.strokeColor, style.strokeWidth);
    }

private:
    OverlayPanelBackground& background_;
};

OverlayPanelBackground::OverlayPanelBackground(OverlayPanelBackgroundStyle style, QWidget* parent)
    : QWidget(parent), outline_(new Outline(*this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setStyle(std::move(style));
}

void OverlayPanelBackground::setStyle(OverlayPanelBackgroundStyle style) {
    style_ = std::move(style);
    const bool liquid = style_.kind == OverlayPanelBackgroundStyle::Kind::liquidGradient;
    if (liquid && !glass_) {
        glass_ = new LiquidGradientGlassView(this);
        glass_->setGeometry(rect());
        // Qt leaves a child hidden when it is added to a parent that is already visible, so it is
        // shown explicitly.
        glass_->show();
    }
    if (!liquid && glass_) {
        delete glass_;
        glass_ = nullptr;
    }
    if (glass_) {
        Lumaglaze look = style_.look;
        look.cornerRadius = style_.cornerRadius;
        look.applyAll(*glass_);
    }
    // A glass view made just now is stacked above its siblings and would cover the outline.
    outline_->raise();
    update();
}

void OverlayPanelBackground::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (glass_) glass_->setGeometry(rect());
    outline_->setGeometry(rect());
}

void OverlayPanelBackground::paintEvent(QPaintEvent*) {
    if (style_.kind != OverlayPanelBackgroundStyle::Kind::glass) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(paint::roundedRect(rect(), style_.cornerRadius), style_.material);
}

}  // namespace mireluneoverlays
