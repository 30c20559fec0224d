#pragma once

#include <mirelune/testing/ProgramWindow.h>

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <memory>
#include <stdexcept>
#include <string>

class QAbstractScrollArea;

namespace mirelune::testing {

// The content of one of the started program's windows, made again in this process over a
// dashboard of simulations and shown offscreen at the real window's size. Where a person clicks
// is read off the twin's widgets, and every click, key and typed text goes to the twin as well,
// so that it goes on showing what the real window shows. `settle` lets the twin's dashboard and
// clock catch up after each input.
class WindowTwin {
public:
    WindowTwin(std::unique_ptr<QWidget> content, ProgramWindow window, std::function<void()> settle);
    ~WindowTwin();
    WindowTwin(const WindowTwin&) = delete;
    WindowTwin& operator=(const WindowTwin&) = delete;

    QWidget& content() const { return *content_; }
    const ProgramWindow& window() const { return window_; }

    // The content or its first visible widget of that type; throws when there is none. The type
    // is told by dynamic_cast, which, unlike findChildren, needs no Q_OBJECT in it.
    template <class Widget>
    Widget& find() const {
        if (auto* self = dynamic_cast<Widget*>(content_.get())) return *self;
        for (QWidget* child : content_->findChildren<QWidget*>()) {
            auto* widget = dynamic_cast<Widget*>(child);
            if (widget && widget->isVisibleTo(content_.get())) return *widget;
        }
        throw std::runtime_error("the window shows no such widget");
    }
    // The visible button or label that reads `text`; throws when there is none.
    QWidget& withText(const QString& text) const;

    // A click on `widget` (at `at` inside it, its centre without), first scrolled into view.
    void click(QWidget& widget, std::optional<QPoint> at = std::nullopt, const std::string& modifiers = {});
    // Keys as xdotool names them, with the same keys for the twin's focused widget.
    void key(const std::string& xdotoolName, int qtKey);
    // Text typed into the focused field of both, a key at a time.
    void type(const std::string& text);

private:
    void reveal(QWidget& widget, QPoint at);
    void scroll(QAbstractScrollArea& area, int notches);

    std::unique_ptr<QWidget> content_;
    ProgramWindow window_;
    std::function<void()> settle_;
};

}  // namespace mirelune::testing
