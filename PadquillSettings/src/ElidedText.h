/*
 * Keeps the full text apart from the shown one, so each resize cuts it afresh and a wider label
 * gets its letters back.
 */
#pragma once

#include <QLabel>
#include <QResizeEvent>

namespace padquillsettings {

// One line cut at its end to the width it is given.
class ElidedText final : public QLabel {
public:
    explicit ElidedText(QString text, QWidget* parent = nullptr) : QLabel(parent), full_(std::move(text)) {
        // The width hint is ignored, so a long text does not push the layout wider.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setText(full_);
    }
    const QString& fullText() const { return full_; }
    void setFullText(QString text) {
        full_ = std::move(text);
        elide(width());
    }
    bool isElided() const { return text() != full_; }
    // A minimum width of zero lets a layout shrink the label below its text.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        elide(event->size().width());
    }

private:
    void elide(int width) { setText(fontMetrics().elidedText(full_, Qt::ElideRight, width)); }

    QString full_;
};

}  // namespace padquillsettings
