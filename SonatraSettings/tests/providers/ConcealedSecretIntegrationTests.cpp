#include <sonatrasettings/providers/CredentialInputField.h>

#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/Testing.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace sonatrasettings {
namespace {

// On an X server the clipboard has a primary selection, which a middle click pastes.
class ConcealedSecretOnXServer : public ::testing::Test {
public:
    static constexpr platform::testing::XServerSetup xServer{"1024x768x24", false};

protected:
    ConcealedSecretOnXServer() { platform::ui::testing::ensureWidgetApplication(); }
};

// What the pointer puts into the entry at a place inside its text.
void middleClickPaste(QLineEdit& entry, const QPoint& place) {
    QApplication::clipboard()->setText("sk-primary", QClipboard::Selection);
    QTest::mouseClick(&entry, Qt::MiddleButton, {}, place);
}

void dropText(QLineEdit& entry, const QPoint& place) {
    QMimeData dropped;
    dropped.setText("sk-primary");
    // A drop reaches only the widget that accepted the drag's entry.
    QDragEnterEvent enter(place, Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(&entry, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(place), Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(&entry, &drop);
}

// A middle click and a drop insert where the pointer is, even into a selection: into a secret
// entry that shows its stored key as dots they type over the key as a whole instead, so the
// stored key never gets the new text inside it. A plain entry still takes it at the pointer.
MIRELUNE_X_SERVER_TEST_F(ConcealedSecretIntegrationTest, ConcealedSecretOnXServer, TheMiddleClickAndADropTypeOverAStoredSecret) {
    struct Case {
        const char* label;
        std::function<void(QLineEdit&, const QPoint&)> insert;
        bool secure;
        std::string valueAfter;
    };
    const Case cases[] = {
        {"middle click into a secret", middleClickPaste, true, "sk-primary"},
        {"drop into a secret", dropText, true, "sk-primary"},
        {"middle click into a plain entry", middleClickPaste, false, "sk-primarysk-old"},
        {"drop into a plain entry", dropText, false, "sk-primarysk-old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string value = "sk-old";
        QWidget window;
        auto* field = new CredentialInputField({"API key", "Paste", c.secure, platform::ui::Binding<std::string>::over(value), [] {}, [] {}});
        (new QVBoxLayout(&window))->addWidget(field);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, platform::testing::hangGuardMilliseconds));
        QLineEdit& entry = field->entry();
        entry.setFocus();
        // The entry's left edge, before its first character: a plain entry inserts there.
        c.insert(entry, QPoint(2, entry.height() / 2));
        QApplication::processEvents();
        EXPECT_EQ(value, c.valueAfter);
        EXPECT_EQ(entry.text().toStdString(), c.valueAfter);
    }
}

}  // namespace
}  // namespace sonatrasettings
