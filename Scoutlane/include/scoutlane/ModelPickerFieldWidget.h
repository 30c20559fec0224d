#pragma once

#include <scoutlane/ModelPickerField.h>
#include <scoutlane/ModelSearchPanelWidget.h>

#include <platform/ui/AnimatedValue.h>
#include <platform/ui/Popover.h>

#include <QPointer>
#include <QWidget>

namespace scoutlane {

// Paints the picker field and, on a click, opens a new search panel of 340 × 420 in a popover
// below itself; a pick reaches the owner once and closes it, Escape or an outside click just
// closes it. The border follows the pointer on the field's hover spring.
class ModelPickerFieldWidget final : public QWidget {
public:
    ModelPickerFieldWidget(ModelPickerField field, ProviderIconFunction providerIcon, platform::UserDefaults& defaults,
                           platform::Scheduler& scheduler, QWidget* parent = nullptr);

    ModelPickerField& field() { return field_; }
    // The open popover, if any.
    platform::ui::Popover* popover() const { return popover_; }
    ModelSearchPanelWidget* panel() const { return panel_; }
    // The provider's icon in the logo column, if the field has one.
    QWidget* icon() const { return icon_; }
    bool isHovered() const { return hovered_; }
    double borderOpacity() const { return ModelPickerField::borderOpacity(hover_.value()); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void present();
    void setHovered(bool hovered);

    ModelPickerField field_;
    ProviderIconFunction providerIcon_;
    platform::UserDefaults& defaults_;
    platform::Scheduler& scheduler_;
    QPointer<platform::ui::Popover> popover_;
    QPointer<ModelSearchPanelWidget> panel_;
    QWidget* icon_ = nullptr;
    bool hovered_ = false;
    platform::ui::AnimatedValue<double> hover_;
};

}  // namespace scoutlane
