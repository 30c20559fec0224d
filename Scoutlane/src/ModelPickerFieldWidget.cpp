#include <scoutlane/ModelPickerFieldWidget.h>

#include <platform/ui/Appearance.h>
#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace scoutlane {

namespace {

// Tells the field when its popup goes away, by a pick, Escape or a click outside.
class PopupCloser final : public QObject {
public:
    PopupCloser(QWidget& popup, std::function<void()> closed) : QObject(&popup), closed_(std::move(closed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide) closed_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> closed_;
};

}  // namespace

ModelPickerFieldWidget::ModelPickerFieldWidget(ModelPickerField field, ProviderIconFunction providerIcon,
                                               platform::UserDefaults& defaults, platform::Scheduler& scheduler,
                                               QWidget* parent)
    : QWidget(parent),
      field_(std::move(field)),
      providerIcon_(std::move(providerIcon)),
      defaults_(defaults),
      scheduler_(scheduler) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    const QString tip = QString::fromStdString(platform::ui::localized("Search models"));
    setToolTip(tip);
    setAccessibleName(tip);
    if (field_.providerID() && providerIcon_) {
        if (QWidget* icon = providerIcon_(*field_.providerID())) {
            icon->setParent(this);
            icon->setGeometry(5, 5, 20, 20);
            icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }
    setFixedSize(sizeHint());
}

QSize ModelPickerFieldWidget::sizeHint() const {
    return {static_cast<int>(std::ceil(field_.width())), static_cast<int>(ModelPickerField::height)};
}

void ModelPickerFieldWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const auto shape = platform::ui::Paint::roundedRect(bounds, 8);
    const bool dark = palette().color(QPalette::Window).lightnessF() < 0.5;
    painter.fillPath(shape, QColor::fromRgb(ModelPickerField::backgroundColor(dark ? ColorScheme::dark : ColorScheme::light)));
    QColor primary = palette().color(QPalette::WindowText);
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    if (!field_.providerID()) {
        QColor square = secondary;
        square.setAlphaF(0.22f);
        painter.fillPath(platform::ui::Paint::roundedRect(QRectF(5, 5, 20, 20), 5), square);
    }
    const double textWidth = field_.textFieldWidth();
    painter.setFont(platform::ui::qFont(ModelPickerField::textFieldFont()));
    painter.setPen(field_.showsPlaceholder() ? secondary : primary);
    painter.drawText(QRectF(ModelPickerField::logoWidth + 8, 0, textWidth - 16, height()), Qt::AlignCenter,
                     QString::fromStdString(field_.shownText()));
    QColor divider = primary;
    divider.setAlphaF(0.08f);
    const double dividerX = ModelPickerField::logoWidth + textWidth;
    painter.fillRect(QRectF(dividerX, 6, ModelPickerField::dividerWidth, 18), divider);
    platform::ui::Icons::draw(painter, "magnifyingglass", QRectF(dividerX + 1 + 10, 9.5, 11, 11), secondary,
                              platform::ui::semiboldWeight);
    QColor border = primary;
    border.setAlphaF(static_cast<float>(ModelPickerField::borderOpacity(hovered_ ? 1 : 0)));
    platform::ui::Paint::strokeInside(painter, shape, border, 0.8);
}

void ModelPickerFieldWidget::mousePressEvent(QMouseEvent*) {
    field_.click();
    present();
}

void ModelPickerFieldWidget::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void ModelPickerFieldWidget::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

void ModelPickerFieldWidget::present() {
    closePopup();
    auto* popup = new QWidget(this, Qt::Popup | Qt::FramelessWindowHint);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    auto inputs = field_.panelInputs();
    const auto onSelect = inputs.onSelect;
    inputs.onSelect = [this, onSelect](const keelbase::AIModelReference& model) {
        onSelect(model);
        if (!field_.isSearchPresented()) closePopup();
    };
    panel_ = new ModelSearchPanelWidget(std::move(inputs), providerIcon_, defaults_, scheduler_, popup);
    layout->addWidget(panel_);
    popup->resize(static_cast<int>(ModelPickerField::panelWidth), static_cast<int>(ModelPickerField::panelHeight));
    const QPoint below = mapToGlobal(QPoint(width() / 2, height()));
    popup->move(below.x() - popup->width() / 2, below.y());
    popup->installEventFilter(new PopupCloser(*popup, [this] { field_.dismiss(); }));
    popup_ = popup;
    popup->show();
}

void ModelPickerFieldWidget::closePopup() {
    if (popup_) popup_->close();
}

}  // namespace scoutlane
