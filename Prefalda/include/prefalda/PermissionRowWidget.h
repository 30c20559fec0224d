#pragma once

#include <prefalda/PermissionRowView.h>

#include <platform/ui/AnimatedValue.h>

#include <QWidget>

class QLabel;
class QPushButton;
class QGraphicsOpacityEffect;

namespace prefalda {

// Paints a PermissionRowView as a card: tile, title and body, and the trailing badge or button,
// which scales up from 0.9 and fades in on a spring whenever it changes. The card's accessible
// name is the title, its description the status text. Main thread.
class PermissionRowWidget final : public QWidget {
    Q_OBJECT

public:
    explicit PermissionRowWidget(PermissionRowView view, QWidget* parent = nullptr);
    ~PermissionRowWidget() override;

    void setView(PermissionRowView view);
    const PermissionRowView& view() const { return view_; }

    QPushButton* grantButton() const { return grantButton_; }
    QPushButton* settingsButton() const { return settingsButton_; }
    // The badge shown, if the trailing content is one.
    QWidget* badge() const;
    double trailingPresence() const { return trailingPresence_.value(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class IconTile;
    class Badge;

    void build();
    void apply(bool animateTrailing);
    void applyColours();

    PermissionRowView view_;
    IconTile* tile_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* body_ = nullptr;
    Badge* badge_ = nullptr;
    QPushButton* grantButton_ = nullptr;
    QPushButton* settingsButton_ = nullptr;
    QWidget* trailing_ = nullptr;
    QGraphicsOpacityEffect* trailingFade_ = nullptr;
    platform::ui::AnimatedValue<double> trailingPresence_;
};

}  // namespace prefalda
