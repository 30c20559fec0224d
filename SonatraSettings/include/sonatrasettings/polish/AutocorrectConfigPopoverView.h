#pragma once

#include <keelbase/settings/SonatraSettings.h>

#include <platform/ui/Binding.h>

#include <QWidget>

#include <vector>

class QCheckBox;

namespace sonatrasettings {

// The autocorrection rules: a title over one checkbox per rule, 320 points wide. It holds no
// state: each click writes the whole settings back through the binding with that rule's entry
// set, and refresh() shows what the binding holds. Main thread.
class AutocorrectConfigPopoverView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int popoverWidth = 320;

    explicit AutocorrectConfigPopoverView(platform::ui::Binding<keelbase::SonatraSettings> settings, QWidget* parent = nullptr);

    const std::vector<QCheckBox*>& ruleBoxes() const { return boxes_; }
    void refresh();

private:
    platform::ui::Binding<keelbase::SonatraSettings> settings_;
    std::vector<QCheckBox*> boxes_;
};

}  // namespace sonatrasettings
