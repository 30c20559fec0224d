#include "AutomationSymbolView.h"

#include <platform/ui/Icons.h>

#include <QPainter>

#include <cmath>

namespace mireluneoverlays {

AutomationSymbolView::AutomationSymbolView(std::string name, double size, int weight, AutomationConsoleTone tone, double topInset, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), size_(size), weight_(weight), tone_(tone), topInset_(topInset) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AutomationSymbolView::setLook(double size, AutomationConsoleTone tone) {
    size_ = size;
    tone_ = tone;
    updateGeometry();
    update();
}

QSize AutomationSymbolView::sizeHint() const { return {int(std::ceil(size_)), int(std::ceil(size_ + topInset_))}; }

void AutomationSymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    platform::ui::Icons::draw(painter, name_, QRectF(0, topInset_, size_, size_), tone_.resolved(palette()), weight_);
}

}  // namespace mireluneoverlays
