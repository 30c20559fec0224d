#pragma once

#include <QScrollArea>

#include <string>

namespace prefalda {

// The settings window's About page: the kit's about view, whose acknowledgements button posts
// "Mirelune.ShowAcknowledgements" for the shell to open that window. Main thread.
class AboutSettingsPage final : public QScrollArea {
    Q_OBJECT

public:
    static constexpr const char* showAcknowledgementsNotification = "Mirelune.ShowAcknowledgements";
    // The notice under the about view ("© 2026 " and the home page's host), and the catalogue of
    // the maker's other programs on that host (shown as a link, never fetched).
    static std::string copyrightText();
    static std::string appsShowcaseURL();

    explicit AboutSettingsPage(QWidget* parent = nullptr);
    QWidget* aboutView() const { return about_; }

private:
    QWidget* about_ = nullptr;
};

}  // namespace prefalda
