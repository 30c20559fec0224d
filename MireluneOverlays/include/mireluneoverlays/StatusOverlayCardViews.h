#pragma once

#include <mireluneoverlays/StatusOverlayCards.h>

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <string>

namespace platform {
class Pasteboard;
}

namespace mireluneoverlays {

class AutomationConsoleCapsuleButton;
class AutomationConsoleGlassPanel;
class SonatraStatusOverlayContent;
class StatusOverlayBackground;

// The result card: a symbol, the title and an optional body, in the island look (below the
// notch, white text, no background) or the standard look (a floating card on the backdrop).
class StatusCardView final : public QWidget {
    Q_OBJECT

public:
    StatusCardView(const SonatraStatusOverlayContent& content, std::string icon, std::string title, std::optional<std::string> body,
                   QColor iconColor, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    StatusOverlayCards::StatusCardLayout layout_;
    bool isDynamicIsland_;
    std::string icon_;
    QColor iconColor_;
    QWidget* column_;
    StatusOverlayBackground* backdrop_ = nullptr;
    QWidget* symbol_ = nullptr;
};

// The automation confirmation card: the proposal, the method, model and warning lines where
// known, and the confirm and cancel lines, which call the model's callbacks when clicked.
class AutomationConfirmationCardView final : public QWidget {
    Q_OBJECT

public:
    explicit AutomationConfirmationCardView(const SonatraStatusOverlayContent& content, QWidget* parent = nullptr);
    const StatusOverlayCards::ConfirmationCardLayout& layout() const { return layout_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    StatusOverlayCards::ConfirmationCardLayout layout_;
    bool isDynamicIsland_;
    QWidget* card_;
    StatusOverlayBackground* backdrop_ = nullptr;
};

// The automation console: title and step feed, the details pane (the live terminal or the run's
// transcript), and the buttons of its state; or only the success message.
class AutomationConsoleCardView final : public QWidget {
    Q_OBJECT

public:
    AutomationConsoleCardView(SonatraStatusOverlayContent& content, platform::Pasteboard& pasteboard, QWidget* parent = nullptr);
    ~AutomationConsoleCardView() override;
    // The content's inputs or the model changed.
    void refresh();
    AutomationConsoleCapsuleButton* button(StatusOverlayCards::ConsoleButton which) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void copyResult();

    SonatraStatusOverlayContent& content_;
    platform::Pasteboard& pasteboard_;
    AutomationConsoleGlassPanel* glass_ = nullptr;
    QWidget* body_ = nullptr;
    QPointer<QWidget> terminal_;
};

}  // namespace mireluneoverlays
