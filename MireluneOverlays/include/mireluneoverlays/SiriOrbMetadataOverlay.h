#pragma once

#include <mireluneoverlays/SiriTextOverlayPresentation.h>

#include <QWidget>

#include <string>

namespace mireluneoverlays {

class AnimatedTranscriptionText;
class LiquidGradientGlassView;

// The Siri text bubble: the prompt and microphone names over the live text, on a rounded
// backing that turns to the thinking glass with the first live text and stays so while the
// widget lives. Shows nothing without content.
class SiriOrbMetadataOverlay final : public QWidget {
    Q_OBJECT

public:
    static constexpr double padding = 14;
    static constexpr double cornerRadius = 18;

    explicit SiriOrbMetadataOverlay(SiriTextOverlayPresentation content, QWidget* parent = nullptr);

    void setContent(SiriTextOverlayPresentation content);
    const SiriTextOverlayPresentation& content() const { return content_; }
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

    SiriTextOverlayPresentation content_;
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
