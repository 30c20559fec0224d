/*
 * Computes text colours that stay legible on a given background and builds two shared rows, one
 * for a setting and one for a failure notice. The colour part works by blending: readable mixes a
 * colour into the background, then steps it towards black or white and measures the contrast each
 * time. The row builders return widgets without a parent, so the caller has to place them in a
 * layout or own them.
 */
#include "HistoryLook.h"

#include "../ToneLabel.h"

#include <platform/ui/Icons.h>

#include <QBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QWidget>

#include <cmath>

namespace sonatrasettings {
namespace {

// Undoes the sRGB transfer curve for one channel in 0 to 1, because luminance has to be summed
// from linear light.
double channel(double value) { return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4); }

double luminance(const QColor& color) {
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

// Symmetric in its arguments: equal colours give 1, black and white give 1.05 / 0.05 = 21.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor mixed(const QColor& a, const QColor& b, double fraction) {
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * fraction), static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * fraction),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * fraction));
}

}  // namespace

QColor HistoryLook::readable(const QColor& color, double opacity, const QColor& background) {
    const QColor shown = mixed(background, color, std::clamp(opacity, 0.0, 1.0));
    // At a background luminance of 0.18, black reaches 0.23 / 0.05 = 4.6 and white 1.05 / 0.23,
    // about 4.57. The switch therefore sits where both extremes are about equally strong and still
    // above 4.5.
    const QColor extreme = luminance(background) > 0.18 ? QColor(0, 0, 0) : QColor(255, 255, 255);
    for (double fraction = 0; fraction <= 1.0; fraction += 0.05) {
        const QColor candidate = mixed(shown, extreme, fraction);
        // The first step that passes wins, which keeps the hue as close to the wanted one as the
        // 0.05 steps allow.
        if (contrast(candidate, background) >= 4.6) return candidate;
    }
    return extreme;
}

QColor HistoryLook::cardBackground(const QPalette& palette) {
    // The fraction matches the one paintCard fills with; change both together, or contrast is
    // measured against the wrong fill.
    return mixed(palette.color(QPalette::Window), DebuggerColors::primary(palette), 0.045);
}

QWidget* HistoryLook::controlRow(const std::string& title, const std::string& detail, bool detailWraps, QWidget* control) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(16);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* titleLabel = new ToneLabel(ToneLabel::Tone::primary, QString::fromStdString(title));
    titleLabel->setFont(font(13, platform::ui::semiboldWeight));
    auto* detailLabel = new ToneLabel(ToneLabel::Tone::secondary, QString::fromStdString(detail));
    detailLabel->setFont(captionFont());
    detailLabel->setWordWrap(detailWraps);
    texts->addWidget(titleLabel);
    texts->addWidget(detailLabel);
    layout->addLayout(texts, 1);
    layout->addWidget(control);
    return row;
}

QWidget* HistoryLook::failureRow(QLabel*& text) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    auto* icon = new QLabel;
    icon->setPixmap(platform::ui::Icons::icon("exclamationmark.triangle.fill", DebuggerColors::red(row->palette()), 16, 2).pixmap(16, 16));
    layout->addWidget(icon, 0, Qt::AlignTop);
    // Hands the label back to the caller, who sets its text and shows the row through the label's
    // parent.
    text = new ToneLabel(ToneLabel::Tone::red);
    text->setFont(font(12, platform::ui::semiboldWeight));
    text->setWordWrap(true);
    layout->addWidget(text, 1);
    row->setVisible(false);
    return row;
}

}  // namespace sonatrasettings
