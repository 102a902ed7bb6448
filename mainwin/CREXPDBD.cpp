/*
 * Fits the price-list dialog to a grid: makes its check boxes from the grid's columns, hands the
 * ticked captions to the caller and opens the template of the chosen editor. Both overrides do
 * their own work before calling the base class, so the boxes exist when it handles the show event.
 */
#include "mainwin/CREXPDBD.h"

#include "foundation/OvHelp.h"
#include "goods/OvDBGrid.h"
#include "mainwin/OvPrices.h"

#include <QCheckBox>

TCREXPDBD_::TCREXPDBD_(const QString &folder, TOvDBGrid *grid, QStringList *captions, QWidget *owner)
    : TPriceListDialog(owner)
    , OvHelp1(new TOvHelp(this))
    , FFolder(folder)
    , FGrid(grid)
    , FCaptions(captions)
{
    setObjectName(QStringLiteral("CREXPDBD_"));
    OvHelp1->setObjectName(QStringLiteral("OvHelp1"));
    OvHelp1->SetHelpItems(HELP_20041);
    OnEditTemplate = [this](TPriceListEditor editor) { EditTemplate(editor); };
}

void TCREXPDBD_::showEvent(QShowEvent *event)
{
    RemoveColumnBoxes();
    if (FGrid) {
        // Every column but the mark column, wherever it stands.
        for (int position = 0; position < FGrid->ColumnCount(); ++position) {
            const TGridColumn &column = FGrid->Column(position);
            if (column.FieldName.compare(QLatin1String("NAME"), Qt::CaseInsensitive) == 0)
                continue;
            // The offset counts grid positions, so a skipped mark column leaves a gap: position 2
            // gives 72.
            AddColumnBox(position, FGrid->ColumnTitle(position), 24 * (position + 1), column.Width * 3 / 2);
        }
    }
    TPriceListDialog::showEvent(event);
}

void TCREXPDBD_::accept()
{
    // The list belongs to the caller and must outlive the dialog; rejecting leaves it unchanged.
    if (FCaptions)
        *FCaptions = CheckedCaptions();
    TPriceListDialog::accept();
}

void TCREXPDBD_::EditTemplate(TPriceListEditor editor)
{
    const bool word = editor == TPriceListEditor::Word;
    // Creation is tried only after opening failed.
    if (word ? OpenWordPriceTemplate(FFolder) : OpenExcelPriceTemplate(FFolder))
        return;
    if (word ? CreateWordPriceTemplate(FFolder, this) : CreateExcelPriceTemplate(FFolder, this))
        word ? OpenWordPriceTemplate(FFolder) : OpenExcelPriceTemplate(FFolder);
}
