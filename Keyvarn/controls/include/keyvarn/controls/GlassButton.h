#pragma once

#include <keyvarn/controls/GlassButtonStyle.h>

#include <QWidget>

#include <functional>
#include <string>

namespace keyvarn {

// A button drawn in the glass style: an optional symbol and a title; runs its action on a click.
class GlassButton final : public QWidget {
public:
    GlassButton(std::string iconName, std::string title, std::function<void()> action, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    const GlassButtonStyle& style() const { return style_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::string iconName_;
    std::string title_;
    std::function<void()> action_;
    GlassButtonStyle style_;
    bool isPressed_ = false;
};

}  // namespace keyvarn
