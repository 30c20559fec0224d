#pragma once

#include <mireluneoverlays/OverlayTranscriptionTextStyle.h>

#include <QWidget>

#include <optional>
#include <string>

namespace mireluneoverlays {

class AnimatedTranscriptionText;
class LiquidGradientGlassView;

// What the Siri text bubble holds, and how its rows are spaced.
struct SiriOrbMetadataOverlayContent {
    std::optional<std::string> promptName;
    std::optional<std::string> microphoneName;
    std::optional<std::string> liveTranscriptionText;
    double transcriptionFontSize = 13;
    OverlayTranscriptionTextStyle transcriptionStyle;
    double transcriptionMaxWidth = 420;
    bool liquidGradientEnabled = true;

    // A name that is present and not empty (not trimmed).
    bool hasMetadata() const;
    std::optional<std::string> normalizedLiveTranscriptionText() const;
    bool hasContent() const { return hasMetadata() || normalizedLiveTranscriptionText().has_value(); }
    // Between the name rows and the live text.
    double spacing() const { return hasMetadata() && normalizedLiveTranscriptionText() ? 10 : 2; }

    static constexpr double padding = 14;
    static constexpr double cornerRadius = 18;
};

// The Siri text bubble: the prompt and microphone names over the live text, on a rounded
// backing that turns to the thinking glass with the first live text and stays so while the
// widget lives. Shows nothing without content.
class SiriOrbMetadataOverlay final : public QWidget {
    Q_OBJECT

public:
    explicit SiriOrbMetadataOverlay(SiriOrbMetadataOverlayContent content, QWidget* parent = nullptr);

    void setContent(SiriOrbMetadataOverlayContent content);
    const SiriOrbMetadataOverlayContent& content() const { return content_; }
    bool hasReceivedTranscriptionText() const { return hasReceivedTranscriptionText_; }

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void layOut();
    double promptHeight() const;
    double microphoneHeight() const;

    class NameRows;

    SiriOrbMetadataOverlayContent content_;
    bool hasReceivedTranscriptionText_ = false;
    NameRows* names_;
    AnimatedTranscriptionText* text_ = nullptr;
    LiquidGradientGlassView* glass_ = nullptr;
};

// The status capsule of the armed Siri look: a microphone and one line of text on frosted glass.
class SiriOrbStatusOverlay final : public QWidget {
    Q_OBJECT

public:
    explicit SiriOrbStatusOverlay(std::string text, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string text_;
};

}  // namespace mireluneoverlays
