#pragma once

#include <platform/ui/AnimatedValue.h>

#include <QAbstractButton>

#include <functional>
#include <string>

namespace sonatrasettings {

// The font row's button: the chosen family in semibold over a sample in its face and the
// up-down chevron, on the frosted material in a 16-point rounded rectangle, shrinking to 0.98
// while pressed (eased out over 0.15 s).
class FontPickerButton final : public QAbstractButton {
public:
    explicit FontPickerButton(std::function<std::string()> selection, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    double pressScale() const { return scale_.value(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<std::string()> selection_;
    platform::ui::AnimatedValue<double> scale_;
};

}  // namespace sonatrasettings
