#pragma once

#include <mireluneoverlays/console/AutomationConsoleTone.h>
#include <mireluneoverlays/console/AutomationExecutionCardFonts.h>

#include <platform/ui/AnimatedValue.h>

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace mireluneoverlays {

// The header row of a transcript card: an optional badge, a text, and, when the card can be
// expanded, "Details" with a chevron that points down while expanded. Only then is the row a
// button. Main thread.
class AutomationCardHeader final : public QWidget {
    Q_OBJECT

public:
    struct Content {
        std::optional<std::string> badge;
        std::string text;
        platform::ui::FontSpec textFont;
        AutomationConsoleTone textTone;
        int textMaxLines = 1;
        bool showsDisclosure = false;
        std::string detailsLabel;
        bool isExpanded = false;
        std::optional<std::string> accessibilityLabel;
        AutomationExecutionCardFonts fonts;
        friend bool operator==(const Content&, const Content&) = default;
    };

    explicit AutomationCardHeader(QWidget* parent = nullptr);

    void setContent(Content content);
    const Content& content() const { return content_; }
    void setToggle(std::function<void()> toggle) { toggle_ = std::move(toggle); }
    // Where the "Details" label starts; its width is 0 without a disclosure.
    QRectF disclosureRect() const;
    // Degrees: 90 (pointing down) once expanded, turning there in 0.14 s.
    double chevronAngle() const { return chevronAngle_.value(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double badgeWidth() const;
    double disclosureWidth() const;
    double textWidth(double width) const;

    Content content_;
    std::function<void()> toggle_;
    platform::ui::AnimatedValue<double> chevronAngle_;
};

}  // namespace mireluneoverlays
