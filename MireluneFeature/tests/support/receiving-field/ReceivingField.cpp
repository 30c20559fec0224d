// A text field in a program of its own, so its window belongs to another application than the
// tests'. Arguments: the file that gets the field's text at every change, the initial text, and
// the selection's start and length. With QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 it exports AT-SPI.

#include <QApplication>
#include <QLineEdit>
#include <QSaveFile>

#include <cstdio>

namespace {

void writeText(const QString& path, const QString& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(text.toUtf8());
    file.commit();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: mirelune-receiving-field <file> <text> [<selection start> <selection length>]\n");
        return 2;
    }
    const QString path = arguments.at(1);
    QLineEdit field;
    field.setWindowTitle(QStringLiteral("Receiving field"));
    field.setText(arguments.at(2));
    if (arguments.size() >= 5) field.setSelection(arguments.at(3).toInt(), arguments.at(4).toInt());
    writeText(path, field.text());
    QObject::connect(&field, &QLineEdit::textChanged, [&](const QString& text) { writeText(path, text); });
    field.resize(320, 40);
    field.show();
    field.activateWindow();
    field.setFocus();
    return application.exec();
}
