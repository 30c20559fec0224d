#pragma once

#include <platform/ui/TextMeasurer.h>

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QVBoxLayout;

namespace mireluneoverlays {

class AutomationCardHeader;
class AutomationTextView;

// What a transcript card is before its body: the rounded card with its header row, whose
// disclosure calls the owner's toggle, and the collapsed preview of up to two lines under it.
// The owner keeps whether it is expanded. Main thread.
class AutomationExecutionCard : public QWidget {
    Q_OBJECT

public:
    void setToggleExpand(std::function<void()> toggleExpand);

    AutomationCardHeader& header() const { return *header_; }
    // The collapsed preview; null while there is none.
    AutomationTextView* previewView() const { return preview_; }

protected:
    AutomationExecutionCard(std::function<void()> toggleExpand, QWidget* parent);

    // Replaces the preview, placed last in the card; none removes it.
    void showPreview(const std::optional<std::string>& preview, const platform::ui::FontSpec& font);
    QVBoxLayout& layout() const { return *layout_; }

    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* layout_;
    AutomationCardHeader* header_;
    AutomationTextView* preview_ = nullptr;
};

}  // namespace mireluneoverlays
