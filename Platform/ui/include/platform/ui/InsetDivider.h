#pragma once

#include <QWidget>

namespace platform::ui {

// A hairline between rows in the text colour at `opacity`, indented at its leading end.
class InsetDivider final : public QWidget {
public:
    explicit InsetDivider(int leadingInset, double opacity = 0.1, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int inset_;
    double opacity_;
};

}  // namespace platform::ui
