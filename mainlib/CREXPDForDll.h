// The main library's price list over a text table: the dialog TCrExpd_ with one check
// box per table column but the mark column, and the exports to the two editors, with
// the templates and price lists in the command's folder.
#pragma once

#include "foundation/StrsText.h"
#include "plugins/office/PriceListDialog.h"

#include <QFont>
#include <QString>
#include <QStringList>

class TCrExpd_ : public TPriceListDialog
{
    Q_OBJECT

public:
    // folder: the folder of the templates and price lists.
    TCrExpd_(const TTableText &table, const QString &folder, QWidget *owner = nullptr);

    void accept() override;
    // The captions of the boxes ticked at OK, in column order.
    QStringList Chosen() const { return FChosen; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    const TTableText &FTable;
    QString FFolder;
    QStringList FChosen;
};

// The folder without one trailing "\" or "/".
QString PriceListFolder(const QString &folder);
// Loads the table, runs the dialog over it and, on OK, exports to the chosen editor.
// One trailing "\" or "/" of the folder is dropped. False when the table cannot be
// read (the dialog does not open then); every other failure is swallowed.
bool ShowPriceListDialog(const QString &folder, const QString &fileName);
// The folder's template of the editor opened with the desktop; false when it has none.
bool OpenPriceListTemplate(const QString &folder, TPriceListEditor editor);
// The default template written into the folder, the office ended again; true when saved.
bool CreatePriceListTemplate(const QString &folder, TPriceListEditor editor, QWidget *owner = nullptr);
// The price list of the table's marked rows (every row whose NAME cell is filled) with
// the columns of the captions; a caption's column is the first that carries it.
void ExportPriceListToWord(const TTableText &table, const QStringList &captions, const QString &templateFile,
                           const QString &resultFile, QWidget *owner = nullptr);
void ExportPriceListToExcel(const TTableText &table, const QStringList &captions, const QFont &font,
                            const QString &templateFile, const QString &resultFile, QWidget *owner = nullptr);
