#include <platform/ui/testing/WidgetApplication.h>

#include <platform/testing/Testing.h>
#include <platform/ui/FormwellStyle.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace platform::ui::testing {

void ensureWidgetApplication() {
    if (QCoreApplication::instance()) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw std::logic_error("a plain QCoreApplication was made before the widget application");
        return;
    }
    static int argc = 1;
    static char name[] = "mirelune-ui-tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's thread storage is gone before a static application would be,
    // and tearing down a GL context's storage then crashes the process.
    static auto* application = new QApplication(argc, argv);
    FormwellStyle::install(*application);
}

namespace {
// Linked in with every widget test, which all call ensureWidgetApplication.
[[maybe_unused]] const bool widgetApplicationMakerInstalled =
    (platform::testing::setApplicationMaker(&ensureWidgetApplication), true);
}  // namespace

std::filesystem::path saveScreenshot(QWidget& widget, const std::string& name) { return saveScreenshot(widget.grab().toImage(), name); }

std::filesystem::path saveScreenshot(const QImage& image, const std::string& name) {
    // Test executables live in <build>/bin.
    const auto build = platform::testing::executableDirectory().parent_path();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto folder = build / "screenshots" / (test ? test->test_suite_name() : "misc");
    std::filesystem::create_directories(folder);
    const auto path = folder / (name + ".png");
    if (!image.save(QString::fromStdString(path.string()), "PNG"))
        throw std::runtime_error("cannot write the screenshot " + path.string());
    return path;
}

}  // namespace platform::ui::testing
