#pragma once

#include <QAbstractButton>

namespace mireluneoverlays {

// The "New Content" capsule with its down arrow, over the transcript's bottom-right corner.
class AutomationNewContentButton final : public QAbstractButton {
    Q_OBJECT

public:
    explicit AutomationNewContentButton(QWidget* parent = nullptr);

    // Room for the shadow around the capsule.
    static constexpr double shadowMargin = 10;
    // The capsule, in the button's coordinates.
    QRectF capsuleRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace mireluneoverlays
