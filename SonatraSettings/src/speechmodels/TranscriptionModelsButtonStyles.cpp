/*
 * Draws capsule-shaped buttons for tabs and filter chips. One button class serves both kinds: it
 * makes a small style value from its selected flag to get the label colour and the background, and
 * draws the symbol, title and badge itself. sizeHint and paintEvent add up the same widths
 * separately, so a change to the content has to be made in both. Pressing animates a scale that is
 * applied only while painting, so the layout around the button does not move.
 */
#include <sonatrasettings/speechmodels/TranscriptionModelsButtonStyles.h>

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/SemanticColors.h>
#include <platform/ui/TextMeasurer.h>

#include <QPainter>
#include <QPainterPath>

namespace sonatrasettings {

using platform::ui::Paint::capsule;
namespace Colors = platform::ui::SemanticColors;

namespace {

// The glass of a selected segment. Dark: the ultra-thin material under a light tint of the
// text colour. Light: a near-white capsule, as the material would darken the track until the
// accent label no longer reads.
void drawGlassCapsule(QPainter& painter, const QRectF& rect, const QPalette& palette) {
    const auto shape = capsule(rect);
    if (platform::ui::Paint::isLight(palette)) {
        QColor base = palette.color(QPalette::Base);
        // At 0.9 a tenth of what lies behind the capsule still shows through.
        base.setAlphaF(0.9);
        painter.fillPath(shape, base);
    } else {
        platform::ui::Paint::fillUltraThinMaterial(painter, shape);
        painter.fillPath(shape, platform::ui::Paint::ink(palette, 0.08));
    }
    platform::ui::Paint::strokeInside(painter, shape, platform::ui::Paint::ink(palette, 0.12), 0.75);
}

// A selected label: the page's link colour, the accent shade that reads on either appearance.
QColor selectedLabel(const QPalette& palette) { return palette.color(QPalette::Link); }

constexpr double symbolSize = 11;
constexpr double labelSpacing = 8;
constexpr double badgeHorizontalPadding = 7;

// Tabs use size 12 and chips size 10. Measuring and painting both take the font from here, which
// keeps the computed widths true to the drawn text.
QFont titleFont(TranscriptionModelsCapsuleButton::Kind kind) {
    return platform::ui::qFont(platform::ui::FontSpec::system(kind == TranscriptionModelsCapsuleButton::Kind::tab ? 12 : 10,
                                                              platform::ui::semiboldWeight));
}
QFont badgeFont() { return platform::ui::qFont(platform::ui::FontSpec::system(10, platform::ui::semiboldWeight)); }

}  // namespace

QColor TranscriptionModelsTabButtonStyle::labelColor(const QPalette& palette) const {
    return isSelected ? selectedLabel(palette) : Colors::secondary(palette);
}

// An unselected tab paints no background, so whatever is behind it shows, while an unselected chip
// keeps a faint capsule.
void TranscriptionModelsTabButtonStyle::drawBackground(QPainter& painter, const QRectF& rect, const QPalette& palette) const {
    if (isSelected) drawGlassCapsule(painter, rect, palette);
}

QColor TranscriptionModelsFilterChipStyle::labelColor(const QPalette& palette) const {
    return isSelected ? selectedLabel(palette) : Colors::secondary(palette);
}

void TranscriptionModelsFilterChipStyle::drawBackground(QPainter& painter, const QRectF& rect, const QPalette& palette) const {
    if (isSelected)
        drawGlassCapsule(painter, rect, palette);
    else
        painter.fillPath(capsule(rect), Colors::primary(palette, 0.05));
}

// The scale rests at 1.0, and its change callback requests a repaint, which is how the steps of
// the animation become visible.
TranscriptionModelsCapsuleButton::TranscriptionModelsCapsuleButton(Kind kind, std::string title, std::string symbol,
                                                                   std::optional<std::string> badge, QWidget* parent)
    : QAbstractButton(parent), kind_(kind), symbol_(std::move(symbol)), badge_(std::move(badge)), scale_(1.0, [this](const double&) { update(); }) {
    setText(QString::fromStdString(title));
    setCursor(Qt::PointingHandCursor);
    // The button takes focus through the Tab key but not through a click.
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::pressed, this,
            [this] { scale_.animate(TranscriptionModelsPressScale::pressed, TranscriptionModelsPressScale::animation()); });
    // released is also emitted when the pointer is dragged off the pressed button, where clicked
    // is not, so the scale returns to 1.0 in that case too.
    connect(this, &QAbstractButton::released, this, [this] { scale_.animate(1.0, TranscriptionModelsPressScale::animation()); });
}

