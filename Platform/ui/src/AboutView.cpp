#include <platform/ui/AboutView.h>

#include "QtText.h"

#include <platform/ui/Appearance.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace platform::ui {

namespace {

// Rich text gives a link the application's link colour when it is parsed, whatever the page's
// appearance, so the link names its colour from the label's own palette, again at each change.
class AboutLink final : public QLabel {
public:
    AboutLink(const std::string& title, const QString& url) : title_(qText(title)), url_(url) {
        setOpenExternalLinks(true);
        setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        setAlignment(Qt::AlignHCenter);
        showLink();
    }

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::PaletteChange) showLink();
        QLabel::changeEvent(event);
    }

private:
    void showLink() {
        setText(QString("<a href=\"%1\" style=\"color: %3\">%2</a>")
                    .arg(url_.toHtmlEscaped(), title_.toHtmlEscaped(), palette().color(QPalette::Link).name()));
    }

    QString title_;
    QString url_;
};

QLabel* link(const std::string& title, const QString& url) { return new AboutLink(title, url); }

QString mailto(const std::string& address, const std::optional<std::string>& subject, const std::optional<std::string>& body) {
    QUrl url("mailto:" + qText(address));
    QUrlQuery query;
    if (subject) query.addQueryItem("subject", qText(*subject));
    if (body) query.addQueryItem("body", qText(*body));
    url.setQuery(query);
    return url.toString();
}

}  // namespace

QWidget* AboutView::fromMainBundle(std::optional<std::string> appName, std::optional<QIcon> appIcon, std::optional<std::string> feedbackEmail,
                                   std::optional<std::string> feedbackEmailSubject, std::optional<std::string> feedbackEmailBody,
                                   const std::string&, const std::string& privacyPolicy, const std::string& copyrightText,
                                   std::function<void()> onAcknowledgments, const std::vector<Link>& additionalLinks,
                                   const std::string& appsShowcaseURL, std::optional<std::vector<std::string>>, bool) {
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setSpacing(10);
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    const QIcon icon = appIcon.value_or(QApplication::windowIcon());
    if (!icon.isNull()) {
        auto* image = new QLabel;
        image->setPixmap(icon.pixmap(64, 64));
        image->setAlignment(Qt::AlignHCenter);
        column->addWidget(image);
    }
    auto* name = new QLabel(appName ? qText(*appName) : QApplication::applicationDisplayName());
    QFont title = name->font();
    title.setPointSizeF(title.pointSizeF() * 1.6);
    title.setWeight(QFont::Bold);
    name->setFont(title);
    name->setAlignment(Qt::AlignHCenter);
    column->addWidget(name);
    if (!QApplication::applicationVersion().isEmpty()) {
        auto* version = new QLabel(QApplication::applicationVersion());
        version->setAlignment(Qt::AlignHCenter);
        column->addWidget(version);
    }
    if (feedbackEmail) column->addWidget(link(*feedbackEmail, mailto(*feedbackEmail, feedbackEmailSubject, feedbackEmailBody)));
    if (!privacyPolicy.empty()) column->addWidget(link(localized("Privacy Policy"), qText(privacyPolicy)));
    for (const Link& extra : additionalLinks) column->addWidget(link(extra.title, qText(extra.url)));
    if (!appsShowcaseURL.empty()) column->addWidget(link(localized("More Apps"), qText(appsShowcaseURL)));
    auto* acknowledgements = new QPushButton(qText(localized("Acknowledgments")));
    QObject::connect(acknowledgements, &QPushButton::clicked, view, [onAcknowledgments] {
        if (onAcknowledgments) onAcknowledgments();
    });
    column->addWidget(acknowledgements, 0, Qt::AlignHCenter);
    auto* notice = new QLabel(qText(copyrightText));
    notice->setAlignment(Qt::AlignHCenter);
    column->addWidget(notice);
    return view;
}

}  // namespace platform::ui
