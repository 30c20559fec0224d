/*
 * Supplies two small fonts, the system's fixed-width face and a semibold default face, with sizes
 * given in points.
 */
#pragma once

#include <QFont>
#include <QFontDatabase>

namespace sonatrasettings {

inline QFont monospacedFont(int pointSize = 11) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(pointSize);
    return font;
}

inline QFont smallSemiboldFont(int pointSize = 10) {
    QFont font;
    font.setPointSize(pointSize);
    font.setWeight(QFont::DemiBold);
    return font;
}

}  // namespace sonatrasettings
