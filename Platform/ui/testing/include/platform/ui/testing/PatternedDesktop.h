#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

namespace platform::ui::testing {

// A light checkered desktop over the whole primary screen, below every other window: what shows
// around an overlay. The windows' own grabs are taken over black, which hides a black box.
class PatternedDesktop final : public QWidget {
public:
    PatternedDesktop();

    // The desktop's colour at a point of the screen.
    static QColor colourAt(QPoint global);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace platform::ui::testing
