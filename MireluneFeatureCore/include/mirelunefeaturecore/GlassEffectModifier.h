#pragma once

#include <QWidget>

namespace mirelunefeaturecore {

// Glass behind a widget's content: the frosted material in a rounded rectangle of the corner
// radius, with a faint edge. Main thread.
class GlassEffectModifier final : public QWidget {
    Q_OBJECT

public:
    explicit GlassEffectModifier(double cornerRadius, QWidget* parent = nullptr);
    double cornerRadius() const { return cornerRadius_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double cornerRadius_;
};

}  // namespace mirelunefeaturecore
