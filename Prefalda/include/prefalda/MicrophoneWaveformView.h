#pragma once

#include <prefalda/MicrophoneLevelHistory.h>

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace prefalda {

struct CaptureDiagnostics;
class PrefaldaModelProtocol;

// The remote microphone's level meter over the capture diagnostics, both read from the model's
// one diagnostics value at each of its changes. Main thread.
class MicrophoneWaveformView final : public QWidget {
    Q_OBJECT

public:
    struct DiagnosticRow {
        std::string label;  // with its colon
        std::string value;
        bool secondary = true;
        friend bool operator==(const DiagnosticRow&, const DiagnosticRow&) = default;
    };
    // The six counter rows, then the last error and the last payload while they are not empty.
    static std::vector<DiagnosticRow> diagnosticRows(const CaptureDiagnostics& diagnostics);

    explicit MicrophoneWaveformView(PrefaldaModelProtocol& model, QWidget* parent = nullptr);

    const MicrophoneLevelHistory& history() const { return history_; }
    bool showsCapturing() const { return isCapturing_; }
    QLabel* statusLabel() const { return status_; }
    int shownDiagnosticRows() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void modelChanged();
    void showDiagnostics(const CaptureDiagnostics& diagnostics);

    PrefaldaModelProtocol& model_;
    MicrophoneLevelHistory history_;
    bool isCapturing_ = false;
    QWidget* dot_ = nullptr;
    QWidget* meter_ = nullptr;
    QLabel* status_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
};

}  // namespace prefalda
