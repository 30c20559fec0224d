/*
 * Lists the Bluetooth remotes found by the model and lets the user connect to one. reload()
 * compares the model's devices and scan obstacle with those last shown and, if they differ, picks
 * one of three displays: a spinner, a note about the obstacle, or a header with the scrolling
 * list. Rows are placed by hand at fixed distances and created only when they come into view, so a
 * long scan result stays cheap. Scrolling, resizing and reloading all lead to buildVisibleRows(),
 * which fills in what is missing.
 */
#include <prefalda/PairingScanList.h>

#include <prefalda/PrefaldaModelProtocol.h>

#include "PageControls.h"
#include "PermissionColors.h"
#include "PrefaldaStrings.h"
#include "Spinner.h"

#include <platform/ui/ElidedLabel.h>
#include <platform/ui/Notifier.h>
#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QEvent>
#include <QScrollBar>

namespace prefalda {

namespace {

using platform::ui::FontSpec;

QLabel* scanningText() {
    auto* text = new QLabel(QString::fromStdString(localized("Onboarding.ScanningRemotesStatus")));
    text->setFont(platform::ui::qFont(FontSpec::system(13, platform::ui::semiboldWeight)));
    text->setForegroundRole(QPalette::PlaceholderText);
    return text;
}

// Both members are localization keys, not texts to be shown. showObstacle() looks them up.
struct ObstacleTexts {
    const char* title;
    const char* advice;
};

ObstacleTexts textsOf(keelbase::BluetoothScanObstacle obstacle) {
    using enum keelbase::BluetoothScanObstacle;
    // Without a default branch the compiler can warn when a new obstacle has no texts yet.
    switch (obstacle) {
    case noBluetoothService: return {"Onboarding.BluetoothNoServiceTitle", "Onboarding.BluetoothNoServiceAdvice"};
    case noAdapter: return {"Onboarding.BluetoothNoAdapterTitle", "Onboarding.BluetoothNoAdapterAdvice"};
    case adapterOff: return {"Onboarding.BluetoothAdapterOffTitle", "Onboarding.BluetoothAdapterOffAdvice"};
    case notAuthorized: return {"Onboarding.BluetoothNotAuthorizedTitle", "Onboarding.BluetoothNotAuthorizedAdvice"};
    }
    return {};
}

}  // namespace

// Creates the parts of all three displays in one column and leaves it to reload() to hide those
// that do not apply.
PairingScanList::PairingScanList(PrefaldaModelProtocol& model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(12);

    spinnerLine_ = new QWidget;
    auto* spinner = new QHBoxLayout(spinnerLine_);
    spinner->setContentsMargins(0, 14, 0, 14);
    spinner->setSpacing(8);
    spinner->addStretch();
    spinner->addWidget(new Spinner(16));
    spinner->addWidget(scanningText());
    spinner->addStretch();
    column->addWidget(spinnerLine_);

    obstacleNote_ = new QWidget;
    auto* note = new QVBoxLayout(obstacleNote_);
    note->setContentsMargins(0, 8, 0, 8);
    note->setSpacing(6);
    obstacleTitle_ = new QLabel;
    obstacleTitle_->setFont(platform::ui::qFont(FontSpec::system(13, platform::ui::semiboldWeight)));
    obstacleTitle_->setAlignment(Qt::AlignHCenter);
    obstacleAdvice_ = new QLabel;
    obstacleAdvice_->setFont(platform::ui::qFont(FontSpec::system(12)));
    obstacleAdvice_->setWordWrap(true);
    obstacleAdvice_->setAlignment(Qt::AlignHCenter);
    obstacleAdvice_->setTextInteractionFlags(Qt::TextSelectableByMouse);  // the commands can be copied
    note->addWidget(obstacleTitle_);
    note->addWidget(obstacleAdvice_);
    column->addWidget(obstacleNote_);

    header_ = new QWidget;
    auto* header = new QHBoxLayout(header_);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(6);
    header->addWidget(new Spinner(11));
    header->addWidget(scanningText());
    header->addStretch();
    column->addWidget(header_);

    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    scroll_->viewport()->setAutoFillBackground(false);
    content_ = new QWidget;
    content_->setAutoFillBackground(false);
    scroll_->setWidget(content_);
    // The rows are in no layout, so nothing widens them with the list. The filter watches content_
    // for resizes and does it.
    content_->installEventFilter(this);
    column->addWidget(scroll_);
    // The value changes on scrolling, the range when the content's or the viewport's height
    // changes. Either can bring rows into view that have not been built.
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, &PairingScanList::buildVisibleRows);
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, &PairingScanList::buildVisibleRows);

    connect(&model_.changes(), &platform::ui::Notifier::changed, this, &PairingScanList::reload);
    reload();
}

