#pragma once

#include <QWidget>

#include <functional>
#include <string>

class QAbstractButton;
class QLabel;
class QScrollArea;

namespace mireluneoverlays {

// The error card's warning sign above its text: the bold summary, or the raw JSON in a
// scrolling monospaced box. The sign switches between the two when the error allows it.
class SonatraErrorHeader final : public QWidget {
    Q_OBJECT

public:
    SonatraErrorHeader(double width, std::function<void()> toggle, QWidget* parent);

    void update(const std::string& title, double fontSize, bool isClickable, bool showFullJSON);
    QAbstractButton* sign() const { return sign_; }
    QLabel* summary() const { return summary_; }
    QScrollArea* details() const { return details_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void layOut();

    double width_;
    double fontSize_ = 13;
    bool showFullJSON_ = false;
    QAbstractButton* sign_;
    QLabel* summary_;
    QScrollArea* details_;
    QLabel* detailsText_;
};

}  // namespace mireluneoverlays
