#include <scoutlane/ModelListWidget.h>

#include <scoutlane/HighlightedText.h>

#include <platform/ui/Appearance.h>
#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/SemanticColors.h>
#include <platform/ui/TextMeasurer.h>

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace scoutlane {

namespace {

using platform::ui::FontSpec;

const FontSpec nameFont(bool selected) { return FontSpec::system(12, selected ? platform::ui::boldWeight : platform::ui::mediumWeight); }
const FontSpec idFont() { return FontSpec::system(10); }
const FontSpec headerFont() { return FontSpec::system(10, platform::ui::boldWeight); }
const FontSpec emptyFont() { return FontSpec::system(11); }

double lineHeight(const FontSpec& font) { return platform::ui::TextMeasurer::shared().lineHeight(font); }

}  // namespace

ModelListWidget::ModelListWidget(ModelSearchPanel& panel, std::function<void()> changed, QWidget* parent)
    : QAbstractScrollArea(parent), panel_(panel), changed_(std::move(changed)) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        panel_.scrollOffsetChanged(topPadding - value);
        viewport()->update();
        changed_();
    });
}

void ModelListWidget::setItems(std::vector<ModelListItem> items, std::vector<std::string> highlightTerms) {
    items_ = std::move(items);
    highlightTerms_ = std::move(highlightTerms);
    tops_.clear();
    double top = topPadding;
    for (const auto& item : items_) {
        tops_.push_back(top);
        top += itemHeight(item);
    }
    updateScrollRange();
    viewport()->update();
}

double ModelListWidget::itemHeight(const ModelListItem& item) const {
    if (const auto* row = std::get_if<ModelRowItem>(&item)) {
        const double name = lineHeight(nameFont(row->isSelected));
        return 12 + (row->showsSecondLine ? name + 2 + lineHeight(idFont()) : std::max(name, starSize));
    }
    if (const auto* divider = std::get_if<ModelDividerItem>(&item)) return 1 + 2 * divider->verticalPadding;
    if (std::holds_alternative<ModelGroupHeaderItem>(item)) return 6 + lineHeight(headerFont()) + 2;
    return 32 + lineHeight(emptyFont());
}

double ModelListWidget::contentHeight() const {
    return tops_.empty() ? topPadding + bottomPadding : tops_.back() + itemHeight(items_.back()) + bottomPadding;
}

QRectF ModelListWidget::itemRect(std::size_t index) const {
    return {sidePadding, tops_[index], viewport()->width() - 2 * sidePadding, itemHeight(items_[index])};
}

void ModelListWidget::updateScrollRange() {
    const int range = std::max(0, static_cast<int>(std::ceil(contentHeight())) - viewport()->height());
    verticalScrollBar()->setRange(0, range);
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
}

void ModelListWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

std::optional<int> ModelListWidget::scrollValueCentring(const std::string& key) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto* row = std::get_if<ModelRowItem>(&items_[i]);
        if (!row || row->key != key) continue;
        // The row's key element is its 1 × 1 top-leading corner.
        const double target = tops_[i] + 0.5 - viewport()->height() / 2.0;
        return std::clamp(static_cast<int>(std::lround(target)), 0, verticalScrollBar()->maximum());
    }
    return std::nullopt;
}

void ModelListWidget::scrollToKey(const std::string& key) {
    if (const auto value = scrollValueCentring(key)) verticalScrollBar()->setValue(*value);
}

std::optional<std::size_t> ModelListWidget::itemAt(QPointF point) const {
    const double y = point.y() + verticalScrollBar()->value();
    const auto after = std::upper_bound(tops_.begin(), tops_.end(), y);
    if (after == tops_.begin()) return std::nullopt;
    const auto index = static_cast<std::size_t>(after - tops_.begin() - 1);
    return y < tops_[index] + itemHeight(items_[index]) ? std::optional(index) : std::nullopt;
}

