#pragma once

#include <keelbase/presentation/StructuredErrorPresentation.h>

#include <platform/ui/Binding.h>

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

#include <string>

class QVBoxLayout;

namespace sonatrasettings {

// A read-only, selectable, scrolling box for an error text. An update with the same text keeps
// the user's selection.
class VerificationErrorTextView final : public QPlainTextEdit {
    Q_OBJECT

public:
    VerificationErrorTextView(const std::string& message, const QFont& font, bool drawsBackground, QWidget* parent = nullptr);
    // Takes the inputs again, changing only what differs.
    void apply(const std::string& message, const QFont& font, bool drawsBackground);
    bool drawsBackground() const { return drawsBackground_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyBackground();
    bool drawsBackground_ = false;
    bool applyingBackground_ = false;
};

// The popover of a failed check: the whole message and, when the answer carried it, its JSON.
class VerificationErrorDetailsPopover final : public QWidget {
    Q_OBJECT

public:
    explicit VerificationErrorDetailsPopover(keelbase::StructuredErrorPresentation presentation, QWidget* parent = nullptr);
    static constexpr int fixedWidth = 388;
};

// The failure line above a cloud provider's credentials, with a details button that only opens
// the popover; the flag belongs to the caller.
class VerificationErrorBanner final : public QWidget {
    Q_OBJECT

public:
    VerificationErrorBanner(keelbase::StructuredErrorPresentation presentation, platform::ui::Binding<bool> isDetailsPopoverPresented,
                            QWidget* parent = nullptr);
    QAbstractButton& detailsButton() const { return *details_; }
    // Opens or closes the popover to match the flag.
    void refresh();

private:
    keelbase::StructuredErrorPresentation presentation_;
    platform::ui::Binding<bool> isDetailsPopoverPresented_;
    QAbstractButton* details_;
    QPointer<QWidget> popover_;
};

// The small green "Verified" capsule.
class VerifiedStatusChip final : public QWidget {
    Q_OBJECT

public:
    explicit VerifiedStatusChip(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The rounded card around one section of a provider's configuration.
class ConfigurationGroupCard final : public QWidget {
    Q_OBJECT

public:
    explicit ConfigurationGroupCard(QWidget* parent = nullptr);
    QVBoxLayout& content() const { return *content_; }
    static constexpr int padding = 12;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* content_;
};

}  // namespace sonatrasettings
