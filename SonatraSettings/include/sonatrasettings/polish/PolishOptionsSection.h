#pragma once

#include <sonatrasettings/SonatraSettingsModelProtocol.h>

#include <platform/ui/Binding.h>

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QComboBox;

namespace platform::ui {
class Popover;
}

namespace sonatrasettings {

class AutocorrectConfigPopoverView;

// The transcript options group of the polish page: autocorrection with its gear button while
// on, inverse text normalisation, the 220-wide Chinese conversion menu and the system-audio
// mute, each bound to one field of the settings. The gear opens the rules popover on its
// trailing edge through the presented flag; refresh() shows the current settings with signals
// blocked and opens or closes the popover as the flag says. Main thread.
class PolishOptionsSection final : public QWidget {
    Q_OBJECT

public:
    PolishOptionsSection(SonatraSettingsModelProtocol& model, platform::ui::Binding<bool> isAutocorrectPopoverPresented,
                         QWidget* parent = nullptr);

    QAbstractButton* autocorrectSwitch() const { return autocorrect_; }
    QAbstractButton* itnSwitch() const { return itn_; }
    QAbstractButton* muteSwitch() const { return mute_; }
    QComboBox* conversionMenu() const { return conversion_; }
    // Shown only while autocorrection is on.
    QAbstractButton* gearButton() const { return gear_; }
    platform::ui::Popover* popover() const;
    AutocorrectConfigPopoverView* rulesPopover() const;
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void syncPopover();

    SonatraSettingsModelProtocol& model_;
    platform::ui::Binding<bool> isPresented_;
    QAbstractButton* autocorrect_ = nullptr;
    QAbstractButton* itn_ = nullptr;
    QAbstractButton* mute_ = nullptr;
    QComboBox* conversion_ = nullptr;
    QAbstractButton* gear_ = nullptr;
    QPointer<platform::ui::Popover> popover_;
    QPointer<AutocorrectConfigPopoverView> rules_;
};

// The extra content of the Rewrite section: a divider, then the "Confirm before replacing"
// switch over confirmRewriteReplacement. Main thread.
class ConfirmReplacementOption final : public QWidget {
    Q_OBJECT

public:
    explicit ConfirmReplacementOption(SonatraSettingsModelProtocol& model, QWidget* parent = nullptr);
    QAbstractButton* confirmSwitch() const { return switch_; }
    void refresh();

private:
    SonatraSettingsModelProtocol& model_;
    QAbstractButton* switch_;
};

}  // namespace sonatrasettings
