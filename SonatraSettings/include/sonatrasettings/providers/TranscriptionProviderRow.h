#pragma once

#include <sonatrasettings/providers/TranscriptionProviderRowModel.h>

#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QHBoxLayout;

namespace sonatrasettings {

// The list row of one speech provider, in its full or summary presentation, painting a
// TranscriptionProviderRowModel. `inlineDetailsView` (summary only) replaces the button strip;
// `settingsView` builds the content of the settings popover each time it opens. Main thread.
class TranscriptionProviderRow final : public QWidget {
    Q_OBJECT

public:
    using Presentation = TranscriptionProviderRowPresentation;

    TranscriptionProviderRow(TranscriptionProviderRowModel model, QWidget* inlineDetailsView, std::function<QWidget*()> settingsView,
                             QWidget* parent = nullptr);
    const TranscriptionProviderRowModel& model() const { return model_; }
    // Takes new inputs and draws them.
    void setModel(TranscriptionProviderRowModel model);
    // Opens or closes the settings popover to match the binding.
    void refreshSettingsPopover();
    QWidget* settingsPopover() const { return popover_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    QWidget* titleRow();
    QWidget* description();
    QWidget* capabilityChips();
    QWidget* actionView();
    QWidget* inlineActionButtons();
    QWidget* loadToMemoryButton();
    QWidget* settingsGear();
    QWidget* setupButton();
    void addProgressAndStatus(QLayout& column);
    QWidget* tappable(QWidget* widget);

    TranscriptionProviderRowModel model_;
    QPointer<QWidget> inlineDetailsView_;
    std::function<QWidget*()> settingsView_;
    QHBoxLayout* layout_;
    QPointer<QWidget> settingsAnchor_;
    bool settingsAnchorIsGear_ = true;
    QPointer<QWidget> popover_;
};

}  // namespace sonatrasettings
