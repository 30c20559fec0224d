/*
 * Shows one result of a run: a header with label, timing and model chip above a value of at most
 * two lines. The constructor and the setter both store the model first and then draw from it, and
 * the setter drops a model equal to the stored one. The background behind the value is painted by
 * this widget and not by the label, so it follows the label's geometry.
 */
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

OutputLine::OutputLine(OutputLineModel line, QWidget* parent)
    : QWidget(parent), label_(new ToneLabel), timing_(new ToneLabel), header_(new QHBoxLayout), value_(new ToneLabel) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 7, 0, 7);
    layout->setSpacing(5);

    header_->setSpacing(10);
    label_->setFont(smallSemiboldFont());
    header_->addWidget(label_, 0, Qt::AlignBaseline);
    QFont font = monospacedFont(10);
    font.setWeight(QFont::DemiBold);
    timing_->setFont(font);
    setTone(timing_, ToneLabel::Tone::accent);
    header_->addWidget(timing_, 0, Qt::AlignBaseline);
    header_->addSpacing(8);
    header_->addStretch(1);
    layout->addLayout(header_);

    value_->setFont(monospacedFont());
    value_->setWordWrap(true);
    value_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    value_->setContentsMargins(8, 5, 8, 5);
    // Two text lines plus 10 for the label's top and bottom margins of 5 each.
    value_->setMaximumHeight(value_->fontMetrics().lineSpacing() * 2 + 10);
    layout->addWidget(value_);
    line_ = std::move(line);
    // Passing true makes the first drawing create the chip, as there is no earlier model to
    // compare with.
    showLine(true);
}

void OutputLine::setLine(OutputLineModel line) {
    if (line == line_) return;
    // Has to be compared before the move below replaces the old model. The parentheses count too,
    // because the chip fixes its name when it is constructed.
    const bool chipChanged = line.modelMetadata != line_.modelMetadata || line.showsParenthesizedModelName != line_.showsParenthesizedModelName;
    line_ = std::move(line);
    showLine(chipChanged);
}

// The chip is made again only for another model; the labels take their new texts in place.
void OutputLine::showLine(bool chipChanged) {
    label_->setText(QString::fromStdString(line_.label));
    setTone(label_, line_.isError ? ToneLabel::Tone::red : ToneLabel::Tone::secondary);
    timing_->setVisible(line_.timing.has_value());
    timing_->setText(line_.timing ? QString::number(*line_.timing) + " ms" : QString());
    if (chipChanged) {
        // Deleting a widget also takes it out of its layout, so the header keeps no stale entry.
        // Without metadata the pointer becomes null, which makes the next delete harmless.
        delete chip_;
        chip_ = line_.modelMetadata ? new DebugModelChip(*line_.modelMetadata, line_.showsParenthesizedModelName) : nullptr;
        // Appended after the stretch, so the chip sits at the right end of the header.
        if (chip_) header_->addWidget(chip_);
    }
    value_->setText(QString::fromStdString(line_.value.value_or(line_.placeholder)));
    // A missing value outranks the error state: the placeholder stays secondary while the label
    // above still turns red.
    setTone(value_, !line_.value ? ToneLabel::Tone::secondary : line_.isError ? ToneLabel::Tone::red : ToneLabel::Tone::primary);
    setAccessibleName(QString::fromStdString(line_.label + ": " + line_.value.value_or(line_.placeholder)));
}

QString OutputLine::shownText() const { return value_->text(); }

QString OutputLine::shownTiming() const { return timing_->isHidden() ? QString() : timing_->text(); }

void OutputLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Child widgets paint after their parent, so the value's text lands on top of this fill.
    painter.fillPath(platform::ui::Paint::roundedRect(value_->geometry(), 5), DebuggerColors::faint(palette(), 0.022));
}

}  // namespace sonatrasettings
