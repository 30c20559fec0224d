#include <tappelin/ScaleContainer.h>

#include <algorithm>

namespace tappelin {

ScaleContainer::ScaleContainer(Content content, platform::Size targetSize, QWidget* parent)
    : QWidget(parent), makeContent_(std::move(content)), targetSize_(targetSize) {}

double ScaleContainer::scale(platform::Size offered, platform::Size targetSize) {
    return std::min(offered.width / targetSize.width, offered.height / targetSize.height);
}

void ScaleContainer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const double scale = ScaleContainer::scale({double(width()), double(height())}, targetSize_);
    if (!content_ || scale != scale_) {
        scale_ = scale;
        delete content_;
        content_ = makeContent_(scale_);
        content_->setParent(this);
        content_->show();
        // Qt may deliver this resize from inside render(), holding this container's updates off;
        // content made then keeps them off after they are back, and so would never paint.
        QMetaObject::invokeMethod(content_, [content = content_] { content->setUpdatesEnabled(true); }, Qt::QueuedConnection);
    }
    content_->setGeometry(rect());
}

}  // namespace tappelin
