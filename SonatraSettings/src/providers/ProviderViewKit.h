#pragma once

#include <platform/ui/TextMeasurer.h>

#include <QAbstractButton>
#include <QColor>
#include <QLabel>

#include <functional>
#include <string>

class QLayout;
class QLineEdit;

// Pieces every provider view draws with: texts in the named fonts and styles, symbol buttons
// and the system colours that keep their contrast in both appearances.
namespace sonatrasettings::providerviews {

enum class TextStyle { primary, secondary, tertiary };

bool isDark(const QWidget& widget);
QColor styleColor(const QWidget& widget, TextStyle style);
// Red and green that keep 4.5:1 against the window in either appearance, the same as the debuggers'.
QColor systemRed(const QWidget& widget);
QColor systemGreen(const QWidget& widget);
QColor accent(const QWidget& widget);

QString qText(const std::string& text);
std::string localizedText(std::string_view key);

// A label in a system font; `wraps` lets it take as many lines as it needs.
QLabel* textLabel(const std::string& text, platform::ui::FontSpec font, TextStyle style = TextStyle::primary, bool wraps = false,
                  QWidget* parent = nullptr);
// Colours the label by the window it is in, again whenever that window's palette changes.
void setTextColor(QLabel& label, std::function<QColor(const QWidget&)> color);

// A frameless text field that lies on its search bar's own fill; its text keeps the palette of
// the window it is in.
QLineEdit* searchField(const QString& placeholder);

// Removes and deletes every item of the layout, nested layouts included.
void clearLayout(QLayout& layout);

// A borderless button showing one symbol inside a square hit area, with a hover help text.
class SymbolButton final : public QAbstractButton {
    Q_OBJECT

public:
    SymbolButton(std::string symbol, double symbolSize, int weight, TextStyle style, const std::string& help, double edge = 18,
                 QWidget* parent = nullptr);
    void setSymbolColor(std::function<QColor(const QWidget&)> color) { color_ = std::move(color); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string symbol_;
    double symbolSize_, edge_;
    int weight_;
    std::function<QColor(const QWidget&)> color_;
};

// A symbol drawn at a size, taking no clicks.
class SymbolView final : public QWidget {
    Q_OBJECT

public:
    SymbolView(std::string symbol, double size, TextStyle style, int weight = platform::ui::regularWeight, QWidget* parent = nullptr);
    void setSymbolColor(std::function<QColor(const QWidget&)> color) { color_ = std::move(color); }
    const std::string& symbol() const { return symbol_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string symbol_;
    double size_;
    int weight_;
    std::function<QColor(const QWidget&)> color_;
};

// The small indeterminate spinner.
QWidget* spinner(QWidget* parent = nullptr);

}  // namespace sonatrasettings::providerviews
