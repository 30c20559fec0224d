#include <sonatrasettings/polish/PromptRowView.h>

#include <platform/ui/Appearance.h>
#include <platform/ui/Icons.h>
#include <platform/ui/SemanticColors.h>
#include <platform/ui/TextMeasurer.h>

#include <QPainter>
#include <QPainterPath>

namespace sonatrasettings {
namespace {

using platform::ui::FontSpec;

constexpr double rowHorizontalPadding = 16;
constexpr double promptRowHeight = 38;
constexpr double promptRowSpacing = 8;
constexpr double keycapSpacing = 3;
constexpr double keycapHorizontalPadding = 5;
constexpr double keycapHeight = 18;
constexpr double promptChevronSize = 10;

const FontSpec promptNameFont = FontSpec::system(13, platform::ui::mediumWeight);
// Regular rather than light: thin strokes of the secondary colour fall below 4.5:1.
const FontSpec modelFont = FontSpec::system(11);
const FontSpec keycapFont = FontSpec::system(10, platform::ui::semiboldWeight);
const FontSpec sideFont = FontSpec::system(9, platform::ui::boldWeight);

double textWidth(const std::string& text, const FontSpec& font) { return platform::ui::TextMeasurer::shared().width(text, font); }

}  // namespace

PromptRowView::PromptRowView(PromptRowModel model, QWidget* parent) : QAbstractButton(parent), model_(std::move(model)) {
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QString::fromStdString(model_.displayName));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize PromptRowView::sizeHint() const { return {320, static_cast<int>(promptRowHeight)}; }

double PromptRowView::keycapWidth(const std::string& label) {
    if (const auto parts = sidedModifierParts(label))
        return textWidth(parts->side, sideFont) + 1 + textWidth(parts->symbol, keycapFont) + 2 * keycapHorizontalPadding;
    return textWidth(label, keycapFont) + 2 * keycapHorizontalPadding;
}

double PromptRowView::paintKeycaps(QPainter& painter, double right, double centreY) const {
    double width = 0;
    for (const auto& label : model_.keycaps) width += keycapWidth(label);
    if (!model_.keycaps.empty()) width += keycapSpacing * static_cast<double>(model_.keycaps.size() - 1);
    const auto colors = keycapColors(platform::ui::colorScheme(*this));
    double x = right - width;
    for (const auto& label : model_.keycaps) {
        const QRectF cap(x, centreY - keycapHeight / 2, keycapWidth(label), keycapHeight);
        QPainterPath shape;
        shape.addRoundedRect(cap.adjusted(0.375, 0.375, -0.375, -0.375), 4, 4);
        painter.fillPath(shape, colors.fill);
        painter.setPen(QPen(colors.border, 0.75));
        painter.drawPath(shape);
        painter.setPen(platform::ui::SemanticColors::primary(*this));
        const auto content = cap.adjusted(keycapHorizontalPadding, 0, -keycapHorizontalPadding, 0);
        if (const auto parts = sidedModifierParts(label)) {
            painter.setFont(platform::ui::qFont(sideFont));
            const double sideWidth = textWidth(parts->side, sideFont);
            painter.drawText(QRectF(content.left(), content.top(), sideWidth, content.height()), Qt::AlignCenter,
                             QString::fromStdString(parts->side));
            painter.setFont(platform::ui::qFont(keycapFont));
            painter.drawText(content.adjusted(sideWidth + 1, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                             QString::fromStdString(parts->symbol));
        } else {
            painter.setFont(platform::ui::qFont(keycapFont));
            painter.drawText(content, Qt::AlignCenter, QString::fromStdString(label));
        }
        x += cap.width() + keycapSpacing;
    }
    return width;
}

void PromptRowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double centreY = height() / 2.0;
    const double chevronLeft = width() - rowHorizontalPadding - promptChevronSize;
    platform::ui::Icons::draw(painter, "chevron.right", QRectF(chevronLeft, centreY - promptChevronSize / 2, promptChevronSize, promptChevronSize),
                              platform::ui::SemanticColors::secondary(*this), platform::ui::boldWeight);
    double trailing = chevronLeft - promptRowSpacing;
    if (!model_.keycaps.empty()) trailing -= paintKeycaps(painter, trailing, centreY) + promptRowSpacing;

    double x = rowHorizontalPadding;
    const auto name = QString::fromStdString(model_.displayName);
    painter.setFont(platform::ui::qFont(promptNameFont));
    painter.setPen(platform::ui::SemanticColors::primary(*this));
    const QRectF nameRect(x, 0, std::max(0.0, trailing - x), height());
    painter.drawText(nameRect, Qt::AlignVCenter | Qt::AlignLeft, painter.fontMetrics().elidedText(name, Qt::ElideRight, int(nameRect.width())));
    if (!model_.modelDisplayName) return;
    x += textWidth(model_.displayName, promptNameFont) + 4;
    if (x >= trailing) return;
    painter.setFont(platform::ui::qFont(modelFont));
    painter.setPen(platform::ui::SemanticColors::secondary(*this));
    const auto text = QString::fromStdString(platform::ui::localized("(%@)", {*model_.modelDisplayName}));
    painter.drawText(QRectF(x, 0, trailing - x, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(text, Qt::ElideRight, int(trailing - x)));
}

}  // namespace sonatrasettings
