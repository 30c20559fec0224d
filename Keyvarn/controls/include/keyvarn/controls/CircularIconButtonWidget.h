/*
 * Wraps one CircularIconButton value in a Qt widget that overrides painting, pointer enter and
 * leave, and mouse release.
 */
#pragma once

#include <keyvarn/controls/CircularIconButton.h>

#include <QWidget>

namespace keyvarn {

// Paints a CircularIconButton and runs its action on a click.
class CircularIconButtonWidget final : public QWidget {
public:
    // A parent, when given, owns the widget and deletes it, as usual in Qt.
    CircularIconButtonWidget(std::string iconName, bool isPrimary, std::function<void()> action, QWidget* parent = nullptr);
    const CircularIconButton& button() const { return button_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CircularIconButton button_;
};

}  // namespace keyvarn
