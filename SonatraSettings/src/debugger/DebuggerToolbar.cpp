/*
 * Shows the capture state as a title, a status line with a dot, and one action button. Each new
 * model goes through a single setter, which compares it with the last one, updates the labels,
 * restyles the button if needed and starts or stops the dot's pulse. The pulse animation calls
 * back into the dot with every opacity and reads the capturing flag from the stored model, so the
 * model has to be stored before the animation is touched. Clicks go to the callback given at
 * construction and change nothing in the bar by themselves.
 */
#include <sonatrasettings/debugger/DebuggerToolbar.h>

#include "MonospacedText.h"
#include "PayloadFrame.h"
#include "ToneLabel.h"

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <string_view>

namespace sonatrasettings {
namespace {

// Filled tints keep 4.5:1 with white titles in both appearances.
QColor buttonFill(DebuggerToolbarModel::Tint tint) {
    // Accent leaves the switch and takes the blue after it, which also gives the function a return
    // value for a tint outside the listed ones.
    switch (tint) {
    case DebuggerToolbarModel::Tint::green: return {0, 122, 48};
    case DebuggerToolbarModel::Tint::red: return {190, 28, 28};
    case DebuggerToolbarModel::Tint::accent: break;
    }
    return {0, 95, 204};
}

}  // namespace

class DebuggerToolbar::StatusDot final : public QWidget {
public:
    explicit StatusDot(QWidget* parent = nullptr) : QWidget(parent) { setFixedSize(6, 6); }
    // Called for each step of the pulse as well as for a new model, so it only stores the look and
    // schedules a repaint.
    void setLook(bool capturing, double opacity) {
        capturing_ = capturing;
        opacity_ = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(opacity_);
        QColor fill = capturing_ ? DebuggerColors::green(palette()) : DebuggerColors::secondary(palette());
        // The idle dot is dimmed through its colour, and the painter's opacity multiplies with
        // that; the toolbar therefore puts the pulse back to 1 when capture ends.
        if (!capturing_) fill.setAlphaF(0.35f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(rect());
    }

private:
    bool capturing_ = false;
    double opacity_ = 1;
};

DebuggerToolbar::DebuggerToolbar(DebuggerToolbarModel toolbar, std::function<void()> onPrimaryAction, QWidget* parent)
    : QWidget(parent), title_(new ToneLabel), status_(new ToneLabel), dot_(new StatusDot), button_(new QPushButton),
      pulse_(1.0, [this](const double& opacity) { dot_->setLook(toolbar_.isCapturing, opacity); }) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 9, 12, 9);
    row->setSpacing(12);
    auto* leading = new QVBoxLayout;
    leading->setSpacing(2);
    QFont titleFont;
    titleFont.setWeight(QFont::DemiBold);
    title_->setFont(titleFont);
    leading->addWidget(title_);
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(6);
    statusRow->addWidget(dot_, 0, Qt::AlignVCenter);
    statusRow->addWidget(status_, 1);
    leading->addLayout(statusRow);
    row->addLayout(leading);
    row->addStretch(1);
    QFont buttonFont;
    buttonFont.setPointSize(10);
    buttonFont.setWeight(QFont::DemiBold);
    button_->setFont(buttonFont);
    button_->setCursor(Qt::PointingHandCursor);
    row->addWidget(button_);
    // Calling an empty std::function throws, so a bar built without an action has to ignore the
    // click here.
    connect(button_, &QPushButton::clicked, this, [action = std::move(onPrimaryAction)] {
        if (action) action();
    });
    setAutoFillBackground(false);
    setToolbar(toolbar);
}

// The model changes for much the bar does not show (every capture snapshot), so the bar is
// drawn again only when it changed, and the button's icon and style only when its look did.
void DebuggerToolbar::setToolbar(const DebuggerToolbarModel& toolbar) {
    // Before the first call the stored model is only a default, so shown_ forces the first drawing
    // even when the new model equals it.
    if (shown_ && toolbar == toolbar_) return;
    // Read before toolbar_ is overwritten. A status text that changes during capture then leaves a
    // running pulse alone instead of starting it again, while a pulse that is not running gets
    // started.
    const bool wasCapturing = toolbar_.isCapturing && pulse_.isAnimating();
    // The symbols are C strings, and the string_view makes this compare their characters rather
    // than their addresses.
    const bool buttonLookChanged =
        !shown_ || std::string_view(toolbar.buttonSymbol()) != toolbar_.buttonSymbol() || toolbar.buttonTint() != toolbar_.buttonTint();
    toolbar_ = toolbar;
    shown_ = true;
    title_->setText(QString::fromStdString(toolbar.title));
    status_->setText(QString::fromStdString(toolbar.statusText));
    setTone(status_, toolbar.isActive ? ToneLabel::Tone::accent : ToneLabel::Tone::secondary);
    button_->setText(QString::fromStdString(toolbar.buttonTitle()));
    if (buttonLookChanged) styleButton();
    // The dot pulses only while audio is captured.
    if (toolbar.isCapturing && !wasCapturing)
        pulse_.animate(0.35, platform::ui::Animation::easeInOut(0.8).repeatForever());
    else if (!toolbar.isCapturing)
        pulse_.set(1.0);
    // Passes on the capturing flag even when the opacity has not moved, so the dot's colour
    // changes without waiting for an animation step.
    dot_->setLook(toolbar.isCapturing, pulse_.value());
}

// Reads symbol and tint from toolbar_, so it must run after the new model is stored.
void DebuggerToolbar::styleButton() {
    button_->setIcon(platform::ui::Icons::icon(toolbar_.buttonSymbol(), Qt::white, 12, 2));
    QPalette buttonPalette = button_->palette();
    buttonPalette.setColor(QPalette::Button, buttonFill(toolbar_.buttonTint()));
    buttonPalette.setColor(QPalette::ButtonText, Qt::white);
    button_->setPalette(buttonPalette);
    button_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 5px; padding: 3px 10px; }")
                               .arg(buttonFill(toolbar_.buttonTint()).name()));
}

QString DebuggerToolbar::shownStatus() const { return status_->text(); }

void DebuggerToolbar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPainterPath path;
    path.addRect(rect());
    // The kit's material is the dark appearance's; in the light one the bar is frosted white, so
    // the secondary texts keep their contrast.
    if (DebuggerColors::isDark(palette()))
        platform::ui::Paint::fillUltraThinMaterial(painter, path);
    else
        painter.fillPath(path, platform::ui::Paint::white(platform::ui::Paint::ultraThinMaterialOpacity));
}

}  // namespace sonatrasettings
