#include <sonatrasettings/providers/TranscriptionProviderRow.h>

#include <sonatrasettings/providers/CloudProviderSecondarySettingsButton.h>
#include <sonatrasettings/providers/TranscriptionProviderLogoView.h>

#include "ProviderViewKit.h"

#include <platform/ui/GlassButton.h>
#include <platform/ui/OptionButtons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/Popover.h>

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace sonatrasettings {

using namespace providerviews;
using platform::ui::FontSpec;
using platform::ui::GlassButton;
using Area = TranscriptionProviderRowModel::ActionArea;

namespace {

void dim(QWidget& widget, double opacity) {
    if (opacity >= 1) return;
    auto* effect = new QGraphicsOpacityEffect(&widget);
    effect->setOpacity(opacity);
    widget.setGraphicsEffect(effect);
}

QWidget* buttonRowOf(std::initializer_list<QWidget*> items, int spacing) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    for (QWidget* item : items)
        if (item) row->addWidget(item, 0, Qt::AlignVCenter);
    row->addStretch();
    return holder;
}

QWidget* statusText(const std::string& key) {
    auto* label = textLabel(localizedText(key), FontSpec::system(11, platform::ui::mediumWeight), TextStyle::secondary);
    label->setObjectName("statusText");
    return label;
}

}  // namespace

TranscriptionProviderRow::TranscriptionProviderRow(TranscriptionProviderRowModel model, QWidget* inlineDetailsView,
                                                   std::function<QWidget*()> settingsView, QWidget* parent)
    : QWidget(parent),
      model_(std::move(model)),
      inlineDetailsView_(inlineDetailsView),
      settingsView_(std::move(settingsView)),
      layout_(new QHBoxLayout(this)) {
    model_.hasInlineDetailsView = inlineDetailsView != nullptr;
    setAttribute(Qt::WA_Hover);
    rebuild();
}

void TranscriptionProviderRow::setModel(TranscriptionProviderRowModel model) {
    const bool hovered = model_.isHovered;
    model_ = std::move(model);
    model_.isHovered = hovered;
    model_.hasInlineDetailsView = inlineDetailsView_ != nullptr;
    rebuild();
}

void TranscriptionProviderRow::rebuild() {
    if (inlineDetailsView_) inlineDetailsView_->setParent(nullptr);
    clearLayout(*layout_);
    const int vertical = int(model_.verticalPadding()), horizontal = int(TranscriptionProviderRowModel::horizontalPadding);
    layout_->setContentsMargins(horizontal, vertical, horizontal, vertical);
    auto* logo = new TranscriptionProviderLogoView({model_.provider, 24, model_.canSelect(), 1});
    if (model_.presentation == Presentation::full) {
        layout_->setSpacing(12);
        layout_->addWidget(logo, 0, Qt::AlignVCenter);
        auto* column = new QVBoxLayout;
        column->setSpacing(5);
        column->addWidget(tappable(titleRow()));
        column->addWidget(tappable(description()));
        column->addWidget(tappable(capabilityChips()));
        addProgressAndStatus(*column);
        layout_->addLayout(column, 1);
        layout_->addSpacing(8);
        layout_->addWidget(actionView(), 0, Qt::AlignVCenter);
    } else {
        layout_->setSpacing(14);
        auto* logoFrame = new QWidget;
        logoFrame->setFixedSize(26, 26);
        logo->setParent(logoFrame);
        logo->move(1, 1);
        layout_->addWidget(logoFrame, 0, Qt::AlignTop);
        auto* column = new QVBoxLayout;
        column->setSpacing(10);
        auto* top = new QHBoxLayout;
        top->setSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(8);
        texts->addWidget(titleRow());
        texts->addWidget(description());
        texts->addWidget(capabilityChips());
        top->addLayout(texts, 1);
        if (model_.showsLoadToMemoryBesideTitle()) top->addWidget(loadToMemoryButton(), 0, Qt::AlignTop);
        column->addLayout(top);
        if (inlineDetailsView_)
            column->addWidget(inlineDetailsView_);
        else if (model_.showsInlineActionButtons())
            column->addWidget(inlineActionButtons());
        addProgressAndStatus(*column);
        layout_->addLayout(column, 1);
        if (model_.showsNavigationChevron) layout_->addWidget(new SymbolView("chevron.right", 11, TextStyle::tertiary), 0, Qt::AlignVCenter);
    }
    update();
}