void PairingScanList::reload() {
    std::vector<keelbase::BluetoothRemoteDevice> devices = model_.bluetoothDevices();
    const auto obstacle = model_.bluetoothScanObstacle();
    // The model also announces changes that have nothing to do with scanning, and rebuilding for
    // those would be wasted work. The last condition lets the first call through: an empty list
    // equals the initial one, but the header has not been hidden yet. isVisibleTo() answers for
    // the header itself even while the list is not on screen.
    if (devices == devices_ && obstacle == obstacle_ && (!devices.empty() || !header_->isVisibleTo(this))) return;
    devices_ = std::move(devices);
    obstacle_ = obstacle;
    // Rows are keyed by their index in devices_, so after a change of the list none of them can be
    // relied on.
    for (auto& [_, row] : rows_) delete row;
    rows_.clear();
    const bool empty = devices_.empty();
    showObstacle();
    // With no devices either the spinner or the obstacle note shows, and with devices only the
    // header and the list, so the displays never overlap.
    spinnerLine_->setVisible(empty && !obstacle_);
    header_->setVisible(!empty);
    scroll_->setVisible(!empty);
    const int n = int(devices_.size());
    // There is one gap fewer than there are rows: three devices need three row heights and two
    // gaps. Zero is handled apart because n - 1 would subtract a gap.
    const int contentHeight = n == 0 ? 0 : n * rowHeight + (n - 1) * rowSpacing;
    content_->setFixedHeight(contentHeight);
    // The list is as tall as its rows up to the maximum, and scrolls beyond that.
    scroll_->setFixedHeight(std::min(contentHeight, maximumListHeight));
    // Called directly because the scroll bar stays silent when neither value nor range changes, as
    // when a new list has the same length as the old one.
    buildVisibleRows();
}

// Uses devices_ and obstacle_, so both must be stored before the call. Devices take precedence:
// the note stays hidden while there are some, even if an obstacle is reported.
void PairingScanList::showObstacle() {
    obstacleNote_->setVisible(devices_.empty() && obstacle_);
    if (!obstacle_) return;
    const ObstacleTexts texts = textsOf(*obstacle_);
    obstacleTitle_->setText(QString::fromStdString(localized(texts.title)));
    obstacleAdvice_->setText(QString::fromStdString(localized(texts.advice)));
}

void PairingScanList::buildVisibleRows() {
    if (devices_.empty()) return;
    const int top = scroll_->verticalScrollBar()->value();
    // The viewport may not have its new height yet when reload() has just changed the list's, so
    // the larger of the two counts.
    const int bottom = top + std::max(scroll_->viewport()->height(), scroll_->height());
    // Rows repeat every rowHeight + rowSpacing pixels, so dividing an offset by that gives the row
    // there: scrolled by two and a half such steps, the first row is 2. Both ends are limited to
    // valid indices.
    const int first = std::max(0, top / (rowHeight + rowSpacing));
    const int last = std::min(int(devices_.size()) - 1, bottom / (rowHeight + rowSpacing));
    for (int index = first; index <= last; ++index) {
        // Rows stay once built, even after scrolling out of view, until reload() clears them.
        if (rows_.count(index)) continue;
        QWidget* row = makeRow(devices_[std::size_t(index)]);
        row->setParent(content_);
        row->setGeometry(0, index * (rowHeight + rowSpacing), content_->width(), rowHeight);
        // Setting a parent hides a widget, so the row has to be shown explicitly and after
        // setParent().
        row->show();
        rows_[index] = row;
    }
}

QWidget* PairingScanList::makeRow(const keelbase::BluetoothRemoteDevice& device) {
    auto* row = new FaintRoundedPanel;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(8);
    // A long name is cut in the middle, which keeps its start and end readable, and the tooltip
    // gives it in full.
    auto* name = new platform::ui::ElidedLabel(QString::fromStdString(device.name), Qt::ElideMiddle);
    name->setShowsFullTextAsToolTip(true);
    name->setObjectName("name");
    name->setFont(platform::ui::qFont(FontSpec::system(13, platform::ui::mediumWeight)));
    layout->addWidget(name, 1);
    layout->addSpacing(4);
    auto* connectButton = new QPushButton(QString::fromStdString(localized("Onboarding.ConnectButton")));
    connectButton->setFont(platform::ui::qFont(FontSpec::system(11)));
    connectButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 5px; padding: 2px 10px; }")
                                     .arg(permissioncolors::accent().name()));
    layout->addWidget(connectButton);
    // The handler keeps its own copy of the device, so it does not depend on devices_, which
    // reload() replaces.
    connect(connectButton, &QPushButton::clicked, this, [this, device] { model_.connectToBluetoothDevice(device); });
    return row;
}

bool PairingScanList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == content_ && event->type() == QEvent::Resize) {
        // Only the width changes here; the rows keep their height and position. The event is then
        // passed on, since the filter only watches.
        for (auto& [_, row] : rows_) row->resize(content_->width(), rowHeight);
        buildVisibleRows();
    }
    return QWidget::eventFilter(watched, event);
}

void PairingScanList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(platform::ui::Paint::roundedRect(rect(), 12), permissioncolors::withOpacity(palette().color(QPalette::WindowText), 0.03));
}

}  // namespace prefalda
