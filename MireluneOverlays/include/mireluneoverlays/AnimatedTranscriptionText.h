#pragma once

#include <mireluneoverlays/AnimatedTranscriptionTextModel.h>
#include <mireluneoverlays/OverlayTranscriptionTextStyle.h>
#include <mireluneoverlays/TranscriptionTokenFlowLayout.h>

#include <QWidget>

#include <optional>
#include <string>

namespace mireluneoverlays {

// The live transcript: tokens in wrapped lines with a caret, or, from 25 tokens on, one wrapped
// text run with a caret glyph. Nothing in it animates. Its state lives as long as the widget.
class AnimatedTranscriptionText final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        std::string text;
        double fontSize = 13;
        OverlayTranscriptionTextStyle style;
        double maxWidth = 420;
        TextAlignment alignment = TextAlignment::center;
        std::optional<double> wrapSlackOverride;
    };

    explicit AnimatedTranscriptionText(Inputs inputs, QWidget* parent = nullptr);

    // New inputs, as when the caller rebuilds the view; a new text is scheduled for display.
    void setInputs(Inputs inputs);
    const AnimatedTranscriptionTextModel& model() const { return model_; }

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double frameWidth() const;
    std::vector<platform::Size> subviewSizes() const;
    void paintTokens(QPainter& painter);
    void paintBulk(QPainter& painter);
    platform::Size bulkSize() const;

    Inputs inputs_;
    AnimatedTranscriptionTextModel model_;
    bool appeared_ = false;
};

}  // namespace mireluneoverlays
