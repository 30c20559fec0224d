#pragma once

#include <scoutlane/ModelPickerField.h>
#include <scoutlane/ModelSearchPanelWidget.h>

#include <QPointer>
#include <QWidget>

namespace scoutlane {

// Paints the picker field and, on a click, opens a new search panel in a 340 × 420 popup below
// itself; a pick reaches the owner once and closes it, Escape or an outside click just closes it.
class ModelPickerFieldWidget final : public QWidget {
public:
    ModelPickerFieldWidget(ModelPickerField field, ProviderIconFunction providerIcon, platform::UserDefaults& defaults,
                           platform::Scheduler& scheduler, QWidget* parent = nullptr);

    ModelPickerField& field() { return field_; }
    // The open popup, if any.
    QWidget* popup() const { return popup_; }
    ModelSearchPanelWidget* panel() const { return panel_; }
    bool isHovered() const { return hovered_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void present();
    void closePopup();

    ModelPickerField field_;
    ProviderIconFunction providerIcon_;
    platform::UserDefaults& defaults_;
    platform::Scheduler& scheduler_;
    QPointer<QWidget> popup_;
    QPointer<ModelSearchPanelWidget> panel_;
    bool hovered_ = false;
};

}  // namespace scoutlane
