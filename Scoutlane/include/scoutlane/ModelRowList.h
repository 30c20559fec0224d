#pragma once

#include <keelbase/providers/AIModelReference.h>

#include <QAbstractScrollArea>

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace scoutlane {

// A scrolling list of model rows with their favourite stars, group headings, dividers and a
// message line. It paints only the items in view, however many models there are; a list with a
// fade length fades over it at both edges. What a hover or a click does is the owner's: a
// subclass hears of them by the index of the item it gave. Main thread.
class ModelRowList : public QAbstractScrollArea {
public:
    struct Row {
        keelbase::AIModelReference model;
        bool isSelected = false;
        bool isFavorite = false;
        bool isHovered = false;
        bool showsID = false;  // the id under the name
    };
    struct Divider {
        double verticalPadding = 0;
        double horizontalPadding = 4;
    };
    struct Heading {
        std::string text;
    };
    struct Message {
        std::string text;
    };
    using Item = std::variant<Row, Divider, Heading, Message>;

    struct Metrics {
        double topPadding = 0;
        double bottomPadding = 0;
        double sidePadding = 0;
        double starSize = 0;       // the star's square, its symbol 12 points
        double checkmarkSize = 0;  // the selected row's check mark
        double fadeLength = 0;     // 0: no fade
    };

    explicit ModelRowList(Metrics metrics, QWidget* parent = nullptr);

    // In content coordinates.
    QRectF itemRect(std::size_t index) const;
    // The part of a row that marks a favourite: its leading padding, the star and half the gap
    // after it, so a click lands on whichever of star and name is nearer.
    QRectF starRect(std::size_t index) const;
    // Viewport coordinates at the current scroll position.
    QPointF viewportPoint(QPointF contentPoint) const;
    // Rows drawn by the last paint.
    std::size_t lastPaintedRowCount() const { return lastPaintedRowCount_; }
    double contentHeight() const;

protected:
    void setRowItems(std::vector<Item> items, std::vector<std::string> highlightTerms);
    // The row under the pointer, none when it is over no row or has left the list.
    virtual void rowHovered(std::optional<std::size_t> index) = 0;
    // A left click on a row: on its star, or elsewhere on it.
    virtual void rowClicked(std::size_t index, bool onStar) = 0;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    double itemHeight(const Item& item) const;
    std::optional<std::size_t> rowAt(QPointF viewportPoint) const;
    void updateScrollRange();
    void paintItems(QPainter& painter);
    void paintRow(QPainter& painter, const Row& row, const QRectF& rect) const;

    Metrics metrics_;
    std::vector<Item> rowItems_;
    std::vector<double> tops_;
    std::vector<std::string> highlightTerms_;
    std::size_t lastPaintedRowCount_ = 0;
};

}  // namespace scoutlane
