#pragma once

#include <QLabel>

class QResizeEvent;

namespace platform::ui {

// One line cut to the width it is given, at its end or in its middle; the whole text stays in
// fullText, and in the tooltip where the label is asked to show it there.
class ElidedLabel final : public QLabel {
public:
    explicit ElidedLabel(QString text, Qt::TextElideMode mode = Qt::ElideRight, QWidget* parent = nullptr);

    const QString& fullText() const { return full_; }
    void setFullText(QString text);
    void setShowsFullTextAsToolTip(bool shows);
    bool isElided() const { return text() != full_; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide(int width);

    QString full_;
    Qt::TextElideMode mode_;
    bool showsFullTextAsToolTip_ = false;
};

}  // namespace platform::ui
