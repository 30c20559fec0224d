#pragma once

#include "../ToneLabel.h"
#include "HistoryLook.h"

#include <string>

namespace sonatrasettings {

// A statistics section's heading: small, semibold, secondary, set in 4 points.
inline QLabel* statsHeading(const std::string& text) {
    auto* label = new ToneLabel(ToneLabel::Tone::secondary, QString::fromStdString(text));
    label->setFont(HistoryLook::font(11, platform::ui::semiboldWeight));
    label->setContentsMargins(4, 0, 0, 0);
    return label;
}

}  // namespace sonatrasettings
