#include "WindowTwin.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace mirelune::testing {
namespace {

QAbstractScrollArea* scrollAreaAround(QWidget& widget) {
    for (QWidget* parent = widget.parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(parent); area && area->viewport()->isAncestorOf(&widget)) return area;
    }
    return nullptr;
}

Qt::KeyboardModifiers qtModifiers(const std::string& modifiers) {
    Qt::KeyboardModifiers held;
    if (modifiers.find("shift") != std::string::npos) held |= Qt::ShiftModifier;
    if (modifiers.find("alt") != std::string::npos) held |= Qt::AltModifier;
    if (modifiers.find("ctrl") != std::string::npos) held |= Qt::ControlModifier;
    return held;
}

}  // namespace

WindowTwin::WindowTwin(std::unique_ptr<QWidget> content, ProgramWindow window, std::function<void()> settle)
    : content_(std::move(content)), window_(window), settle_(std::move(settle)) {
    content_->resize(window_.client().size());
    content_->show();
    content_->activateWindow();
    settle_();
}

WindowTwin::~WindowTwin() = default;

QWidget& WindowTwin::withText(const QString& text) const {
    for (QWidget* widget : content_->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(content_.get())) continue;
        auto* button = qobject_cast<QAbstractButton*>(widget);
        auto* label = qobject_cast<QLabel*>(widget);
        if ((button && button->text() == text) || (label && label->text() == text)) return *widget;
    }
    throw std::runtime_error("the window shows no \"" + text.toStdString() + "\"");
}

void WindowTwin::click(QWidget& widget, std::optional<QPoint> at, const std::string& modifiers) {
    const QPoint local = at.value_or(widget.rect().center());
    content_->activateWindow();
    reveal(widget, local);
    window_.click(widget.mapTo(content_.get(), local), modifiers);
    QTest::mouseClick(&widget, Qt::LeftButton, qtModifiers(modifiers), local);
    settle_();
    window_.settles();
}

void WindowTwin::key(const std::string& xdotoolName, int qtKey) {
    ProgramWindow::keys(xdotoolName);
    QWidget* focused = content_->focusWidget();
    QTest::keyClick(focused ? focused : content_.get(), Qt::Key(qtKey));
    settle_();
    window_.settles();
}

void WindowTwin::type(const std::string& text) {
    ProgramWindow::type(text);
    QWidget* focused = content_->focusWidget();
    QTest::keyClicks(focused ? focused : content_.get(), QString::fromStdString(text));
    settle_();
    window_.settles();
}

// The wheel turns in the twin as in the real window, a notch at a time, until the spot is inside
// the scrolled area's viewport.
void WindowTwin::reveal(QWidget& widget, QPoint at) {
    QAbstractScrollArea* area = scrollAreaAround(widget);
    if (!area) return;
    for (int turn = 0; turn < 100; ++turn) {
        const QPoint spot = widget.mapTo(area->viewport(), at);
        const QRect visible = area->viewport()->rect().adjusted(0, 8, 0, -8);
        if (visible.contains(spot)) return;
        const QScrollBar& bar = *area->verticalScrollBar();
        const int before = bar.value();
        scroll(*area, spot.y() < visible.top() ? -1 : 1);
        if (bar.value() == before) return;
    }
}

void WindowTwin::scroll(QAbstractScrollArea& area, int notches) {
    QWidget& viewport = *area.viewport();
    const QPoint centre = viewport.rect().center();
    window_.scroll(viewport.mapTo(content_.get(), centre), notches);
    QWheelEvent wheel(centre, viewport.mapToGlobal(centre), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&viewport, &wheel);
    settle_();
    window_.settles();
}

}  // namespace mirelune::testing
