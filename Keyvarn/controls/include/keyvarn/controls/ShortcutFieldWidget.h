#pragma once

#include <keyvarn/controls/ShortcutField.h>

#include <QWidget>

namespace keyvarn {

class KeyCaptureView;
class ShortcutCaptureFieldWidget;

// The shortcut field on screen: the capture row, with the recorder's invisible widget behind it
// while recording. The recorder flags its recording under the key of the widget's style.
class ShortcutFieldWidget final : public QWidget {
public:
    ShortcutFieldWidget(platform::ui::Binding<std::optional<ShortcutKey>> shortcut, bool distinguishModifierSides,
                        std::string assignShortcutTitle, KeyCaptureEngine::Sources sources = KeyCaptureEngine::Sources::system(),
                        QWidget* parent = nullptr);
    ~ShortcutFieldWidget() override;

    ShortcutField& model() { return field_; }
    ShortcutCaptureFieldWidget& row() { return *row_; }
    KeyCaptureView* captureView() const { return captureView_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    ShortcutField field_;
    ShortcutCaptureFieldWidget* row_;
    KeyCaptureView* captureView_ = nullptr;
};

}  // namespace keyvarn
