/*
 * Paints a rounded button with an icon and a title, and runs an action when a left click ends
 * inside it. Mouse events change the pressed flag or the style's hover state, and each repaint
 * asks the style for the fill, border, shadows and scale that fit the current colour scheme. The
 * size hint and the painting both reckon with the same margin around the plate, so the two must
 * change together.
 */
#include <keyvarn/controls/GlassButton.h>

#include <keyvarn/controls/KeyvarnEnvironment.h>

#include <platform/ui/Icons.h>
#include <platform/ui/TextMeasurer.h>

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace keyvarn {

namespace {

constexpr double glassIconSize = 12;
constexpr double glassLabelSpacing = 6;
// Room for the shadows around the plate.
constexpr int glassShadowMargin = 4;

platform::ui::FontSpec glassTitleFont() { return platform::ui::FontSpec::system(11, platform::ui::semiboldWeight); }

}  // namespace

GlassButton::GlassButton(std::string iconName, std::string title, std::function<void()> action, QWidget* parent)
    : QWidget(parent), iconName_(std::move(iconName)), title_(std::move(title)), action_(std::move(action)),
      style_(platform::ui::ColorScheme::dark, [self = QPointer<QWidget>(this)] {
          // The guarded pointer turns null once the widget is destroyed, so a late notice does
          // nothing.
          if (self) self->update();
      }) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

QSize GlassButton::sizeHint() const {
    // Rounding up first keeps the integer cast below from cutting the text: an advance of 40.2
    // counts as 41.
    const double text = std::ceil(QFontMetricsF(platform::ui::qFont(glassTitleFont())).horizontalAdvance(QString::fromStdString(title_)));
    const double width = 2 * GlassButtonStyle::horizontalPadding + glassIconSize + glassLabelSpacing + text;
    return QSize(static_cast<int>(width) + 2 * glassShadowMargin, static_cast<int>(GlassButtonStyle::height) + 2 * glassShadowMargin);
}

void GlassButton::paintEvent(QPaintEvent*) {
    const auto scheme = colorScheme(*this);
    style_.setColorScheme(scheme);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plate = QRectF(rect()).adjusted(glassShadowMargin, glassShadowMargin, -glassShadowMargin, -glassShadowMargin);
    // With the origin at the plate's centre, the pressed scale shrinks towards the middle, and
    // later coordinates are relative to that centre.
    painter.translate(plate.center());
    const double scale = GlassButtonStyle::scale(isPressed_);
    painter.scale(scale, scale);
    const QRectF local(-plate.width() / 2, -plate.height() / 2, plate.width(), plate.height());
    const auto shape = platform::ui::Paint::roundedRect(local, GlassButtonStyle::cornerRadius);
    for (const auto& shadow : style_.shadows())
        if (shadow.color.alpha() > 0) platform::ui::Paint::drawShadow(painter, shape, shadow);
    // A press shows at once, while hovering fades in and out.
    painter.fillPath(shape, isPressed_ ? style_.backgroundFill(true) : style_.hoverFill());
    if (const auto border = style_.borderOverlay()) {
        QLinearGradient gradient(local.topLeft(), local.bottomRight());
        gradient.setColorAt(0, border->start);
        gradient.setColorAt(1, border->end);
        QPainterPathStroker stroker;
        // The stroke straddles the outline with 1 on each side; the clip drops the outer half and
        // leaves a border 1 wide inside the plate.
        stroker.setWidth(2);
        painter.save();
        painter.setClipPath(shape);
        painter.fillPath(stroker.createStroke(shape), gradient);
        painter.restore();
    }
    const QColor ink = scheme == platform::ui::ColorScheme::dark ? platform::ui::Paint::white(0.92) : platform::ui::Paint::black(0.85);
    double x = local.left() + GlassButtonStyle::horizontalPadding;
    platform::ui::Icons::draw(painter, iconName_, QRectF(x, -glassIconSize / 2, glassIconSize, glassIconSize), ink);
    x += glassIconSize + glassLabelSpacing;
    painter.setFont(platform::ui::qFont(glassTitleFont()));
    painter.setPen(ink);
    painter.drawText(QRectF(x, local.top(), local.right() - x, local.height()), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(title_));
}

void GlassButton::enterEvent(QEnterEvent*) { style_.setHovered(true); }
void GlassButton::leaveEvent(QEvent*) { style_.setHovered(false); }

void GlassButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    isPressed_ = true;
    update();
}

void GlassButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isPressed_) return;
    isPressed_ = false;
    update();
    // A release outside ends the pressed look but drops the click. The copy keeps the callable
    // alive while it runs, even if the action replaces action_ or destroys the button.
    if (rect().contains(event->position().toPoint()) && action_) {
        auto action = action_;
        action();
    }
}

}  // namespace keyvarn
