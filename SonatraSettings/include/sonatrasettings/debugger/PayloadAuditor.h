#pragma once

#include <platform/ui/Binding.h>

#include <QWidget>

#include <array>
#include <optional>
#include <string>

class QPushButton;
class QStackedLayout;

namespace platform {
class Pasteboard;
class Scheduler;
}  // namespace platform

namespace sonatrasettings {

class PayloadInspector;

// The language-model request and response of the last voice request, one tab each, with the
// error on both. The tab and the two copied flags belong to the hosting view (bindings), so
// they survive the auditor being made again. Main thread.
class PayloadAuditor final : public QWidget {
    Q_OBJECT

public:
    PayloadAuditor(platform::ui::Binding<int> activeTab, platform::ui::Binding<bool> copiedRequest, platform::ui::Binding<bool> copiedResponse,
                   std::optional<std::string> requestPayload, std::optional<std::string> responsePayload, std::optional<std::string> error,
                   platform::Pasteboard& pasteboard, platform::Scheduler& scheduler, QWidget* parent = nullptr);

    void setContent(const std::optional<std::string>& requestPayload, const std::optional<std::string>& responsePayload,
                    const std::optional<std::string>& error);
    // Reads the tab and the flags again.
    void refresh();

    // Clears the clipboard and puts the payload on it as text; the flag is set for 1.5 s. Each
    // copy resets its own flag; nothing when there is no payload.
    void copy(const std::optional<std::string>& payload, platform::ui::Binding<bool> copied);

    PayloadInspector* inspector(int tab) const { return inspectors_[tab == 0 ? 0 : 1]; }
    QPushButton* tabButton(int tab) const { return tabs_[tab == 0 ? 0 : 1]; }

private:
    platform::ui::Binding<int> activeTab_;
    std::optional<std::string> requestPayload_, responsePayload_;
    platform::Pasteboard& pasteboard_;
    platform::Scheduler& scheduler_;
    std::array<QPushButton*, 2> tabs_{};
    std::array<PayloadInspector*, 2> inspectors_{};
    QStackedLayout* stack_;
};

}  // namespace sonatrasettings
