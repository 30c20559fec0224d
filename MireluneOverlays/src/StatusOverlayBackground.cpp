#include <mireluneoverlays/StatusOverlayBackground.h>

#include <mireluneoverlays/Lumaglaze/LiquidGradientGlassView.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mireluneoverlays/VoiceCaptureOverlaySpinningLoader.h>

#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QPainter>

#include <cmath>

namespace mireluneoverlays {

namespace {

namespace Paint = platform::ui::Paint;

constexpr double backdropCornerRadius = 20;

// The card and pill glass: always idle, no particles, only the corner radius differs.
Lumaglaze statusGlass(double cornerRadius) {
    Lumaglaze look;
    look.fadeStartPosition = 0.6;
    look.thinkingAnimationSpeed = 8;
    look.particleCount = 0;
    look.variant = 19;
    look.cornerRadius = cornerRadius;
    return look;
}

void showGlass(QWidget& host, LiquidGradientGlassView*& glass, bool shows, double cornerRadius) {
    if (shows && !glass) glass = liquidGradient(host, statusGlass(cornerRadius));
    if (glass) glass->setVisible(shows);
}

}  // namespace

StatusOverlayBackground::StatusOverlayBackground(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void StatusOverlayBackground::setLook(SonatraStatusOverlayContent::Backdrop backdrop, NotchShape islandShape) {
    backdrop_ = backdrop;
    islandShape_ = islandShape;
    showGlass(*this, glass_, backdrop == SonatraStatusOverlayContent::Backdrop::liquidGlass, backdropCornerRadius);
    update();
}

void StatusOverlayBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (backdrop_ == SonatraStatusOverlayContent::Backdrop::island) {
        painter.fillPath(islandShape_.path(QRectF(rect())), Qt::black);
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), backdropCornerRadius, backdropCornerRadius);
    if (backdrop_ == SonatraStatusOverlayContent::Backdrop::material) {
        Paint::fillUltraThinMaterial(painter, path);
        painter.fillPath(path, Paint::black(0.36));
    }
    painter.setPen(QPen(Paint::white(0.16), 1));
    painter.drawPath(path);
}

StatusOverlayPromptHintView::StatusOverlayPromptHintView(const SonatraStatusOverlayContent& content, bool showsSpinner, QWidget* parent)
    : QWidget(parent), content_(content) {
    if (showsSpinner) spinner_ = new VoiceCaptureOverlaySpinningLoader(content.isDynamicIslandStyle(), this);
    showGlass(*this, glass_, content.promptHintUsesLiquidGlass(), 999);
    setVisible(content.showsPromptHint(showsSpinner));
}

QSize StatusOverlayPromptHintView::sizeHint() const {
    const double name = content_.promptHintShowsName()
                            ? platform::ui::TextMeasurer::shared().width(*content_.promptNameText(),
                                                                         platform::ui::FontSpec::system(content_.model().panelFontSize()))
                            : 0;
    const double spinner = spinner_ ? spinner_->sizeHint().width() : 0;
    const double gap = spinner > 0 && name > 0 ? 6 : 0;
    return {int(std::ceil(spinner + gap + name + 24)), int(std::max(content_.model().panelFontSize() + 12, 24.0))};
}

void StatusOverlayPromptHintView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (spinner_) {
        const QSize side = spinner_->sizeHint();
        spinner_->setGeometry(12, (height() - side.height()) / 2, side.width(), side.height());
    }
}

void StatusOverlayPromptHintView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath capsule;
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    if (!content_.promptHintUsesLiquidGlass()) {
        Paint::fillUltraThinMaterial(painter, capsule);
        painter.fillPath(capsule, Paint::white(0.08));
    }
    painter.setPen(QPen(Paint::white(0.16), 1));
    painter.drawPath(capsule);
    if (!content_.promptHintShowsName()) return;
    const double x = 12 + (spinner_ ? spinner_->sizeHint().width() + 6 : 0);
    painter.setFont(platform::ui::qFont(platform::ui::FontSpec::system(content_.model().panelFontSize())));
    painter.setPen(Paint::white(0.86));
    painter.drawText(QRectF(x, 0, width() - x - 12, height()), Qt::AlignVCenter | Qt::AlignLeft, QString::fromStdString(*content_.promptNameText()));
}

}  // namespace mireluneoverlays
