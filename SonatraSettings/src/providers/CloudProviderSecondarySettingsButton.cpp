/*
 * Provides the small buttons beside a cloud provider: a gear that opens a popover of secondary
 * settings, and links that open a web page. The gear toggles the model's presented flag, and
 * refresh() then opens or closes the popover to match it. Inside the popover, each edit goes to
 * its model, which decides whether to store the text, and the view then shows or hides the
 * refusal.
 */
#include <sonatrasettings/providers/CloudProviderSecondarySettingsButton.h>

#include "ProviderViewKit.h"

#include <platform/ui/Popover.h>
#include <platform/ui/QtWorkspace.h>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace sonatrasettings {

using namespace providerviews;
using platform::ui::FontSpec;

CloudAdvancedSettingsPopover::CloudAdvancedSettingsPopover(CloudAdvancedSettingsPopoverModel model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(14);
    column->addWidget(textLabel("Secondary Settings", FontSpec::system(13, platform::ui::semiboldWeight)));
    // entry_ and refusal_ are created only in this branch; without an endpoint override there is
    // nothing to edit.
    if (model_.showsEndpointOverride()) {
        auto* block = new QVBoxLayout;
        block->setSpacing(6);
        block->addWidget(textLabel("Endpoint Override", FontSpec::system(12, platform::ui::semiboldWeight)));
        entry_ = new QLineEdit(qText(model_.entryText()));
        entry_->setPlaceholderText(qText(model_.placeholder()));
        entry_->setAccessibleName("Endpoint Override");
        block->addWidget(entry_);
        refusal_ = textLabel("", FontSpec::system(10), TextStyle::primary, true);
        refusal_->setObjectName("refusal");
        setTextColor(*refusal_, systemRed);
        block->addWidget(refusal_);
        auto* hint = textLabel(model_.hint(), FontSpec::system(10), TextStyle::secondary, true);
        hint->setObjectName("hint");
        block->addWidget(hint);
        column->addLayout(block);
        // textEdited fires for the user's typing but not for setText(), so filling the field from
        // code doesn't write to the model.
        connect(entry_, &QLineEdit::textEdited, this, [this](const QString& text) {
            model_.edit(text.toStdString());
            refresh();
        });
    } else {
        column->addWidget(textLabel("No secondary settings available for this provider.", FontSpec::system(11), TextStyle::secondary, true));
    }
    setFixedWidth(int(CloudAdvancedSettingsPopoverModel::width));
    // Shows the refusal at once if the stored text is already unacceptable, and otherwise hides
    // the empty label.
    refresh();
}

void CloudAdvancedSettingsPopover::refresh() {
    // Without the endpoint block there is no refusal label to update.
    if (!refusal_) return;
    const auto refusal = model_.refusal();
    refusal_->setText(qText(refusal.value_or("")));
    refusal_->setVisible(refusal.has_value());
    // Showing or hiding the refusal changes the height needed, while the width stays fixed.
    adjustSize();
}

CloudProviderSecondarySettingsButton::CloudProviderSecondarySettingsButton(CloudProviderSecondarySettingsButtonModel model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* gear = new SymbolButton("gearshape", 11, platform::ui::semiboldWeight, TextStyle::secondary, "Provider settings");
    button_ = gear;
    row->addWidget(gear);
    connect(gear, &QAbstractButton::clicked, this, [this] {
        model_.toggle();
        refresh();
    });
}

// Returns null when no popover is open or its content is of another type.
CloudAdvancedSettingsPopover* CloudProviderSecondarySettingsButton::popoverContent() const {
    auto* popover = dynamic_cast<platform::ui::Popover*>(popover_.data());
    return popover ? qobject_cast<CloudAdvancedSettingsPopover*>(popover->content()) : nullptr;
}

// Brings the popover in line with the flag. It acts only when they differ: flag set and no popover
// opens one, flag clear and a popover present closes it. Repeated calls in the same state
// therefore do nothing.
void CloudProviderSecondarySettingsButton::refresh() {
    const bool presented = model_.isPresented.get();
    if (presented && !popover_) {
        // The popover gets the same binding that the gear toggles, so both share one presented
        // flag.
        auto* popover = new platform::ui::Popover(*button_, platform::ui::Popover::Edge::bottom, model_.isPresented);
        // The content is built afresh at each opening, so its field starts from the endpoint
        // stored at that time.
        popover->setContent(new CloudAdvancedSettingsPopover({model_.cloudHasEndpointOverride(), model_.endpointBinding,
                                                              model_.defaultEndpointPlaceholder(), model_.defaultEndpointHint()}));
        popover->present();
        popover_ = popover;
    } else if (!presented && popover_) {
        popover_->close();
    }
}

namespace {

// Fills the owner with a single link button. It installs the owner's layout, so the owner must not
// have one yet. The constructors below can call it from their initializer lists because their
// QWidget base is already built.
QAbstractButton* linkButton(QWidget& owner, base::URL url, const std::string& help) {
    auto* row = new QHBoxLayout(&owner);
    row->setContentsMargins(0, 0, 0, 0);
    auto* button = new SymbolButton("link.circle", 11, platform::ui::semiboldWeight, TextStyle::secondary, help);
    row->addWidget(button);
    // The lambda owns the URL, and with the owner as context the connection ends when the owner is
    // destroyed.
    QObject::connect(button, &QAbstractButton::clicked, &owner,
                     [url = std::move(url)] { platform::ui::workspace().open(url.absoluteString()); });
    return button;
}

}  // namespace

CloudProviderConsoleButton::CloudProviderConsoleButton(base::URL url, QWidget* parent)
    : QWidget(parent), button_(linkButton(*this, std::move(url), "Open provider console")) {}

OfficialModelLinkButton::OfficialModelLinkButton(base::URL url, QWidget* parent)
    : QWidget(parent), button_(linkButton(*this, std::move(url), localizedText("Transcription.OpenOfficialModelPageHelp"))) {}

}  // namespace sonatrasettings
