#pragma once

#include <platform/ui/Icons.h>
#include <platform/ui/SemanticColors.h>
#include <platform/ui/TextMeasurer.h>

#include <QPainter>
#include <QWidget>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace padquillsettings {

// One or more symbols side by side in a fixed frame, in the secondary text colour unless given
// another; it takes no clicks.
class SymbolView final : public QWidget {
public:
    SymbolView(std::vector<std::string> names, double side, QWidget* parent = nullptr, double spacing = 2)
        : QWidget(parent), names_(std::move(names)), side_(side), spacing_(spacing) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const double width = names_.empty() ? 0 : names_.size() * side_ + (names_.size() - 1) * spacing_;
        setFixedSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(side_)));
    }

    const std::vector<std::string>& names() const { return names_; }
    void setNames(std::vector<std::string> names) {
        names_ = std::move(names);
        update();
    }
    void setTint(std::optional<QColor> tint) {
        tint_ = tint;
        update();
    }
    void setOpacity(double opacity) {
        opacity_ = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setOpacity(opacity_);
        const QColor ink = tint_.value_or(platform::ui::SemanticColors::secondary(*this));
        double x = 0;
        for (const auto& name : names_) {
            platform::ui::Icons::draw(painter, name, QRectF(x, 0, side_, side_), ink);
            x += side_ + spacing_;
        }
    }

private:
    std::vector<std::string> names_;
    double side_;
    double spacing_;
    std::optional<QColor> tint_;
    double opacity_ = 1;
};

}  // namespace padquillsettings
