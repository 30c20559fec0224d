#pragma once

#include <mireluneoverlays/console/AutomationConsoleTone.h>

#include <QWidget>

#include <string>

namespace mireluneoverlays {

// One symbol of the icon set in a square of its size, below an optional top inset.
class AutomationSymbolView final : public QWidget {
    Q_OBJECT

public:
    AutomationSymbolView(std::string name, double size, int weight, AutomationConsoleTone tone, double topInset = 0, QWidget* parent = nullptr);

    void setLook(double size, AutomationConsoleTone tone);
    const std::string& name() const { return name_; }
    double symbolSize() const { return size_; }
    const AutomationConsoleTone& tone() const { return tone_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string name_;
    double size_;
    int weight_;
    AutomationConsoleTone tone_;
    double topInset_;
};

}  // namespace mireluneoverlays
