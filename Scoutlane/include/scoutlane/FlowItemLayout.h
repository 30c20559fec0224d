#pragma once

#include <scoutlane/FittingRowLayout.h>
#include <scoutlane/FlowLayout.h>

#include <QLayout>
#include <QList>

namespace scoutlane {

// A QLayout over the pure layouts: each item is laid out at its size hint (its ideal size).
// Owns its items.
class PlacingLayout : public QLayout {
public:
    using QLayout::QLayout;
    ~PlacingLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    void setGeometry(const QRect& rect) override;

protected:
    std::vector<LayoutSize> idealSizes() const;
    virtual std::vector<LayoutPlacement> place(const LayoutRect& bounds) const = 0;

private:
    QList<QLayoutItem*> items_;
};

// Wrapping tabs and chips; its height follows its width.
class FlowItemLayout final : public PlacingLayout {
public:
    explicit FlowItemLayout(double spacing, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;

protected:
    std::vector<LayoutPlacement> place(const LayoutRect& bounds) const override;

private:
    FlowLayout flow_;
};

// One row of chips that shows only those that fit.
class FittingRowItemLayout final : public PlacingLayout {
public:
    explicit FittingRowItemLayout(double spacing, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSize() const override;

protected:
    std::vector<LayoutPlacement> place(const LayoutRect& bounds) const override;

private:
    FittingRowLayout row_;
};

}  // namespace scoutlane
