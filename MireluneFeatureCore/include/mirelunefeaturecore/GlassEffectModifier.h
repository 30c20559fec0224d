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

// A popover column's page: the widget's window colour, nearly opaque, in a rounded rectangle of
// radius 14. Without a compositor whatever lies behind a translucent window shows black, so the
// column carries its own colour and its texts keep their contrast in both appearances.
void paintPageBackground(QWidget& widget);

}  // namespace mirelunefeaturecore