void ModelListWidget::paintRow(QPainter& painter, const ModelRowItem& row, const QRectF& rect) const {
    using platform::ui::SemanticColors::accent;
    using platform::ui::SemanticColors::primary;
    using platform::ui::SemanticColors::secondary;
    const auto shape = platform::ui::Paint::roundedRect(rect, 4);
    if (row.isSelected) {
        painter.fillPath(shape, accent(*this, 0.12));
    } else if (row.isHovered) {
        painter.fillPath(shape, primary(*this, 0.06));
    }
    const QRectF content = rect.adjusted(8, 6, -8, -6);
    const QRectF star(content.left(), content.center().y() - starSize / 2, starSize, starSize);
    platform::ui::Icons::draw(painter, row.isFavorite ? "star.fill" : "star", star.adjusted(3, 3, -3, -3),
                              row.isFavorite ? platform::ui::Paint::orange() : secondary(*this, 0.35));
    const double textX = star.right() + 8;
    const auto name = nameFont(row.isSelected);
    const double nameHeight = lineHeight(name);
    const double nameTop = row.showsSecondLine ? content.top() : content.center().y() - nameHeight / 2;
    HighlightedText::draw(painter, splitText(row.model.displayName, highlightTerms_), name, {textX, nameTop},
                          primary(*this), primary(*this));
    if (row.showsSecondLine) {
        HighlightedText::draw(painter, splitText(row.model.id, highlightTerms_), idFont(),
                              {textX, nameTop + nameHeight + 2}, secondary(*this), primary(*this));
    }
    if (row.isSelected) {
        platform::ui::Icons::draw(painter, "checkmark", QRectF(content.right() - 12, content.center().y() - 6, 12, 12),
                                  accent(*this), platform::ui::boldWeight);
    }
}

void ModelListWidget::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const double offset = verticalScrollBar()->value();
    painter.translate(0, -offset);
    lastPaintedRowCount_ = 0;
    const auto first = std::upper_bound(tops_.begin(), tops_.end(), offset);
    std::size_t index = first == tops_.begin() ? 0 : static_cast<std::size_t>(first - tops_.begin() - 1);
    for (; index < items_.size() && tops_[index] < offset + viewport()->height(); ++index) {
        const QRectF rect = itemRect(index);
        const auto& item = items_[index];
        if (const auto* row = std::get_if<ModelRowItem>(&item)) {
            paintRow(painter, *row, rect);
            ++lastPaintedRowCount_;
        } else if (const auto* divider = std::get_if<ModelDividerItem>(&item)) {
            painter.fillRect(rect.adjusted(divider->horizontalPadding, divider->verticalPadding, -divider->horizontalPadding,
                                           -divider->verticalPadding),
                             platform::ui::SemanticColors::primary(*this, 0.12));
        } else if (const auto* header = std::get_if<ModelGroupHeaderItem>(&item)) {
            painter.setPen(platform::ui::SemanticColors::secondary(*this, 0.8));
            painter.setFont(platform::ui::qFont(headerFont()));
            painter.drawText(rect.adjusted(8, 6, -8, -2), Qt::AlignLeft | Qt::AlignVCenter,
                             QString::fromStdString(
                                 platform::ui::localized("%@ (%lld)", {header->prefix, std::to_string(header->count)})));
        } else {
            painter.setPen(platform::ui::SemanticColors::secondary(*this));
            painter.setFont(platform::ui::qFont(emptyFont()));
            painter.drawText(rect, Qt::AlignCenter, QString::fromStdString(platform::ui::localized("No models found")));
        }
    }
}

void ModelListWidget::mouseMoveEvent(QMouseEvent* event) {
    const auto index = itemAt(event->position());
    const auto* row = index ? std::get_if<ModelRowItem>(&items_[*index]) : nullptr;
    const auto before = panel_.state().hoveredModelKey;
    if (before && (!row || row->key != *before)) panel_.hoverExit(*before);
    if (row) panel_.hoverEnter(row->key);
    if (panel_.state().hoveredModelKey != before) changed_();
}

void ModelListWidget::leaveEvent(QEvent* event) {
    QAbstractScrollArea::leaveEvent(event);
    if (const auto key = panel_.state().hoveredModelKey) {
        panel_.hoverExit(*key);
        changed_();
    }
}

void ModelListWidget::mousePressEvent(QMouseEvent* event) {
    const auto index = itemAt(event->position());
    if (!index) return;
    const auto* row = std::get_if<ModelRowItem>(&items_[*index]);
    if (!row) return;
    const auto model = row->model;
    const QRectF rect = itemRect(*index);
    if (event->position().x() < rect.left() + 8 + starSize + 4) {
        panel_.toggleFavorite(model.id, model.providerID);
    } else {
        panel_.choose(model);
    }
    changed_();
}

}  // namespace scoutlane
