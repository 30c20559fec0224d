#pragma once

#include <mireluneoverlays/console/AutomationConsoleTone.h>

#include <platform/ui/TextMeasurer.h>

#include <QAbstractButton>

namespace mireluneoverlays {

// A plain button that is only its text.
class AutomationTextButton final : public QAbstractButton {
    Q_OBJECT

public:
    AutomationTextButton(const QString& title, platform::ui::FontSpec font, AutomationConsoleTone tone, QWidget* parent = nullptr);

    void setLook(const platform::ui::FontSpec& font, const AutomationConsoleTone& tone);
    const platform::ui::FontSpec& fontSpec() const { return font_; }
    const AutomationConsoleTone& tone() const { return tone_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::ui::FontSpec font_;
    AutomationConsoleTone tone_;
};

}  // namespace mireluneoverlays
