#include <sonatrasettings/debugger/OutputLine.h>

#include <sonatrasettings/debugger/DebugModelChip.h>

#include "MonospacedText.h"
#include "PayloadFrame.h"
#include "ToneLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace sonatrasettings {

OutputLine::OutputLine(OutputLineModel line, QWidget* parent) : QWidget(parent), line_(std::move(line)), value_(new ToneLabel) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 7, 0, 7);
    layout->setSpacing(5);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    QLabel* label = new ToneLabel(ToneLabel::Tone::primary, QString::fromStdString(line_.label));
    label->setFont(smallSemiboldFont());
    setTone(label, line_.isError ? ToneLabel::Tone::red : ToneLabel::Tone::secondary);
    header->addWidget(label, 0, Qt::AlignBaseline);
    if (line_.timing) {
        timing_ = new ToneLabel(ToneLabel::Tone::primary, QString::number(*line_.timing) + " ms");
        QFont font = monospacedFont(10);
        font.setWeight(QFont::DemiBold);
        timing_->setFont(font);
        setTone(timing_, ToneLabel::Tone::accent);
        header->addWidget(timing_, 0, Qt::AlignBaseline);
    }
    header->addSpacing(8);
    header->addStretch(1);
    if (line_.modelMetadata) {
        chip_ = new DebugModelChip(*line_.modelMetadata, line_.showsParenthesizedModelName);
        header->addWidget(chip_);
    }
    layout->addLayout(header);

    value_->setText(QString::fromStdString(line_.value.value_or(line_.placeholder)));
    value_->setFont(monospacedFont());
    value_->setWordWrap(true);
    value_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    value_->setContentsMargins(8, 5, 8, 5);
    value_->setMaximumHeight(value_->fontMetrics().lineSpacing() * 2 + 10);
    setTone(value_, !line_.value ? ToneLabel::Tone::secondary : line_.isError ? ToneLabel::Tone::red : ToneLabel::Tone::primary);
    layout->addWidget(value_);
    setAccessibleName(QString::fromStdString(line_.label + ": " + line_.value.value_or(line_.placeholder)));
}

QString OutputLine::shownText() const { return value_->text(); }

QString OutputLine::shownTiming() const { return timing_ ? timing_->text() : QString(); }

void OutputLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(platform::ui::Paint::roundedRect(value_->geometry(), 5), DebuggerColors::faint(palette(), 0.022));
}

}  // namespace sonatrasettings
