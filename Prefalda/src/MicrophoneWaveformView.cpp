#include <prefalda/MicrophoneWaveformView.h>

#include <prefalda/PrefaldaModelProtocol.h>

#include "PermissionColors.h"
#include "PrefaldaStrings.h"

#include <platform/ui/Icons.h>
#include <platform/ui/Notifier.h>
#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <base/Localizer.h>

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace prefalda {

namespace {

using platform::ui::FontSpec;

QFont monospaced(int weight) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(9);
    font.setWeight(QFont::Weight(weight));
    return font;
}

std::string formatted(const char* key, std::initializer_list<std::int64_t> numbers) {
    std::vector<std::string> arguments;
    for (std::int64_t n : numbers) arguments.push_back(std::to_string(n));
    return base::formatLocalized(localized(key), arguments);
}

// The values present when the meter is first shown add nothing to it.
MicrophoneLevelHistory startingHistory(const CaptureDiagnostics& diagnostics) {
    return {diagnostics.audioPeakLevel, diagnostics.isAudioCapturing};
}

// The recording or standby dot.
class CaptureDot final : public QWidget {
public:
    explicit CaptureDot(const bool& isCapturing) : isCapturing_(isCapturing) { setFixedSize(24, 24); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor green = permissioncolors::green(permissioncolors::schemeOf(palette()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(isCapturing_ ? permissioncolors::withOpacity(green, 0.15)
                                      : permissioncolors::withOpacity(palette().color(QPalette::WindowText), 0.05));
        painter.drawEllipse(rect());
        painter.setBrush(isCapturing_ ? green : palette().color(QPalette::PlaceholderText));
        painter.drawEllipse(QRectF(rect()).center(), 4, 4);
    }

private:
    const bool& isCapturing_;
};

// The 25 bars, centred on the strip's middle line.
class LevelMeter final : public QWidget {
public:
    LevelMeter(const MicrophoneLevelHistory& history, const bool& isCapturing) : history_(history), isCapturing_(isCapturing) {
        setFixedSize(147, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (std::size_t i = 0; i < history_.levels().size(); ++i) {
            const double h = MicrophoneLevelHistory::barHeight(history_.levels()[i]);
            const QRectF bar(double(i) * 6, 20 - h / 2, 3, h);
            if (isCapturing_) {
                QLinearGradient gradient(bar.bottomLeft(), bar.topLeft());
                gradient.setColorAt(0, QColor(0, 122, 255));
                gradient.setColorAt(0.5, QColor(175, 82, 222));
                gradient.setColorAt(1, QColor(255, 45, 85));
                painter.setBrush(gradient);
            } else {
                painter.setBrush(permissioncolors::withOpacity(palette().color(QPalette::PlaceholderText), 0.3));
            }
            painter.drawPath(platform::ui::Paint::roundedRect(bar, 1.5));
        }
    }

private:
    const MicrophoneLevelHistory& history_;
    const bool& isCapturing_;
};

}  // namespace

std::vector<MicrophoneWaveformView::DiagnosticRow> MicrophoneWaveformView::diagnosticRows(const CaptureDiagnostics& d) {
    const auto label = [](const char* key) { return localized(key) + ":"; };
    std::vector<DiagnosticRow> rows{
        {label("Onboarding.DiagnosticAudioLabel"), d.audioStatusText, true},
        {label("Onboarding.DiagnosticTransportLabel"),
         formatted("Onboarding.DiagnosticTransportValueFormat", {d.observedTransportPayloadCount, d.voicePayloadCandidateCount}), true},
        {label("Onboarding.DiagnosticDecodeLabel"),
         formatted("Onboarding.DiagnosticDecodeValueFormat", {d.decodedVoiceFrameCount, d.decodedVoiceSampleCount, d.decodeFailureCount}),
         true},
        {label("Onboarding.DiagnosticPacketLoggerLabel"), d.packetLoggerStatusText, true},
        {label("Onboarding.DiagnosticLoggerCountsLabel"),
         formatted("Onboarding.DiagnosticLoggerCountsValueFormat",
                   {d.packetLoggerParsedPacketCount, d.packetLoggerAcceptedPacketCount, d.packetLoggerAcceptedVoiceLikePacketCount,
                    d.packetLoggerEmittedEventCount}),
         true},
        {label("Onboarding.DiagnosticQueuedBytesLabel"), std::to_string(d.queuedMicrophoneByteCount), true},
    };
    if (d.lastAudioErrorText && !d.lastAudioErrorText->empty())
        rows.push_back({label("Onboarding.DiagnosticLastErrorLabel"), *d.lastAudioErrorText, false});
    if (d.packetLoggerLastAcceptedPayloadPreview && !d.packetLoggerLastAcceptedPayloadPreview->empty())
        rows.push_back({label("Onboarding.DiagnosticLastPayloadLabel"), *d.packetLoggerLastAcceptedPayloadPreview, false});
    return rows;
}

MicrophoneWaveformView::MicrophoneWaveformView(PrefaldaModelProtocol& model, QWidget* parent)
    : QWidget(parent), model_(model), history_(startingHistory(model.captureDiagnostics())) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 16, 10, 8);
    column->setSpacing(8);
    auto* meterRow = new QHBoxLayout;
    meterRow->setSpacing(10);
    auto* indicator = new QVBoxLayout;
    indicator->setContentsMargins(2, 0, 0, 0);
    indicator->setSpacing(2);
    dot_ = new CaptureDot(isCapturing_);
    indicator->addWidget(dot_, 0, Qt::AlignHCenter);
    status_ = new QLabel;
    status_->setFont(platform::ui::qFont(FontSpec::system(8, platform::ui::boldWeight)));
    indicator->addWidget(status_, 0, Qt::AlignHCenter);
    meterRow->addLayout(indicator);
    meter_ = new LevelMeter(history_, isCapturing_);
    meterRow->addWidget(meter_);
    meterRow->addStretch();
    column->addLayout(meterRow);
    rows_ = new QVBoxLayout;
    rows_->setSpacing(4);
    column->addLayout(rows_);
    connect(&model_.changes(), &platform::ui::Notifier::changed, this, &MicrophoneWaveformView::modelChanged);
    modelChanged();
}

void MicrophoneWaveformView::modelChanged() {
    const CaptureDiagnostics diagnostics = model_.captureDiagnostics();
    isCapturing_ = diagnostics.isAudioCapturing;
    history_.update(diagnostics.audioPeakLevel, isCapturing_);
    status_->setText(QString::fromStdString(localized(isCapturing_ ? "Onboarding.RecordStatus" : "Onboarding.StandbyStatus")));
    QPalette statusPalette = status_->palette();
    statusPalette.setColor(QPalette::WindowText, isCapturing_ ? permissioncolors::green(permissioncolors::schemeOf(palette()))
                                                              : palette().color(QPalette::PlaceholderText));
    status_->setPalette(statusPalette);
    showDiagnostics(diagnostics);
    meter_->update();
    dot_->update();
}

void MicrophoneWaveformView::showDiagnostics(const CaptureDiagnostics& diagnostics) {
    while (QLayoutItem* item = rows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const DiagnosticRow& row : diagnosticRows(diagnostics)) {
        auto* line = new QWidget;
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        auto* label = new QLabel(QString::fromStdString(row.label));
        label->setFont(monospaced(QFont::DemiBold));
        label->setForegroundRole(QPalette::PlaceholderText);
        label->setFixedWidth(72);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto* value = new QLabel(QString::fromStdString(row.value));
        value->setObjectName("value");
        value->setFont(monospaced(QFont::Normal));
        value->setWordWrap(true);
        if (row.secondary) value->setForegroundRole(QPalette::PlaceholderText);
        layout->addWidget(label, 0, Qt::AlignTop);
        layout->addWidget(value, 1, Qt::AlignTop);
        rows_->addWidget(line);
    }
}

int MicrophoneWaveformView::shownDiagnosticRows() const { return rows_->count(); }

void MicrophoneWaveformView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = platform::ui::Paint::roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10);
    const QColor primary = palette().color(QPalette::WindowText);
    painter.fillPath(shape, permissioncolors::withOpacity(primary, 0.03));
    painter.strokePath(shape, QPen(permissioncolors::withOpacity(primary, 0.05), 1));
}

}  // namespace prefalda
