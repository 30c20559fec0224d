#include "PageParts.h"

#include <tappelinsettings/TappelinSettingsPage.h>

#include <platform/ui/Icons.h>
#include <platform/ui/OptionButtons.h>
#include <platform/ui/SemanticColors.h>

#include <QPainter>

#include <cmath>

namespace tappelinsettings {

HaloDotButton::HaloDotButton(QColor color, std::string name, std::string currentName, double scale, QWidget* parent)
    : QAbstractButton(parent),
      name_(std::move(name)),
      dot_(new platform::ui::ColorPickerDotView(std::move(color), name_, std::move(currentName), this)),
      scale_(scale, [this](const double&) { placeDot(); }) {
    dot_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
    placeDot();
}

void HaloDotButton::setCurrentName(const std::string& name, double scale) {
    dot_->setCurrentName(name);
    if (scale != scale_.target()) scale_.animate(scale, TappelinSettingsPage::dotAnimation());
}

QSize HaloDotButton::sizeHint() const {
    const double side = std::ceil(dot_->sizeHint().width() * TappelinSettingsPage::selectedDotScale);
    return {static_cast<int>(side), static_cast<int>(side)};
}

void HaloDotButton::resizeEvent(QResizeEvent*) { placeDot(); }

void HaloDotButton::placeDot() {
    const double side = dot_->sizeHint().width() * scale_.value();
    const QPointF centre = QRectF(rect()).center();
    dot_->setGeometry(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side).toRect());
}

SymbolButton::SymbolButton(std::string symbol, double pointSize, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), pointSize_(pointSize) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SymbolButton::sizeHint() const {
    const int side = static_cast<int>(std::ceil(pointSize_ * 1.6));
    return {side, side};
}

void SymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = pointSize_ * 1.2;
    const QPointF centre = QRectF(rect()).center();
    const QRectF symbol(centre.x() - side / 2, centre.y() - side / 2, side, side);
    platform::ui::Icons::draw(painter, symbol_, symbol, platform::ui::SemanticColors::secondary(*this, isDown() ? 0.6 : 1));
}

}  // namespace tappelinsettings
