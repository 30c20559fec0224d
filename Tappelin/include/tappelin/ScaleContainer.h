#pragma once

#include <platform/Geometry.h>

#include <QWidget>

#include <functional>

namespace tappelin {

// Fits content designed at `targetSize` into whatever space it is offered by building it for
// one scale factor; the content applies the scale itself and fills the container. The content is
// built again only when the scale changes. Main thread.
class ScaleContainer final : public QWidget {
    Q_OBJECT

public:
    static constexpr platform::Size keyboardSize{715, 294};
    using Content = std::function<QWidget*(double scale)>;

    explicit ScaleContainer(Content content, platform::Size targetSize = keyboardSize, QWidget* parent = nullptr);

    // The smaller of the two ratios of offered to designed size.
    static double scale(platform::Size offered, platform::Size targetSize = keyboardSize);
    double currentScale() const { return scale_; }
    QWidget* content() const { return content_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Content makeContent_;
    platform::Size targetSize_;
    double scale_ = 0;
    QWidget* content_ = nullptr;
};

}  // namespace tappelin
