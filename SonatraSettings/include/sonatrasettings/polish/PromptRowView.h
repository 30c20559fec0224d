#pragma once

#include <sonatrasettings/polish/PromptRowModel.h>

#include <QAbstractButton>

class QPainter;

namespace sonatrasettings {

// One prompt of a prompt section, painted from its PromptRowModel: the name, the override
// model in parentheses, the shortcut's keycaps and a chevron. The whole row is one flat button;
// the keycap colours follow the palette's colour scheme. Main thread.
class PromptRowView final : public QAbstractButton {
    Q_OBJECT

public:
    explicit PromptRowView(PromptRowModel model, QWidget* parent = nullptr);
    const PromptRowModel& model() const { return model_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Paints the keycap strip ending at `right`; its width.
    double paintKeycaps(QPainter& painter, double right, double centreY) const;
    static double keycapWidth(const std::string& label);

    PromptRowModel model_;
};

}  // namespace sonatrasettings
