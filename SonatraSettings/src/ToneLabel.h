#pragma once

#include "DebuggerColors.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace sonatrasettings {

// A label in one of the debuggers' text colours, worked out again whenever the window's palette
// changes, so it stays readable when the appearance switches.
class ToneLabel final : public QLabel {
public:
    enum class Tone { primary, secondary, accent, red, green };

    explicit ToneLabel(Tone tone = Tone::primary, const QString& text = {}, QWidget* parent = nullptr) : QLabel(text, parent), tone_(tone) {
        apply();
    }

    void setTone(Tone tone) {
        tone_ = tone;
        apply();
    }
    Tone tone() const { return tone_; }

protected:
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) apply();
    }

private:
    static QColor colorOf(Tone tone, const QPalette& palette) {
        switch (tone) {
        case Tone::primary: return DebuggerColors::primary(palette);
        case Tone::secondary: return DebuggerColors::secondary(palette);
        case Tone::accent: return DebuggerColors::accent(palette);
        case Tone::red: return DebuggerColors::red(palette);
        case Tone::green: return DebuggerColors::green(palette);
        }
        return DebuggerColors::primary(palette);
    }

    void apply() {
        // Only the text role is the label's own; the colours come from the palette it inherits, since
        // its own text colour is the previous tone's.
        const QPalette inherited = parentWidget() ? parentWidget()->palette() : QApplication::palette(this);
        const QColor color = colorOf(tone_, inherited);
        if (palette().color(QPalette::WindowText) == color) return;
        QPalette own = palette();
        own.setColor(QPalette::WindowText, color);
        setPalette(own);
    }

    Tone tone_;
};

// The label made as a ToneLabel now shows that tone.
inline void setTone(QLabel* label, ToneLabel::Tone tone) { static_cast<ToneLabel*>(label)->setTone(tone); }

}  // namespace sonatrasettings
