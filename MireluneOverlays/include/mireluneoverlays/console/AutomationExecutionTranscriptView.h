#pragma once

#include <mireluneoverlays/console/AutomationExecutionTranscriptViewModel.h>

#include <platform/ui/AnimatedValue.h>

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QGraphicsOpacityEffect;
class QScrollArea;
class QVBoxLayout;

namespace mireluneoverlays {

class AutomationExecutionTranscriptItemView;
class AutomationNewContentButton;
class AutomationTextView;

// The scrolling list of an automation run's transcript: one card per item, placed by position,
// following the end while the user stays near it and offering "New Content" when news arrives
// while they have scrolled away. The host keeps it at its place and updates it through the
// setters, so the follow state and the expanded cards survive. Main thread.
class AutomationExecutionTranscriptView final : public QWidget {
    Q_OBJECT

public:
    AutomationExecutionTranscriptView(std::optional<std::string> transcript, std::string placeholder, double panelFontSize,
                                      QWidget* parent = nullptr);
    ~AutomationExecutionTranscriptView() override;

    void setTranscript(std::optional<std::string> transcript);
    void setPlaceholder(std::string placeholder);
    void setPanelFontSize(double panelFontSize);

    const AutomationExecutionTranscriptViewModel& model() const { return model_; }
    QScrollArea& scrollArea() const { return *scrollArea_; }
    // Null while the transcript yields no items.
    AutomationTextView* placeholderView() const { return placeholder_; }
    QWidget& newContentButton() const;
    const std::vector<AutomationExecutionTranscriptItemView*>& cards() const { return cards_; }
    // Expands or collapses every card of that identity.
    void toggle(const std::string& itemID);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void refreshFollowState();
    void placeNewContentButton();
    // After the queued layout of new cards, so the end is where the new content ends.
    void scrollToBottom(bool animated);
    void scrollPositionChanged();

    AutomationExecutionTranscriptViewModel model_;
    QScrollArea* scrollArea_;
    QWidget* content_;
    QVBoxLayout* list_;
    AutomationTextView* placeholder_ = nullptr;
    std::vector<AutomationExecutionTranscriptItemView*> cards_;
    AutomationNewContentButton* newContentButton_;
    QGraphicsOpacityEffect* newContentFade_ = nullptr;
    platform::ui::AnimatedValue<double> scrollPosition_;
    // The button fades in and out.
    platform::ui::AnimatedValue<double> newContentOpacity_;
    int pendingScrolls_ = 0;
    bool isScrolling_ = false;
};

}  // namespace mireluneoverlays