// The selected flag is separate from the checked state of QAbstractButton, and a click does not
// change it here; the owner has to set it.
void TranscriptionModelsCapsuleButton::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    update();
}

QSize TranscriptionModelsCapsuleButton::sizeHint() const {
    double width = QFontMetricsF(titleFont(kind_)).horizontalAdvance(text());
    if (!symbol_.empty()) width += symbolSize + labelSpacing;
    if (badge_) width += labelSpacing + QFontMetricsF(badgeFont()).horizontalAdvance(QString::fromStdString(*badge_)) + 2 * badgeHorizontalPadding;
    // A tab's content counts as at least 136 wide, so short titles give tabs of equal width:
    // content of 100 gives 136 + 20 = 156, content of 150.2 gives 171. A chip has no minimum, so
    // 100 gives 120. Rounding up keeps a fraction of a point from being cut off.
    if (kind_ == Kind::tab) return {int(std::ceil(std::max(width, 136.0) + 20)), 32};
    return {int(std::ceil(width + 20)), 32};
}

QColor TranscriptionModelsCapsuleButton::labelColor() const {
    return kind_ == Kind::tab ? TranscriptionModelsTabButtonStyle{selected_}.labelColor(palette())
                              : TranscriptionModelsFilterChipStyle{selected_}.labelColor(palette());
}

void TranscriptionModelsCapsuleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    // Moving the centre to the origin, scaling and moving back makes the button scale about its
    // centre instead of its top left corner.
    painter.translate(bounds.center());
    painter.scale(scale(), scale());
    painter.translate(-bounds.center());
    if (kind_ == Kind::tab)
        TranscriptionModelsTabButtonStyle{selected_}.drawBackground(painter, bounds, palette());
    else
        TranscriptionModelsFilterChipStyle{selected_}.drawBackground(painter, bounds, palette());

    const QColor color = labelColor();
    const QFont font = titleFont(kind_);
    double contentWidth = QFontMetricsF(font).horizontalAdvance(text());
    if (!symbol_.empty()) contentWidth += symbolSize + labelSpacing;
    const QString badgeText = badge_ ? QString::fromStdString(*badge_) : QString();
    const double badgeWidth = badge_ ? QFontMetricsF(badgeFont()).horizontalAdvance(badgeText) + 2 * badgeHorizontalPadding : 0;
    if (badge_) contentWidth += labelSpacing + badgeWidth;
    // Symbol, title and badge are centred as one group. In a button 156 wide with content of 100,
    // drawing starts at 78 - 50 = 28, and x then moves right past each part.
    double x = bounds.center().x() - contentWidth / 2;
    const double midY = bounds.center().y();
    if (!symbol_.empty()) {
        platform::ui::Icons::draw(painter, symbol_, QRectF(x, midY - symbolSize / 2, symbolSize, symbolSize), color, platform::ui::semiboldWeight);
        x += symbolSize + labelSpacing;
    }
    painter.setFont(font);
    painter.setPen(color);
    const double titleWidth = QFontMetricsF(font).horizontalAdvance(text());
    // The extra 1 leaves room for rounding, so the last letter is not cut off; x advances by the
    // measured width alone.
    painter.drawText(QRectF(x, bounds.top(), titleWidth + 1, bounds.height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    x += titleWidth;
    if (badge_) {
        x += labelSpacing;
        // badgeWidth already includes the padding, so centring the text leaves 7 on either side.
        // The pen is still the label colour, which the badge text shares with the title.
        const QRectF badgeRect(x, midY - 8, badgeWidth, 16);
        painter.fillPath(capsule(badgeRect), Colors::primary(palette(), selected_ ? 0.06 : 0.045));
        painter.setFont(badgeFont());
        painter.drawText(badgeRect, Qt::AlignCenter, badgeText);
    }
}

}  // namespace sonatrasettings
