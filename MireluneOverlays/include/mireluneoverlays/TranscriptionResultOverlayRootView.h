#pragma once

#include <platform/ui/Screen.h>

#include <QPointer>
#include <QWidget>

#include <optional>

namespace mireluneoverlays {

class TranscriptionResultOverlayView;
class VoiceCaptureOverlayModel;
struct TranscriptionResultOverlayContent;

// The result panel's content: the card of the model's result while there is one, rebuilt for a
// new result or look and re-rendered for every other change; its actions end in the model's
// callbacks, read when they run. Main thread.
class TranscriptionResultOverlayRootView final : public QWidget {
    Q_OBJECT

public:
    TranscriptionResultOverlayRootView(VoiceCaptureOverlayModel& model, platform::ui::Screen targetScreen, QWidget* parent = nullptr);

    // None while the model holds no result.
    TranscriptionResultOverlayView* card() const { return card_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::optional<TranscriptionResultOverlayContent> content() const;
    void rebuild();
    void rerender();

    QPointer<VoiceCaptureOverlayModel> model_;
    const platform::ui::Screen targetScreen_;
    TranscriptionResultOverlayView* card_ = nullptr;
};

}  // namespace mireluneoverlays
