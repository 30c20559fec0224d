/*
 * Builds the permission prompt once, in the constructor: a glass panel holding a title row, a body
 * and the grant button, each text looked up in the caller's string table. Clicks are not handled
 * here; the owner reaches the button through grantButton().
 */
#include <mirelunefeaturecore/AccessibilityPermissionPrompt.h>

#include <mirelunefeaturecore/GlassEffectModifier.h>

#include <base/Localizer.h>
#include <platform/ui/Icons.h>
#include <platform/ui/TextMeasurer.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirelunefeaturecore {

namespace {

// The label starts without a parent and gets one from the layout it ends up in. Word wrap lets a
// long translation grow downwards instead of widening the prompt.
QLabel* promptLabel(const QString& text, double size, int weight) {
    auto* label = new QLabel(text);
    label->setFont(platform::ui::qFont(platform::ui::FontSpec::system(size, weight)));
    label->setWordWrap(true);
    return label;
}

// The warning symbol, orange, as the prompt's first glyph.
QLabel* warningSymbol() {
    auto* symbol = new QLabel;
    symbol->setPixmap(platform::ui::Icons::pixmap("exclamationmark.triangle.fill", QColor(0xff, 0x95, 0x00), 11, 1, platform::ui::boldWeight));
    return symbol;
}

}  // namespace

AccessibilityPermissionPrompt::AccessibilityPermissionPrompt(const std::string& table, QWidget* parent) : QWidget(parent) {
    const auto text = [&table](const char* key) { return QString::fromStdString(base::Localizer::string(table, key)); };
    auto* glass = new GlassEffectModifier(12);
    auto* column = new QVBoxLayout(glass);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(6);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    titleRow->addStretch();
    titleRow->addWidget(warningSymbol());
    // Stretch factor 1 hands the row's spare width to the title.
    titleRow->addWidget(promptLabel(text("Root.AccessibilityPermissionTitle"), 11, platform::ui::boldWeight), 1);
    titleRow->addStretch();
    // Until this call the row has no parent; here its labels become children of the glass.
    column->addLayout(titleRow);
    auto* body = promptLabel(text("Root.AccessibilityPermissionBody"), 9, 400);
    body->setAlignment(Qt::AlignHCenter);
    // A palette role rather than a fixed colour, so the text follows the palette.
    body->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(body);
    grant_ = new QPushButton(text("Root.GrantAccessButton"));
    grant_->setDefault(true);
    grant_->setFont(platform::ui::qFont(platform::ui::FontSpec::system(11)));
    column->addWidget(grant_, 0, Qt::AlignHCenter);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->addWidget(glass);
}

}  // namespace mirelunefeaturecore
