#include "PageControls.h"

#include <platform/ui/Icons.h>
#include <platform/ui/InsetDivider.h>
#include <platform/ui/SemanticColors.h>
#include <platform/ui/Switch.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace sonatrasettings::polish {
namespace {

class PolishRowIcon final : public QWidget {
public:
    explicit PolishRowIcon(std::string symbol) : symbol_(std::move(symbol)) { setFixedSize(24, 24); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        platform::ui::Icons::draw(painter, symbol_, QRectF(5, 5, 14, 14), platform::ui::SemanticColors::secondary(*this));
    }

private:
    std::string symbol_;
};

class PolishSymbolButton final : public QAbstractButton {
public:
    PolishSymbolButton(std::string symbol, int size) : symbol_(std::move(symbol)), size_(size) {
        setCursor(Qt::PointingHandCursor);
        setFixedSize(size + 8, size + 8);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double inset = (width() - size_) / 2.0;
        platform::ui::Icons::draw(painter, symbol_, QRectF(inset, inset, size_, size_),
                                  platform::ui::SemanticColors::secondary(*this, isDown() ? 0.6 : 1));
    }

private:
    std::string symbol_;
    int size_;
};

}  // namespace

QAbstractButton* symbolButton(const std::string& symbol, int size, const std::string& accessibleName) {
    auto* button = new PolishSymbolButton(symbol, size);
    button->setAccessibleName(QString::fromStdString(accessibleName));
    return button;
}

QLabel* wrappedLabel(const std::string& text, const platform::ui::FontSpec& font, Tone tone, bool selectable) {
    auto* label = new QLabel(QString::fromStdString(text));
    label->setFont(platform::ui::qFont(font));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    if (tone == Tone::secondary) label->setForegroundRole(QPalette::PlaceholderText);
    if (selectable) label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QWidget* rowIcon(const std::string& symbol) { return new PolishRowIcon(symbol); }

QWidget* labelBlock(const std::string& title, const platform::ui::FontSpec& titleFont, const std::string& description,
                    const platform::ui::FontSpec& descriptionFont, Tone titleTone) {
    auto* block = new QWidget;
    auto* stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    stack->addWidget(wrappedLabel(title, titleFont, titleTone));
    stack->addWidget(wrappedLabel(description, descriptionFont, Tone::secondary));
    return block;
}

QWidget* optionRow(const std::string& icon, const std::string& title, const std::string& description,
                   std::initializer_list<QWidget*> trailing) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(16, 10, 16, 10);
    line->setSpacing(12);
    if (!icon.empty()) line->addWidget(rowIcon(icon));
    line->addWidget(labelBlock(title, platform::ui::FontSpec::system(13), description, platform::ui::FontSpec::system(11)), 1);
    for (auto* control : trailing)
        if (control) line->addWidget(control, 0, Qt::AlignVCenter);
    return row;
}

QWidget* insetDivider(int leading, int trailing) {
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(leading, 0, trailing, 0);
    line->addWidget(new platform::ui::InsetDivider(0));
    return holder;
}

QAbstractButton* bindingSwitch(platform::ui::Binding<bool> binding) {
    auto* toggle = new platform::ui::Switch;
    toggle->setChecked(binding.get());
    QObject::connect(toggle, &QAbstractButton::clicked, toggle, [binding](bool checked) { binding.set(checked); });
    return toggle;
}

void refreshSwitch(QAbstractButton* toggle, bool value) {
    if (!toggle || toggle->isChecked() == value) return;
    const QSignalBlocker blocker(toggle);
    toggle->setChecked(value);
}

}  // namespace sonatrasettings::polish
