#pragma once

#include <platform/ui/TextMeasurer.h>

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QPlainTextEdit;

namespace mireluneoverlays {

// A popup anchored to a button's edge, holding a script as read-only text the user can select
// and copy, with an optional title. Closing it (a click outside, Escape) tells `onClose`.
// Main thread.
class AutomationScriptPopover final : public QWidget {
    Q_OBJECT

public:
    enum class Edge { top, bottom };

    struct Look {
        QSize size;
        std::optional<std::string> title;  // "Script" for the code button's popover
        platform::ui::FontSpec textFont;
        double padding = 12;
        double textInset = 0;  // padding around the text inside its scroll view
    };

    AutomationScriptPopover(const std::string& script, const Look& look, std::function<void()> onClose, QWidget* parent = nullptr);

    // Places it above (top) or below (bottom) the anchor, centred on it, and shows it.
    void open(const QWidget& anchor, Edge edge);
    QPlainTextEdit& textView() const { return *text_; }

protected:
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPlainTextEdit* text_;
    std::function<void()> onClose_;
    bool hasTitle_;
};

}  // namespace mireluneoverlays
