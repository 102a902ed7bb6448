/*
 * Looks up the maker's addresses in the settings, with built-in defaults behind them, and hands
 * them to the desktop launcher as URLs. The free functions do the work. TOvAbout wraps some of
 * them as methods of a form's component and passes its owner form on as the owner of the About
 * box.
 */
#include "foundation/OvAbout.h"

#include "foundation/Crabout_kivo.h"
#include "foundation/OvOldTune.h"
#include "platform/DesktopLauncher.h"

#include <QUrl>

namespace {

// The value is trimmed before the test, so one of blanks alone counts as not set.
QString SettingOr(const char *key, const char *def)
{
    const QString value = ReadSettingStr(QString::fromLatin1(key)).trimmed();
    return value.isEmpty() ? QString::fromLatin1(def) : value;
}

} // namespace

// The maker's site has no address of its own yet: the defaults use a reserved domain
// and are meant to be replaced through the settings.
QString HomePageUrl()
{
    return SettingOr("HomePage", "https://belmarsk.example/ornavik-kivo/");
}

QString DownloadPageUrl()
{
    return SettingOr("DownloadPage", "https://belmarsk.example/ornavik-kivo/download/");
}

QString TemplateFormsPageUrl()
{
    return SettingOr("TemplateFormsPage", "https://belmarsk.example/ornavik-kivo/templates/");
}

QString SupportMailAddress()
{
    return SettingOr("SupportMail", "support@belmarsk.example");
}

void ShowAboutBox(QWidget *owner)
{
    TAbout_kivo about(owner);
    about.exec();
}

bool OpenHomePage()
{
    return OpenWebAddress(QUrl(HomePageUrl()));
}

bool OpenDownloadPage()
{
    return OpenWebAddress(QUrl(DownloadPageUrl()));
}

bool OpenTemplateFormsPage()
{
    return OpenWebAddress(QUrl(TemplateFormsPageUrl()));
}

bool OpenMailAddress(const QString &address)
{
    // QUrl turns the scheme into lower case, so the result is an ordinary mailto URL.
    return OpenWebAddress(QUrl(QStringLiteral("MAILTO:") + address));
}

bool SendSupportMail()
{
    return OpenMailAddress(SupportMailAddress());
}

TOvAbout::TOvAbout(QWidget *owner)
    : TOvCComponent(owner)
{
}

// The leading :: matters in these methods: a bare name finds the member first, and OpenHomePage,
// for one, would call itself without end.
void TOvAbout::ShowAboutBox()
{
    ::ShowAboutBox(OwnerForm());
}

void TOvAbout::OpenHomePage()
{
    ::OpenHomePage();
}

void TOvAbout::OpenDownloadPage()
{
    ::OpenDownloadPage();
}

void TOvAbout::SendSupportMail()
{
    ::SendSupportMail();
}
