#pragma once

#include <platform/Scheduler.h>
#include <platform/ui/AnimatedValue.h>

#include <QAbstractButton>

#include <functional>
#include <optional>
#include <string>

namespace mireluneoverlays {

// The result card's Copy button: the first activation copies the text, turns the button to its
// copied state for good (a green check and the copied title, no further activations) and closes
// the overlay 1.5 s later on platform::Scheduler::shared(), unless the button is gone by then.
// Main thread.
class TranscriptionResultCopyButton final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr platform::Duration dismissDelay{1.5};

    TranscriptionResultCopyButton(std::string copyTitle, std::string copiedTitle, double fontSize, std::string textToCopy,
                                  std::function<void(const std::string&)> onCopy, std::function<void()> onDismissAfterCopy,
                                  QWidget* parent = nullptr);
    ~TranscriptionResultCopyButton() override;

    bool didCopy() const { return didCopy_; }
    // A card that re-renders keeps its button, and with it the copied state.
    void setTexts(std::string copyTitle, std::string copiedTitle, std::string textToCopy);
    // Copies once; later calls do nothing.
    void activate();
    // The check mark's scale as drawn now: it springs in from nothing after the copy.
    double drawnIconScale() const { return iconScale_.value(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QString title() const;
    double iconSpacing() const;

    std::string copyTitle_;
    std::string copiedTitle_;
    double fontSize_;
    std::string textToCopy_;
    std::function<void(const std::string&)> onCopy_;
    std::function<void()> onDismissAfterCopy_;
    bool didCopy_ = false;
    std::optional<platform::TimerHandle> dismissTask_;
    platform::ui::AnimatedValue<double> iconScale_;
};

}  // namespace mireluneoverlays
