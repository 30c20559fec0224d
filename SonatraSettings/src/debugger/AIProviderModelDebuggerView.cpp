#include <sonatrasettings/debugger/AIProviderModelDebuggerView.h>

#include <sonatrasettings/SonatraSettingsModelProtocol.h>
#include <sonatrasettings/debugger/DebugDivider.h>
#include <sonatrasettings/debugger/DebugPayloadBlock.h>

#include "MonospacedText.h"
#include "PayloadFrame.h"
#include "ToneLabel.h"
#include "SonatraSettingsStrings.h"

#include <platform/ui/AnimatedValue.h>
#include <platform/ui/Icons.h>
#include <platform/ui/Notifier.h>

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace sonatrasettings {

// The small progress indicator shown in the button while a request runs: an arc that turns.
class AIProviderModelDebuggerView::Spinner final : public QWidget {
public:
    explicit Spinner(QWidget* parent = nullptr) : QWidget(parent), angle_(0.0, [this](const double&) { update(); }) {
        setFixedSize(16, 16);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setSpinning(bool spinning) {
        setVisible(spinning);
        if (spinning && !angle_.isAnimating()) angle_.animate(360.0, platform::ui::Animation::linear(1.0).repeatForever(false));
        if (!spinning) angle_.set(0.0);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(DebuggerColors::secondary(palette()), 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(QRectF(2, 2, 12, 12), static_cast<int>(-angle_.value() * 16), 270 * 16);
    }

private:
    platform::ui::AnimatedValue<double> angle_;
};

AIProviderModelDebuggerView::AIProviderModelDebuggerView(SonatraSettingsModelProtocol& model, QWidget* parent)
    : QWidget(parent), viewModel_(model), providerName_(new ToneLabel), button_(new QPushButton), spinner_(new Spinner(button_)),
      error_(new ToneLabel), message_(new ToneLabel), blocks_(new QWidget),
      requestHeaders_(new DebugPayloadBlock("Request Header", std::nullopt, localized("VoiceDebugger.NoPayloadPlaceholder"), 64, 84, std::nullopt)),
      responseHeaders_(new DebugPayloadBlock("Response Header", std::nullopt, "No response header", 64, 84, std::nullopt)),
      responseBody_(new DebugPayloadBlock("Response Body", std::nullopt, "No response body", 64, std::numeric_limits<double>::infinity(),
                                          std::nullopt)) {
    setMinimumSize(640, 460);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 12, 12, 12);
    headerRow->setSpacing(12);
    auto* leading = new QVBoxLayout;
    leading->setSpacing(3);
    QLabel* title = new ToneLabel(ToneLabel::Tone::primary, "AI Provider Model Debugger");
    QFont titleFont;
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    leading->addWidget(title);
    setTone(providerName_, ToneLabel::Tone::secondary);
    leading->addWidget(providerName_);
    headerRow->addLayout(leading);
    headerRow->addStretch(1);
    QFont buttonFont;
    buttonFont.setPointSize(10);
    button_->setFont(buttonFont);
    button_->setMinimumWidth(150);
    headerRow->addWidget(button_);
    connect(button_, &QPushButton::clicked, this, [this] { viewModel_.requestAllModels(); });
    layout->addWidget(header);
    layout->addWidget(new DebugDivider);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(12, 12, 12, 12);
    content->setSpacing(10);
    error_->setFont(monospacedFont());
    error_->setWordWrap(true);
    error_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setTone(error_, ToneLabel::Tone::red);
    content->addWidget(error_);
    setTone(message_, ToneLabel::Tone::secondary);
    message_->setAlignment(Qt::AlignCenter);
    content->addWidget(message_, 1);
    auto* blocksColumn = new QVBoxLayout(blocks_);
    blocksColumn->setContentsMargins(0, 0, 0, 0);
    blocksColumn->setSpacing(10);
    blocksColumn->addWidget(requestHeaders_);
    blocksColumn->addWidget(responseHeaders_);
    blocksColumn->addWidget(responseBody_, 1);
    content->addWidget(blocks_, 1);
    layout->addLayout(content, 1);

    connect(&viewModel_.changes(), &platform::ui::Notifier::changed, this, &AIProviderModelDebuggerView::refresh);
    connect(&model.changes(), &platform::ui::Notifier::changed, this, &AIProviderModelDebuggerView::refresh);
    refresh();
}

void AIProviderModelDebuggerView::refresh() {
    const bool running = viewModel_.status() == DebugRequestStatus::running;
    const bool hasConfiguration = viewModel_.selectedConfiguration().has_value();
    providerName_->setText(QString::fromStdString(viewModel_.selectedProviderName()));
    button_->setText(running ? QString() : QStringLiteral("Request All Models"));
    // The settings model changes at every capture snapshot; the icon is drawn only when it changes.
    if (shownRunning_ != running)
        button_->setIcon(running ? QIcon() : platform::ui::Icons::icon("arrow.down.doc", DebuggerColors::primary(palette()), 12, 2));
    shownRunning_ = running;
    button_->setEnabled(hasConfiguration && !running);
    spinner_->move((button_->width() - spinner_->width()) / 2, (button_->height() - spinner_->height()) / 2);
    spinner_->setSpinning(running);

    const auto& error = viewModel_.error();
    error_->setVisible(error && !error->empty());
    error_->setText(QString::fromStdString(error.value_or("")));

    const auto& result = viewModel_.displayResult();
    message_->setVisible(!result);
    message_->setText(running ? "Requesting provider models..." : "No model request captured yet.");
    blocks_->setVisible(result.has_value());
    if (result) {
        requestHeaders_->setContent(result->requestHeaders.text, result->requestHeaders.footer);
        responseHeaders_->setContent(result->responseHeaders.text, result->responseHeaders.footer);
        responseBody_->setContent(result->responseBody.text, result->responseBody.footer);
    }
}

QString AIProviderModelDebuggerView::shownProviderName() const { return providerName_->text(); }

std::optional<QString> AIProviderModelDebuggerView::shownError() const {
    if (error_->isHidden()) return std::nullopt;
    return error_->text();
}

std::optional<QString> AIProviderModelDebuggerView::shownMessage() const {
    if (message_->isHidden()) return std::nullopt;
    return message_->text();
}

std::vector<DebugPayloadBlock*> AIProviderModelDebuggerView::blocks() const {
    if (blocks_->isHidden()) return {};
    return {requestHeaders_, responseHeaders_, responseBody_};
}

void AIProviderModelDebuggerView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        shownRunning_.reset();
        refresh();
    }
}

void AIProviderModelDebuggerView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    viewModel_.viewDisappeared();
}

}  // namespace sonatrasettings