QWidget* TranscriptionProviderRow::tappable(QWidget* widget) {
    widget->installEventFilter(this);
    widget->setProperty("navigates", true);
    return widget;
}

QWidget* TranscriptionProviderRow::titleRow() {
    auto* holder = new QWidget;
    holder->setObjectName("titleRow");
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* name = textLabel(model_.provider.name, FontSpec::system(13, platform::ui::semiboldWeight));
    name->setObjectName("name");
    dim(*name, model_.dimFactor());
    row->addWidget(name);
    if (model_.showsOfficialModelLink()) {
        auto* link = new OfficialModelLinkButton(*model_.provider.backend.localModel()->referenceURL);
        dim(*link, model_.dimFactor());
        row->addWidget(link);
    }
    for (const auto& chip : model_.titleChips()) row->addWidget(new platform::ui::Chip(chip));
    row->addStretch();
    return holder;
}

QWidget* TranscriptionProviderRow::description() {
    auto* label = textLabel(model_.provider.description, FontSpec::system(11), TextStyle::secondary, true);
    label->setObjectName("description");
    label->setMaximumHeight(label->fontMetrics().lineSpacing() * 2 + 2);
    dim(*label, model_.dimFactor());
    return label;
}

QWidget* TranscriptionProviderRow::capabilityChips() {
    auto* holder = new QWidget;
    holder->setObjectName("capabilityChips");
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    for (const auto& chip : model_.capabilityChips()) row->addWidget(new platform::ui::Chip(chip));
    row->addStretch();
    return holder;
}

void TranscriptionProviderRow::addProgressAndStatus(QLayout& column) {
    if (model_.showsProgressBar()) {
        auto* bar = new QProgressBar;
        bar->setObjectName("progress");
        bar->setRange(0, 1000);
        bar->setValue(int(model_.progressValue() * 1000));
        bar->setTextVisible(false);
        bar->setFixedHeight(6);
        column.addWidget(bar);
    }
    if (model_.showsStatusMessage()) {
        auto* status = textLabel(*model_.statusMessage, FontSpec::system(11), TextStyle::secondary);
        status->setObjectName("statusMessage");
        column.addWidget(status);
    }
}

QWidget* TranscriptionProviderRow::settingsGear() {
    auto* gear = new SymbolButton("gearshape", 13, platform::ui::regularWeight, TextStyle::secondary, "");
    gear->setObjectName("settingsGear");
    connect(gear, &QAbstractButton::clicked, this, [this] {
        model_.openSettings();
        refreshSettingsPopover();
    });
    settingsAnchor_ = gear;
    settingsAnchorIsGear_ = true;
    return gear;
}

QWidget* TranscriptionProviderRow::setupButton() {
    auto* setup = new GlassButton(GlassButton::Look::glass, localizedText("Transcription.SetupButton"), "gearshape");
    setup->setObjectName("setupButton");
    connect(setup, &QAbstractButton::clicked, this, [this] {
        model_.openSettings();
        refreshSettingsPopover();
    });
    settingsAnchor_ = setup;
    settingsAnchorIsGear_ = false;
    return setup;
}

QWidget* TranscriptionProviderRow::loadToMemoryButton() {
    if (model_.isLoadingModelIntoMemory) return spinner();
    auto* load = new GlassButton(GlassButton::Look::glass, localizedText("Transcription.LoadToMemoryButton"), "memorychip");
    load->setObjectName("loadToMemoryButton");
    load->setEnabled(model_.isLoadToMemoryEnabled());
    connect(load, &QAbstractButton::clicked, this, [this] {
        if (model_.onLoadToMemory) model_.onLoadToMemory();
    });
    return load;
}

