// The connection dialog of the database import.
#include "plugins/import/CrDataLink.h"

#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"
#include "plugins/import/AdoConnectionString.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The code pages of the list in its order; 0 stands for the file header's.
constexpr int kPages[] = { 0, 1251, 866, 1252, 65001 };

} // namespace

// Every control is a child of the dialog, which deletes them with itself. The buttons only accept
// or reject; the choice is read afterwards through Connection.
TCrDataLink_::TCrDataLink_(QWidget *owner)
    : QDialog(owner)
    , LabelFile(new QLabel(this))
    , EFile(new QLineEdit(this))
    , LabelCodePage(new QLabel(this))
    , CCodePage(new QComboBox(this))
    , OKBtn(new QPushButton(this))
    , CancelBtn(new QPushButton(this))
{
    setObjectName("CrDataLink_");
    setWindowTitle(TxtDatabaseConnection());
    SetControlCaption(LabelFile, TxtDatabaseFileLabel());
    EFile->setObjectName("EFile");
    EFile->setReadOnly(true);
    EFile->setMinimumWidth(420);
    SetControlCaption(LabelCodePage, TxtTextEncodingLabel());
    CCodePage->setObjectName("CCodePage");
    // The entries must stand in the order of kPages, since one index serves both lists.
    CCodePage->addItems({ TxtByFileHeader(), TxtEncodingWindows1251(), TxtEncodingDos866(), TxtEncodingWindows1252(),
                          TxtEncodingUtf8() });
    OKBtn->setObjectName("OKBtn");
    SetControlCaption(OKBtn, "OK");
    OKBtn->setDefault(true);
    CancelBtn->setObjectName("CancelBtn");
    SetControlCaption(CancelBtn, TxtCancelShort());
    LabelFile->setBuddy(EFile);
    LabelCodePage->setBuddy(CCodePage);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *fields = new QFormLayout;
    fields->addRow(LabelFile, EFile);
    fields->addRow(LabelCodePage, CCodePage);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

void TCrDataLink_::SetConnection(const QString &file, const QString &connection)
{
    FConnection = connection;
    EFile->setText(file);
    // A missing code page and one that is not in the list both show the first entry. For
    // "CodePage=1250" FShownIndex stays 0, and Connection keeps that item unless another entry is
    // chosen.
    const int page = ConnectionCodePage(connection).value_or(0);
    FShownIndex = 0;
    for (int i = 0; i < int(std::size(kPages)); ++i)
        if (kPages[i] == page)
            FShownIndex = i;
    CCodePage->setCurrentIndex(FShownIndex);
}

QString TCrDataLink_::Connection() const
{
    const int index = CCodePage->currentIndex();
    // Comparing with the entry shown at the start, not with the page, is what preserves an
    // unlisted code page. A negative index means that nothing is selected.
    if (index == FShownIndex || index < 0)
        return FConnection;
    const int page = kPages[index];
    // Page 0 stands for the file header's, so it removes the item instead of writing "CodePage=0".
    return WithConnectionCodePage(FConnection, page ? std::optional<int>(page) : std::nullopt);
}

bool TCrDataLink_::EditConnection(QWidget *owner, const QString &file, QString &connection)
{
    TCrDataLink_ dialog(owner);
    dialog.SetConnection(file, connection);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString chosen = dialog.Connection();
    // OK without a change counts as no edit, so true always means that connection holds a new
    // string.
    if (chosen == connection)
        return false;
    connection = chosen;
    return true;
}
