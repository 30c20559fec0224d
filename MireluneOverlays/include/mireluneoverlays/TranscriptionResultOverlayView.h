#pragma once

#include <mireluneoverlays/TranscriptionResultOverlayContent.h>

#include <platform/ui/AnimatedValue.h>
#include <platform/ui/Binding.h>

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QLabel;
class QScrollArea;

namespace mireluneoverlays {

class OverlayButton;
class OverlayPanelBackground;
class TranscriptionResultCopyButton;

// What the result card's controls do.
struct TranscriptionResultOverlayActions {
    std::function<void(const std::string&)> onCopy;
    std::function<void(const std::string&)> onConfirm;
    std::function<void()> onDismiss;
    platform::ui::Binding<std::int64_t> selectedOptionIndex;
};

// The result card, filling its panel: the text or the choices with Apply (or Add), Copy and
// Cancel on a floating card, or, in the island look, a card that springs open from the notch
// with the title, the choices or text, and a close, Copy and Apply column. A new selection
// scrolls its row to the middle of the list. Main thread.
//
// The island's frost cannot blur what is behind it here, so a dark base lies under its
// translucent fill, darkening the desktop as the frost would.
class TranscriptionResultOverlayView final : public QWidget {
    Q_OBJECT

public:
    // The opacity of the island's base: over a white desktop its dimmest text (the unselected
    // choices, white at 0.72) still reads at 4.5:1.
    static constexpr double islandBaseOpacity = 0.6;

    TranscriptionResultOverlayView(TranscriptionResultOverlayContent content, TranscriptionResultOverlayActions actions,
                                   QWidget* parent = nullptr);

    // Another render of the same card: the selection, the texts.
    void setContent(TranscriptionResultOverlayContent content);
    const TranscriptionResultOverlayContent& content() const { return content_; }

    // The island card's shape as drawn now.
    QSizeF drawnIslandSize() const { return islandSize_.value(); }
    QScrollArea* optionsList() const { return optionsList_; }
    QScrollArea* textBlock() const { return textBlock_; }
    const std::vector<class TranscriptionResultOptionRow*>& rows() const { return rows_; }
    OverlayButton* confirmButton() const { return confirmButton_; }
    TranscriptionResultCopyButton* copyButton() const { return copyButton_; }
    // Cancel in the regular look, the close sign in the island's.
    QAbstractButton* dismissButton() const { return dismissButton_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void buildOptionsList(const std::vector<std::string>& options);
    void buildTextBlock();
    void layOut();
    void layOutRegular();
    void layOutIsland();
    QRectF regularCardRect() const;
    QRectF islandShapeRect() const;
    void scrollToSelection();
    double rowTop(std::size_t index) const;

    TranscriptionResultOverlayContent content_;
    TranscriptionResultOverlayActions actions_;
    bool animateIn_ = false;
    platform::ui::AnimatedValue<QSizeF> islandSize_;
    platform::ui::AnimatedValue<double> listScroll_;
    QWidget* body_ = nullptr;
    OverlayPanelBackground* background_ = nullptr;
    QLabel* title_ = nullptr;
    QScrollArea* optionsList_ = nullptr;
    QScrollArea* textBlock_ = nullptr;
    std::vector<TranscriptionResultOptionRow*> rows_;
    OverlayButton* confirmButton_ = nullptr;
    TranscriptionResultCopyButton* copyButton_ = nullptr;
    QAbstractButton* dismissButton_ = nullptr;
};

}  // namespace mireluneoverlays
