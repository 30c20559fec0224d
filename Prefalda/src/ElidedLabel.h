#pragma once

#include <QLabel>
#include <QResizeEvent>

namespace prefalda {

// One line that shortens itself in the middle to the width it is given, keeping start and end.
class ElidedLabel final : public QLabel {
public:
    explicit ElidedLabel(QString text, QWidget* parent = nullptr) : QLabel(parent), full_(std::move(text)) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setText(full_);
        setToolTip(full_);
    }
    const QString& fullText() const { return full_; }
    void setFullText(QString text) {
        full_ = std::move(text);
        setToolTip(full_);
        setText(fontMetrics().elidedText(full_, Qt::ElideMiddle, width()));
    }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        setText(fontMetrics().elidedText(full_, Qt::ElideMiddle, event->size().width()));
    }

private:
    QString full_;
};

}  // namespace prefalda
