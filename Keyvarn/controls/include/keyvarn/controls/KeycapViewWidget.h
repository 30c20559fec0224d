#pragma once

#include <keyvarn/controls/FanSwingModifier.h>
#include <keyvarn/controls/KeycapPopInModifier.h>
#include <keyvarn/controls/KeycapView.h>

#include <QWidget>

#include <memory>

namespace keyvarn {

// Paints one keycap; a pending chord's keycaps pop in and rock (index from the left). The accent
// and the colour scheme come from the widget's environment.
class KeycapViewWidget final : public QWidget {
    Q_OBJECT

public:
    KeycapViewWidget(KeycapView keycap, std::optional<int> pendingIndex = std::nullopt, QWidget* parent = nullptr);

    const KeycapView& keycap() const { return keycap_; }
    QSize sizeHint() const override;
    double scale() const { return popIn_ ? popIn_->scale() : 1; }
    double swingAngle() const { return swing_ ? swing_->swingAngle() : 0; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The keycap itself, without the room its rocking needs.
    QSizeF capSize() const;

    KeycapView keycap_;
    std::unique_ptr<KeycapPopInModifier> popIn_;
    std::unique_ptr<FanSwingModifier> swing_;
};

}  // namespace keyvarn
