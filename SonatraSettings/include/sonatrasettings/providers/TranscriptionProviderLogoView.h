/*
 * Draws one provider's logo tile from a model the widget holds by value, so a change to the
 * caller's copy needs setModel to reach it.
 */
#pragma once

#include <sonatrasettings/providers/TranscriptionProviderLogoViewModel.h>

#include <QWidget>

namespace sonatrasettings {

// Paints a TranscriptionProviderLogoViewModel at its size. Main thread.
class TranscriptionProviderLogoView final : public QWidget {
    Q_OBJECT

public:
    explicit TranscriptionProviderLogoView(TranscriptionProviderLogoViewModel model, QWidget* parent = nullptr);
    // The reference is to the widget's own member, so it must not outlive the widget.
    const TranscriptionProviderLogoViewModel& model() const { return model_; }
    void setModel(TranscriptionProviderLogoViewModel model);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TranscriptionProviderLogoViewModel model_;
};

}  // namespace sonatrasettings
