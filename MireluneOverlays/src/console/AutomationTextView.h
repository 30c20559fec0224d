#pragma once

#include <mireluneoverlays/console/AutomationConsoleTone.h>

#include <platform/ui/TextMeasurer.h>

#include <QWidget>

#include <string>

namespace mireluneoverlays {

// A painted text that wraps to its width, at most `maxLines` lines (0: no limit), cut at its end.
class AutomationTextView final : public QWidget {
    Q_OBJECT

public:
    AutomationTextView(platform::ui::FontSpec font, AutomationConsoleTone tone, int maxLines, QWidget* parent = nullptr);

    void setText(const std::string& text);
    void setFont(const platform::ui::FontSpec& font);
    void setTone(const AutomationConsoleTone& tone);
    const std::string& text() const { return text_; }
    const platform::ui::FontSpec& fontSpec() const { return font_; }
    int maxLines() const { return maxLines_; }
    int shownLineCount() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::ui::FontSpec font_;
    AutomationConsoleTone tone_;
    int maxLines_;
    std::string text_;
};

}  // namespace mireluneoverlays
