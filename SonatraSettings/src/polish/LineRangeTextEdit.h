#pragma once

#include <platform/ui/Binding.h>

#include <QPlainTextEdit>

#include <string>

namespace sonatrasettings::polish {

// A bordered plain-text field as tall as its laid-out lines, between `minimumLines` and
// `maximumLines` of its font; it scrolls beyond. Typing writes through the binding; refresh()
// takes the bound text only when it differs, so the caret and selection stay. Main thread.
class LineRangeTextEdit final : public QPlainTextEdit {
    Q_OBJECT

public:
    LineRangeTextEdit(platform::ui::Binding<std::string> text, const std::string& placeholder, int minimumLines, int maximumLines,
                      QWidget* parent = nullptr);

    void refresh();
    // The laid-out lines the height is made for, within the range.
    int shownLines() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();

    platform::ui::Binding<std::string> text_;
    int minimumLines_;
    int maximumLines_;
    bool refreshing_ = false;
};

}  // namespace sonatrasettings::polish
