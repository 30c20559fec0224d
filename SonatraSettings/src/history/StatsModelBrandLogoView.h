#pragma once

#include <QPainter>
#include <QRectF>

#include <string>

namespace sonatrasettings::StatsModelBrandLogoView {

// The brand tile of a model label: its brand's logo on a white rounded tile, or its monogram
// when no brand matches or the logo cannot be read.
void paint(QPainter& painter, const QRectF& square, const std::string& modelString);

}  // namespace sonatrasettings::StatsModelBrandLogoView
