#pragma once

#include <QWidget>

namespace mirelunefeaturecore {

// The voice level bar: a cyan rounded bar, 8 high, as opaque as four times the peak level (at
// most 1) while capturing and clear otherwise; `presence` scales it from 0.85 and fades it as it
// comes and goes. Main thread.
class CoreSiriWaveView final : public QWidget {
    Q_OBJECT

public:
    explicit CoreSiriWaveView(QWidget* parent = nullptr);

    static double fillOpacity(double peakLevel, bool isCapturing);

    void setLevel(double peakLevel, bool isCapturing);
    void setPresence(double presence);
    double peakLevel() const { return peakLevel_; }
    bool isCapturing() const { return isCapturing_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double peakLevel_ = 0;
    bool isCapturing_ = false;
    double presence_ = 1;
};

}  // namespace mirelunefeaturecore
