#pragma once

#include <sonatrasettings/dictation/WaveformView.h>

#include <QWidget>

namespace sonatrasettings {

// Paints a WaveformView: centred bars (red while recording, else the accent) at least 3 points
// high, and the blue playhead while a playback runs.
class WaveformWidget final : public QWidget {
    Q_OBJECT

public:
    explicit WaveformWidget(QWidget* parent = nullptr);
    void setView(WaveformView view);
    const WaveformView& view() const { return view_; }
    QSize sizeHint() const override { return {200, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WaveformView view_;
};

}  // namespace sonatrasettings
