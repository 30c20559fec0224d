#pragma once

#include <platform/ui/Binding.h>

#include <QTextEdit>

#include <optional>
#include <string>

namespace sonatrasettings {

// The vertical metrics of the editor's font, as QFontMetricsF gives them (descent positive).
struct PromptLineMetrics {
    double ascent = 0;
    double descent = 0;
    double leading = 0;
    friend bool operator==(const PromptLineMetrics&, const PromptLineMetrics&) = default;
};

// The editor's height rule. Three lines of the font plus 2 points, rounded up, is the floor.
double autoSizingPromptMinimumHeight(const PromptLineMetrics& metrics);
// The width the text is laid out at: the viewport's, at least 1 (before the first layout the
// viewport is 0 wide).
double autoSizingPromptLayoutWidth(double viewportWidth);
// The height for text whose layout is `laidOutHeight` tall: max(minimum, ⌈laidOutHeight + 2⌉).
double autoSizingPromptTargetHeight(const PromptLineMetrics& metrics, double laidOutHeight);
// The height to take from `current` for `target`: none while the two lie within 0.5 points.
std::optional<double> autoSizingPromptHeightChange(double current, double target);

// A borderless plain-text editor without scroll bars that is as tall as its laid-out text plus
// 2 points, never less than three lines, with no upper limit. It draws no background: the row
// that embeds it adds margins, background and border. Edits write the whole text through the
// binding; refresh() brings in a text changed from outside. Main thread.
class AutoSizingPromptTextEditor final : public QTextEdit {
    Q_OBJECT

public:
    explicit AutoSizingPromptTextEditor(platform::ui::Binding<std::string> text, QWidget* parent = nullptr);

    // Re-reads the binding: a different text replaces the document (an equal one leaves the
    // caret and selection alone), then re-measures.
    void refresh();
    // The current height in points.
    double measuredHeight() const { return measuredHeight_; }
    // Lays the whole text out at the current width and takes the new height past the dead band.
    void updateHeight();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyFont();
    void textEdited();
    PromptLineMetrics lineMetrics() const;

    platform::ui::Binding<std::string> text_;
    double measuredHeight_ = 0;
    bool replacingText_ = false;
};

}  // namespace sonatrasettings
