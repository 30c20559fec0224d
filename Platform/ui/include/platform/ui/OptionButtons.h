#pragma once

#include <platform/ui/Binding.h>

#include <QAbstractButton>
#include <QColor>

#include <array>
#include <functional>
#include <string>

namespace platform::ui {

// One choice of a settings option: a symbol over a title. Chosen, it writes its raw value
// through the binding; it shows itself selected while the binding holds that value.
class SettingsOptionButton final : public QAbstractButton {
    Q_OBJECT

public:
    SettingsOptionButton(std::string rawValue, std::string symbol, std::string title, Binding<std::string> selection,
                         QWidget* parent = nullptr);
    bool isSelected() const { return selection_.get() == rawValue_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string rawValue_, symbol_;
    Binding<std::string> selection_;
};

// A theme a page offers: the tag it stores, its symbol and the key of its label.
struct ThemeOption {
    const char* tag;
    const char* symbol;
    const char* labelKey;
};
inline constexpr std::array<ThemeOption, 3> themeOptions{{
    {"system", "desktopcomputer", "General.SystemThemeOption"},
    {"light", "sun.max.fill", "General.LightThemeOption"},
    {"dark", "moon.fill", "General.DarkThemeOption"},
}};

// One choice of a theme: chosen, it makes its tag the bound selection and calls the action with it.
class ThemeOptionButton final : public QAbstractButton {
    Q_OBJECT

public:
    ThemeOptionButton(std::string tag, std::string symbol, std::string label, Binding<std::string> selection,
                      std::function<void(const std::string&)> action, QWidget* parent = nullptr);
    bool isSelected() const { return selection_.get() == tag_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string tag_, symbol_;
    Binding<std::string> selection_;
    std::function<void(const std::string&)> action_;
};

// A colour dot, ringed while its name is the current one.
class ColorPickerDotView final : public QWidget {
    Q_OBJECT

public:
    ColorPickerDotView(QColor color, std::string name, std::string currentName, QWidget* parent = nullptr);
    bool isSelected() const { return name_ == currentName_; }
    void setCurrentName(std::string name);
    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    std::string name_, currentName_;
};

// A capsule label of one line.
class Chip final : public QWidget {
    Q_OBJECT

public:
    explicit Chip(std::string text, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string text_;
};

}  // namespace platform::ui
