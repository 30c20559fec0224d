#pragma once

#include <QAbstractButton>
#include <QWidget>

namespace prefalda {

// A link-style button: its title in the palette's link colour, underlined, read at every paint
// so it follows the appearance.
class LinkButton final : public QAbstractButton {
public:
    LinkButton(const QString& title, int pointSize, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A switch: a capsule, accent-filled while on, with its knob at the on or off end.
class SwitchToggle final : public QAbstractButton {
public:
    explicit SwitchToggle(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {38, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A faint rounded background behind a row or a card, in the page's text colour at 3%.
class FaintRoundedPanel final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace prefalda
