#pragma once

#include <scoutlane/ModelSearchPanel.h>

#include <QAbstractScrollArea>

#include <functional>

namespace scoutlane {

// The panel's scrolling list: paints only the items in view, however many models there are.
class ModelListWidget final : public QAbstractScrollArea {
public:
    static constexpr double topPadding = 10;
    static constexpr double bottomPadding = 24;
    static constexpr double sidePadding = 16;
    static constexpr double starSize = 18;

    // `changed` runs after an action changed the panel's state.
    ModelListWidget(ModelSearchPanel& panel, std::function<void()> changed, QWidget* parent = nullptr);

    void setItems(std::vector<ModelListItem> items, std::vector<std::string> highlightTerms);
    const std::vector<ModelListItem>& items() const { return items_; }
    // Each item's top and height in content coordinates.
    QRectF itemRect(std::size_t index) const;
    // Rows drawn by the last paint.
    std::size_t lastPaintedRowCount() const { return lastPaintedRowCount_; }
    // The scroll value that centres the row element of `key` in the viewport (clamped); none when
    // no row has it.
    std::optional<int> scrollValueCentring(const std::string& key) const;
    void scrollToKey(const std::string& key);
    double contentHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    double itemHeight(const ModelListItem& item) const;
    std::optional<std::size_t> itemAt(QPointF viewportPoint) const;
    void updateScrollRange();
    void paintRow(QPainter& painter, const ModelRowItem& row, const QRectF& rect) const;

    ModelSearchPanel& panel_;
    std::function<void()> changed_;
    std::vector<ModelListItem> items_;
    std::vector<double> tops_;
    std::vector<std::string> highlightTerms_;
    std::size_t lastPaintedRowCount_ = 0;
};

}  // namespace scoutlane
