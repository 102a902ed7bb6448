// The About box and the maker's web page, download page and support mail, as the help
// menu offers them.
#pragma once

#include "foundation/OvComComp.h"

#include <QString>

class QWidget;

// The maker's addresses: settings of "OldTunes" ("HomePage", "DownloadPage",
// "TemplateFormsPage", "SupportMail"), each with a default when not set. The forms page
// offers ready-made price-tag templates.
QString HomePageUrl();
QString DownloadPageUrl();
QString TemplateFormsPageUrl();
QString SupportMailAddress();

// Creates the About box, shows it modally and destroys it.
void ShowAboutBox(QWidget *owner);
// Open the page with the desktop's browser; false when it could not be handed over.
bool OpenHomePage();
bool OpenDownloadPage();
bool OpenTemplateFormsPage();
// Opens "mailto:" + the address with the desktop's mail program.
bool OpenMailAddress(const QString &address);
bool SendSupportMail();

class TOvAbout : public TOvCComponent
{
    Q_OBJECT

public:
    explicit TOvAbout(QWidget *owner);

    void ShowAboutBox();
    void OpenHomePage();
    void OpenDownloadPage();
    void SendSupportMail();
};
