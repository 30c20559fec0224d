#pragma once

#include <QLayout>

namespace platform::ui {

// A leading and a trailing widget at their size hints: on one line, the trailing one at the
// trailing edge, while both fit the width; otherwise the trailing one on a line of its own below,
// still at the trailing edge. Its height follows its width, so a larger font or a narrower window
// moves the trailing widget down rather than widening the row. Owns its items.
class TrailingWrapLayout final : public QLayout {
public:
    TrailingWrapLayout(QWidget* leading, QWidget* trailing, QWidget* parent = nullptr);
    ~TrailingWrapLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

    // Whether both widgets share one line at `width`, margins included.
    bool fitsOneLine(int width) const;

private:
    QSize hint(int index) const;
    int gap() const;
    int oneLineWidth() const;

    QLayoutItem* items_[2] = {nullptr, nullptr};
};

}  // namespace platform::ui
