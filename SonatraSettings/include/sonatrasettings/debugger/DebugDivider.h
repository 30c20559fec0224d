#pragma once

#include <QWidget>

namespace sonatrasettings {

// The debuggers' hairline between rows: as wide as its container, the primary colour faintly.
class DebugDivider final : public QWidget {
    Q_OBJECT

public:
    explicit DebugDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace sonatrasettings
