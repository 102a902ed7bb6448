// The drivers help dialog.
#include "plugins/import/ado_bde.h"

#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvOldTune.h"
#include "platform/DesktopLauncher.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

Tado_bde_::Tado_bde_(QWidget *owner)
    : QDialog(owner)
    , LabelPage(new QLabel(this))
    , Button1(new QPushButton(this))
    , Button2(new QPushButton(this))
{
    setObjectName("ado_bde_");
    setWindowTitle(TxtDriverDownloadLinks());
    // Read once, so that the label and the state of Button1 rest on the same answer.
    const QString page = DriversPage();
    LabelPage->setObjectName("LabelPage");
    LabelPage->setTextFormat(Qt::PlainText);
    LabelPage->setText(page);
    LabelPage->setMinimumWidth(360);
    Button1->setObjectName("Button1");
    SetControlCaption(Button1, TxtGoTo());
    Button1->setEnabled(!page.isEmpty());
    Button2->setObjectName("Button2");
    SetControlCaption(Button2, TxtClose());
    connect(Button1, &QPushButton::clicked, this, &Tado_bde_::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LabelPage);
    layout->addLayout(buttons);
}

QString Tado_bde_::DriversPage()
{
    const QString page = ReadSettingStr(QStringLiteral("DriversPage")).trimmed();
    // Strict parsing makes an address with illegal characters invalid instead of quietly repairing
    // it.
    const QUrl url(page, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The three tests catch different input: a bare name has no scheme, a local file has the wrong
    // one, and a scheme with nothing behind it has no host. Each gives an empty string, which
    // callers read as no page.
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty() ? page : QString();
}

void Tado_bde_::Button1Click()
{
    // The setting is read and checked again at the click, so a value changed while the dialog is
    // open is honoured, and one that no longer passes opens nothing.
    const QString page = DriversPage();
    if (!page.isEmpty())
        OpenWebAddress(QUrl(page, QUrl::StrictMode));
}