QWidget* TranscriptionProviderRow::inlineActionButtons() {
    auto* strip = buttonRowOf({model_.showsInlineSetupButton() ? setupButton() : nullptr,
                         model_.showsLoadToMemoryButton() ? loadToMemoryButton() : nullptr},
                        8);
    strip->setObjectName("inlineActionButtons");
    return strip;
}

QWidget* TranscriptionProviderRow::actionView() {
    QWidget* chevron = model_.showsNavigationChevron ? new SymbolView("chevron.right", 11, TextStyle::tertiary) : nullptr;
    QWidget* area = nullptr;
    switch (model_.actionArea()) {
    case Area::settings: area = buttonRowOf({settingsGear(), chevron}, 8); break;
    case Area::progress: {
        auto* cancel = new QPushButton(qText(localizedText("Shared.CancelButton")));
        cancel->setObjectName("cancelButton");
        cancel->setFlat(true);
        cancel->setFont(platform::ui::qFont(FontSpec::system(11, platform::ui::mediumWeight)));
        connect(cancel, &QPushButton::clicked, this, [this] {
            if (model_.cancel) model_.cancel();
        });
        area = buttonRowOf({spinner(), cancel}, 8);
        break;
    }
    case Area::installed: {
        QWidget* select = nullptr;
        if (model_.showsSelectButton()) {
            auto* button = new GlassButton(GlassButton::Look::glass, localizedText("Transcription.SelectButton"));
            button->setObjectName("selectButton");
            connect(button, &QAbstractButton::clicked, this, [this] {
                if (model_.select) model_.select();
            });
            select = button;
        }
        area = buttonRowOf({select, settingsGear(), chevron}, 8);
        break;
    }
    case Area::unsupportedInstalled: area = buttonRowOf({statusText("Shared.UnsupportedStatus"), settingsGear()}, 8); break;
    case Area::unavailable: area = buttonRowOf({statusText("Shared.UnavailableStatus")}, 8); break;
    case Area::unsupported: area = buttonRowOf({statusText("Shared.UnsupportedStatus")}, 8); break;
    case Area::download: {
        auto* download = new GlassButton(GlassButton::Look::prominentGlass, localizedText("Shared.DownloadButton"), "arrow.down.circle");
        download->setObjectName("downloadButton");
        connect(download, &QAbstractButton::clicked, this, [this] {
            if (model_.install) model_.install();
        });
        area = buttonRowOf({download}, 8);
        break;
    }
    }
    if (chevron && !chevron->parent()) delete chevron;
    area->setObjectName("actionView");
    return area;
}

void TranscriptionProviderRow::refreshSettingsPopover() {
    const bool presented = model_.isSettingsPresented.get && model_.isSettingsPresented.get();
    if (presented && !popover_ && settingsAnchor_ && settingsView_) {
        auto* popover = new platform::ui::Popover(*settingsAnchor_,
                                                  settingsAnchorIsGear_ ? platform::ui::Popover::Edge::trailing : platform::ui::Popover::Edge::bottom,
                                                  model_.isSettingsPresented);
        popover->setContent(settingsView_());
        popover->present();
        popover_ = popover;
    } else if (!presented && popover_) {
        popover_->close();
    }
}

void TranscriptionProviderRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto colorOf = [this](const RowTint& tint) {
        QColor color = tint.base == RowTint::Base::accent ? accent(*this) : styleColor(*this, TextStyle::primary);
        color.setAlphaF(float(tint.base == RowTint::Base::clear ? 0 : tint.opacity));
        return color;
    };
    const double inset = model_.borderWidth() / 2;
    const QPainterPath shape = platform::ui::Paint::roundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), model_.cornerRadius());
    painter.fillPath(shape, colorOf(model_.background()));
    platform::ui::Paint::strokeCentred(painter, shape, colorOf(model_.border()), model_.borderWidth());
}

void TranscriptionProviderRow::enterEvent(QEnterEvent*) {
    model_.isHovered = true;
    update();
}

void TranscriptionProviderRow::leaveEvent(QEvent*) {
    model_.isHovered = false;
    update();
}

bool TranscriptionProviderRow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && watched->property("navigates").toBool()) {
        auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() == Qt::LeftButton) model_.navigate();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace sonatrasettings
