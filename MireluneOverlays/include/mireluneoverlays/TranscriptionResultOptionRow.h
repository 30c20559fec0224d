#pragma once

#include <QAbstractButton>
#include <QColor>

#include <functional>
#include <string>

namespace mireluneoverlays {

// How an option row looks in one look of the result card.
struct TranscriptionResultOptionRowLook {
    double fontSize = 12;
    QColor selectedForegroundStyle;
    QColor defaultForegroundStyle;
    QColor selectedFillStyle;
    QColor defaultFillStyle;
    QColor selectedStrokeStyle;
    QColor defaultStrokeStyle;
    double cornerRadius = 20;
    double verticalPadding = 6;
    double horizontalPadding = 10;
    double minHeight = 32;
    friend bool operator==(const TranscriptionResultOptionRowLook&, const TranscriptionResultOptionRowLook&) = default;
};

// One choice of the result card: a dot column (the dot only when selected, the column always,
// so every text starts at the same indent) and the wrapped text, on a rounded fill with an
// outline. A click runs `onSelect`. For accessibility it is one element, named by its text.
class TranscriptionResultOptionRow final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr double dotSize = 7;
    static constexpr double spacing = 8;

    TranscriptionResultOptionRow(std::string text, bool isSelected, TranscriptionResultOptionRowLook look, std::function<void()> onSelect,
                                 QWidget* parent = nullptr);

    bool isSelected() const { return isSelected_; }
    void setSelected(bool selected);
    // Where the text is drawn, in the row's coordinates.
    QRectF textRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string text_;
    bool isSelected_;
    TranscriptionResultOptionRowLook look_;
};

}  // namespace mireluneoverlays
