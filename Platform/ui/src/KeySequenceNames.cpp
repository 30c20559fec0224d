#include <platform/ui/KeySequenceNames.h>

#include <QCoreApplication>
#include <QTranslator>

namespace platform::ui {
namespace {

// Answers Qt's own question for the modifier's name and leaves every other text alone.
class MetaKeyName final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        if (qstrcmp(context, "QShortcut") == 0 && qstrcmp(sourceText, "Meta") == 0) return QStringLiteral("Super");
        return {};
    }
    bool isEmpty() const override { return false; }
};

}  // namespace

void nameMetaKeySuper(QCoreApplication& application) {
    if (application.findChild<MetaKeyName*>(QString(), Qt::FindDirectChildrenOnly)) return;
    application.installTranslator(new MetaKeyName(&application));
}

}  // namespace platform::ui
