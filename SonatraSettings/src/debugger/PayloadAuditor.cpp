/*
 * Lets the user switch between a request and a response payload and copy either one. Both
 * inspectors exist from the start in a stacked layout, and the active tab and the two copied flags
 * are reached through bindings rather than kept here as plain values. Any change to those made in
 * this class is followed by a refresh, which brings the buttons, the stack and the inspectors into
 * line with the bindings. The payloads are also kept here, so that a copy takes the current text.
 */
#include <sonatrasettings/debugger/PayloadAuditor.h>

#include <sonatrasettings/debugger/PayloadInspector.h>

#include "MonospacedText.h"
#include "PayloadFrame.h"
#include "ToneLabel.h"
#include "SonatraSettingsStrings.h"

#include <platform/Pasteboard.h>
#include <platform/Scheduler.h>

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace sonatrasettings {
namespace {

constexpr platform::Duration copiedDuration{1.5};
constexpr int pickerWidth = 220;

}  // namespace

PayloadAuditor::PayloadAuditor(platform::ui::Binding<int> activeTab, platform::ui::Binding<bool> copiedRequest,
                               platform::ui::Binding<bool> copiedResponse, std::optional<std::string> requestPayload,
                               std::optional<std::string> responsePayload, std::optional<std::string> error, platform::Pasteboard& pasteboard,
                               platform::Scheduler& scheduler, QWidget* parent)
    : QWidget(parent), activeTab_(std::move(activeTab)), requestPayload_(requestPayload), responsePayload_(responsePayload),
      pasteboard_(pasteboard), scheduler_(scheduler), stack_(new QStackedLayout) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    QLabel* title = new ToneLabel(ToneLabel::Tone::primary, QString::fromStdString(localized("VoiceDebugger.PayloadAuditorTitle")));
    title->setFont(smallSemiboldFont());
    setTone(title, ToneLabel::Tone::secondary);
    header->addWidget(title);
    header->addStretch(1);
    auto* group = new QButtonGroup(this);
    auto* picker = new QHBoxLayout;
    picker->setSpacing(0);
    const char* tabKeys[] = {"VoiceDebugger.RequestJSONTab", "VoiceDebugger.ResponseJSONTab"};
    for (int tab = 0; tab < 2; ++tab) {
        auto* button = new QPushButton(QString::fromStdString(localized(tabKeys[tab])));
        button->setCheckable(true);
        button->setMinimumWidth(pickerWidth / 2);
        // The button's id is its tab index, which is what idClicked hands on below and what the
        // stack uses.
        group->addButton(button, tab);
        picker->addWidget(button);
        tabs_[static_cast<std::size_t>(tab)] = button;
    }
    header->addLayout(picker);
    layout->addLayout(header);
    // idClicked comes from user clicks and not from setChecked, so the refresh it triggers cannot
    // set it off again.
    connect(group, &QButtonGroup::idClicked, this, [this](int tab) {
        activeTab_.set(tab);
        refresh();
    });

    const std::array<platform::ui::Binding<bool>, 2> flags = {std::move(copiedRequest), std::move(copiedResponse)};
    for (std::size_t tab = 0; tab < 2; ++tab) {
        const auto copied = flags[tab];
        // The callback captures the tab and not the payload, so it reads the members at the time
        // of the click and copies what setContent stored last.
        auto* inspector = new PayloadInspector(tab == 0 ? requestPayload : responsePayload, error, copied, [this, tab, copied] {
            copy(tab == 0 ? requestPayload_ : responsePayload_, copied);
        });
        inspectors_[tab] = inspector;
        stack_->addWidget(inspector);
    }
    layout->addLayout(stack_, 1);
    // Needs both tab buttons and both inspectors in place, so it comes last.
    refresh();
}

// The stored payloads and those in the inspectors must change together, or a copy would differ
// from the text on screen. The same error goes to both tabs.
void PayloadAuditor::setContent(const std::optional<std::string>& requestPayload, const std::optional<std::string>& responsePayload,
                                const std::optional<std::string>& error) {
    requestPayload_ = requestPayload;
    responsePayload_ = responsePayload;
    inspectors_[0]->setContent(requestPayload, error);
    inspectors_[1]->setContent(responsePayload, error);
}

void PayloadAuditor::refresh() {
    // Any binding value other than 0 selects the response tab, which keeps the index within the
    // two entries.
    const int tab = activeTab_.get() == 0 ? 0 : 1;
    // The button group is exclusive, so checking one tab unchecks the other.
    tabs_[static_cast<std::size_t>(tab)]->setChecked(true);
    stack_->setCurrentIndex(tab);
    for (auto* inspector : inspectors_) inspector->refresh();
}

void PayloadAuditor::copy(const std::optional<std::string>& payload, platform::ui::Binding<bool> copied) {
    // Without a payload the pasteboard keeps its contents and the flag stays as it is; an empty
    // payload is still copied.
    if (!payload) return;
    pasteboard_.clearContents();
    pasteboard_.setString(*payload);
    copied.set(true);
    refresh();
    // The flag lives in the hosting view, so the reset writes it only while the auditor shows.
    scheduler_.after(copiedDuration, [host = QPointer<PayloadAuditor>(this), copied] {
        // The QPointer turns null once the auditor is destroyed, so a late callback ends before it
        // touches the widget or the flag.
        if (!host) return;
        copied.set(false);
        host->refresh();
    });
}

}  // namespace sonatrasettings
