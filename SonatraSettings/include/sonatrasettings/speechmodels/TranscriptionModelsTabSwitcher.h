#pragma once

#include <sonatrasettings/speechmodels/TranscriptionModelsTab.h>

#include <platform/ui/Binding.h>

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace sonatrasettings {

class TranscriptionModelsCapsuleButton;

// The catalogue's two-segment switch: local models with the installed count, cloud services with
// the verified count; a count shows only above zero. Pressing a segment writes its tab.
struct TranscriptionModelsTabSwitcherModel {
    struct Segment {
        TranscriptionModelsTab tab;
        std::string title;
        std::string symbol;
        std::optional<std::string> badge;
        bool isSelected = false;
        friend bool operator==(const Segment&, const Segment&) = default;
    };

    platform::ui::Binding<TranscriptionModelsTab> selectedTab;
    int installedLocalCount = 0;
    int verifiedCloudCount = 0;

    static constexpr int minimumSegmentWidth = 136;
    static constexpr int segmentHeight = 32;

    std::vector<Segment> segments() const;
};

// Paints a TranscriptionModelsTabSwitcherModel. Main thread.
class TranscriptionModelsTabSwitcher final : public QWidget {
    Q_OBJECT

public:
    explicit TranscriptionModelsTabSwitcher(TranscriptionModelsTabSwitcherModel model, QWidget* parent = nullptr);
    TranscriptionModelsCapsuleButton* segmentButton(TranscriptionModelsTab tab) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TranscriptionModelsTabSwitcherModel model_;
    std::vector<TranscriptionModelsCapsuleButton*> buttons_;
};

}  // namespace sonatrasettings
