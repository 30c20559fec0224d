#include <mirelune/AlertPresenter.h>

#include <QMessageBox>

#include <algorithm>
#include <QPushButton>

namespace mirelune {

namespace {

class MessageBoxAlertPresenter final : public AlertPresenter {
public:
    int runWarning(const std::string& title, const std::string& message, const std::vector<std::string>& buttons) override {
        QMessageBox box(QMessageBox::Warning, QString::fromStdString(title), QString::fromStdString(message));
        std::vector<QAbstractButton*> added;
        for (const auto& text : buttons) added.push_back(box.addButton(QString::fromStdString(text), QMessageBox::AcceptRole));
        box.exec();
        const auto chosen = std::find(added.begin(), added.end(), box.clickedButton());
        return chosen == added.end() ? -1 : int(chosen - added.begin());
    }

    void showInformation(const std::string& title, const std::string& message) override {
        QMessageBox::information(nullptr, QString::fromStdString(title), QString::fromStdString(message));
    }
};

AlertPresenter* installedPresenter = nullptr;

}  // namespace

AlertPresenter& AlertPresenter::shared() {
    static MessageBoxAlertPresenter builtIn;
    return installedPresenter ? *installedPresenter : builtIn;
}

void AlertPresenter::setShared(AlertPresenter* presenter) { installedPresenter = presenter; }

}  // namespace mirelune
