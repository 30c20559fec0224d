#include <prefalda/DeviceTestColumn.h>

#include <prefalda/MicrophoneWaveformView.h>
#include <prefalda/PrefaldaModelProtocol.h>

#include "PermissionColors.h"
#include "PrefaldaStrings.h"

#include <padquill/SiriRemoteWidget.h>

#include <platform/ui/ElidedLabel.h>
#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace prefalda {

namespace {

using platform::ui::FontSpec;

// A filled circle or a symbol in one colour.
class Mark final : public QWidget {
public:
    Mark(const char* symbol, int side, QColor color) : symbol_(symbol), color_(color) { setFixedSize(side, side); }
    void setColor(QColor color) {
        color_ = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (symbol_) {
            platform::ui::Icons::draw(painter, symbol_, rect(), color_);
            return;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        painter.drawEllipse(rect());
    }

private:
    const char* symbol_;
    QColor color_;
};

// The remote picture drawn at 0.62 of its size inside a 110 × 270 box.
class ScaledRemote final : public QWidget {
public:
    explicit ScaledRemote(padquill::SiriRemoteWidget* remote) : remote_(remote) {
        setFixedSize(110, 270);
        remote_->setParent(this);
        remote_->hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!remote_) return;
        QPainter painter(this);
        painter.translate(width() / 2.0, height() / 2.0);
        painter.scale(0.62, 0.62);
        painter.translate(-remote_->width() / 2.0, -remote_->height() / 2.0);
        remote_->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }

private:
    // Cleared by Qt when the picture goes, also while this widget's own destruction deletes it.
    QPointer<padquill::SiriRemoteWidget> remote_;
};

}  // namespace

DeviceDebugPopover::DeviceDebugPopover(bool isAudioCapturing, PrefaldaModelProtocol& model, QWidget* parent)
    : QWidget(parent, Qt::Popup), isAudioCapturing_(isAudioCapturing) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedWidth(contentWidth + 2 * inset);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    microphone_ = new Mark("mic.fill", 11, QColor());
    header->addWidget(microphone_);
    auto* title = new QLabel(QString::fromStdString(localized("Onboarding.MicrophoneInputStatusTitle")));
    title->setFont(platform::ui::qFont(FontSpec::system(11, platform::ui::boldWeight)));
    title->setForegroundRole(QPalette::PlaceholderText);
    header->addWidget(title);
    header->addStretch();
    column->addLayout(header);
    levels_ = new MicrophoneWaveformView(model);
    column->addWidget(levels_);
    setAudioCapturing(isAudioCapturing);
}

void DeviceDebugPopover::setAudioCapturing(bool isAudioCapturing) {
    isAudioCapturing_ = isAudioCapturing;
    static_cast<Mark*>(microphone_)->setColor(isAudioCapturing ? permissioncolors::green(permissioncolors::schemeOf(palette()))
                                                               : palette().color(QPalette::PlaceholderText));
}

void DeviceDebugPopover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

DeviceTestColumn::DeviceTestColumn(PrefaldaModelProtocol& model, QWidget* parent) : QWidget(parent), model_(model) {
    setFixedWidth(columnWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    remote_ = new padquill::SiriRemoteWidget;
    column->addWidget(new ScaledRemote(remote_), 0, Qt::AlignHCenter);

    auto* identity = new QVBoxLayout;
    identity->setSpacing(5);
    auto* name = new platform::ui::ElidedLabel("", Qt::ElideMiddle);
    name->setShowsFullTextAsToolTip(true);
    name_ = name;
    name_->setFont(platform::ui::qFont(FontSpec::system(12, platform::ui::semiboldWeight)));
    name_->setAlignment(Qt::AlignHCenter);
    identity->addWidget(name_);
    address_ = new QLabel;
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(9);
    address_->setFont(mono);
    address_->setForegroundRole(QPalette::PlaceholderText);
    address_->setAlignment(Qt::AlignHCenter);
    address_->setWordWrap(true);
    address_->setMaximumHeight(address_->fontMetrics().lineSpacing() * 2 + 2);
    identity->addWidget(address_);
    auto* statusLine = new QHBoxLayout;
    statusLine->setSpacing(6);
    statusLine->addStretch();
    statusLine->addWidget(new Mark(nullptr, 7, permissioncolors::green(permissioncolors::schemeOf(palette()))));
    status_ = new QLabel;
    status_->setFont(platform::ui::qFont(FontSpec::system(9, platform::ui::semiboldWeight)));
    status_->setForegroundRole(QPalette::PlaceholderText);
    statusLine->addWidget(status_);
    statusLine->addStretch();
    identity->addLayout(statusLine);
    column->addLayout(identity);

    debug_ = new QPushButton(QString::fromStdString(localized("Onboarding.PairSiriRemoteTestRemoteSectionTitle")));
    debug_->setFont(platform::ui::qFont(FontSpec::system(10, platform::ui::mediumWeight)));
    column->addWidget(debug_);
    column->addStretch();
    connect(debug_, &QPushButton::clicked, this, &DeviceTestColumn::toggleDebugPopover);
}

DeviceTestColumn::~DeviceTestColumn() { closePopover(); }

void DeviceTestColumn::setValues(Values values) {
    values_ = std::move(values);
    remote_->setView({true, values_.activeButtons, values_.activeTouches, false, false});
    static_cast<platform::ui::ElidedLabel*>(name_)->setFullText(QString::fromStdString(values_.deviceName));
    address_->setText(QString::fromStdString(values_.addressText));
    status_->setText(QString::fromStdString(values_.statusText));
    if (auto* scaled = remote_->parentWidget()) scaled->update();
    if (popover_) static_cast<DeviceDebugPopover*>(popover_)->setAudioCapturing(values_.isAudioCapturing);
}

void DeviceTestColumn::toggleDebugPopover() {
    if (popover_) {
        closePopover();
        return;
    }
    popover_ = new DeviceDebugPopover(values_.isAudioCapturing, model_, this);
    popover_->installEventFilter(this);
    popover_->adjustSize();
    const QPoint anchor = debug_->mapToGlobal(QPoint(debug_->width() / 2, 0));
    popover_->move(anchor.x() - popover_->width() / 2, anchor.y() - popover_->height() - 4);
    popover_->show();
}

bool DeviceTestColumn::eventFilter(QObject* watched, QEvent* event) {
    // A click outside closes the popup window itself; the column only forgets it.
    if (watched == popover_ && (event->type() == QEvent::Close || event->type() == QEvent::Hide)) popover_ = nullptr;
    return QWidget::eventFilter(watched, event);
}

void DeviceTestColumn::closePopover() {
    if (!popover_) return;
    QWidget* closing = popover_;
    popover_ = nullptr;
    closing->removeEventFilter(this);
    closing->close();
}

}  // namespace prefalda
