#pragma once

#include <QIcon>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace platform::ui {

// The settings window's about page: the program's name, icon and version, its links and notice.
namespace AboutView {

struct Link {
    std::string title;
    std::string url;
    friend bool operator==(const Link&, const Link&) = default;
};

// Absent name and icon come from the running application. The view shows the privacy policy,
// the additional links and the catalogue of the maker's other programs as links (opened in the
// browser when clicked; nothing is fetched), and calls `onAcknowledgments` from its button.
// A store identifier, tips and a rating button have no place here and show nothing.
QWidget* fromMainBundle(std::optional<std::string> appName, std::optional<QIcon> appIcon, std::optional<std::string> feedbackEmail,
                        std::optional<std::string> feedbackEmailSubject, std::optional<std::string> feedbackEmailBody,
                        const std::string& appStoreID, const std::string& privacyPolicy, const std::string& copyrightText,
                        std::function<void()> onAcknowledgments, const std::vector<Link>& additionalLinks,
                        const std::string& appsShowcaseURL, std::optional<std::vector<std::string>> coffeeTips, bool showsRateAppButton);

}  // namespace AboutView

}  // namespace platform::ui
