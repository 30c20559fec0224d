#pragma once

#include <QAbstractButton>
#include <QPointer>

#include <string>

namespace mireluneoverlays {

class AutomationScriptPopover;

// The console header's small "Code" capsule; it opens the whole script in a popover titled
// "Script". The host keeps it and updates it through setScript. Main thread.
class AutomationScriptPopoverButton final : public QAbstractButton {
    Q_OBJECT

public:
    explicit AutomationScriptPopoverButton(std::string script, QWidget* parent = nullptr);
    ~AutomationScriptPopoverButton() override;

    void setScript(std::string script) { script_ = std::move(script); }
    const std::string& script() const { return script_; }
    bool isShowingScript() const { return isShowingScript_; }
    AutomationScriptPopover* popover() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showScript();

    std::string script_;
    bool isShowingScript_ = false;
    QPointer<AutomationScriptPopover> popover_;
};

}  // namespace mireluneoverlays
