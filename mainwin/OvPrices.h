// The price-list component of the main window: the price list of the marked rows from a
// word-processor or workbook template in the data folder, with the columns the user
// ticks, and the grid export to a workbook.
#pragma once

#include "foundation/OvComComp.h"

#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>

class TOrnavikTab;
class TOvDBGrid;
class TOvPapkiA;

// The default templates written into the folder; true when saved. An office that
// cannot be started is told in a box.
bool CreateWordPriceTemplate(const QString &folder, QWidget *owner = nullptr);
bool CreateExcelPriceTemplate(const QString &folder, QWidget *owner = nullptr);
// The folder's template opened with the desktop; false when it has none.
bool OpenWordPriceTemplate(const QString &folder);
bool OpenExcelPriceTemplate(const QString &folder);
// The price lists of the marked rows the grid shows (its folder, sort and filter), with
// the fields of the captions, in that order. rowCount is the progress window's maximum.
void FillWordPriceList(TOvDBGrid *grid, const QStringList &captions, const QString &templateFile, int rowCount,
                       const QString &priceListFile);
void FillExcelPriceList(TOvDBGrid *grid, const QStringList &captions, const QFont &font, int rowCount,
                        const QString &priceListFile, const QString &templateFile);

class TOvPrices : public TOvCComponent
{
    Q_OBJECT
    Q_PROPERTY(QAction *ActExportDannux READ ActExportDannux WRITE SetActExportDannux)
    Q_PROPERTY(QAction *ActExportExcel READ ActExportExcel WRITE SetActExportExcel)

public:
    explicit TOvPrices(QWidget *ownerForm);
    ~TOvPrices() override;

    QString Caption() const;
    TOrnavikTab *OrnavikTab() const;
    void SetOrnavikTab(TOrnavikTab *dataSet);
    TOvPapkiA *OvPapkiA() const;
    void SetOvPapkiA(TOvPapkiA *tree);
    TOvDBGrid *OvDBGrid() const;
    void SetOvDBGrid(TOvDBGrid *grid);
    // The font of the workbook price list; the component keeps its own copy.
    QFont Font() const { return FFont; }
    void SetFont(const QFont &font) { FFont = font; }
    QAction *ActExportDannux() const { return FExportDannux.Action; }
    void SetActExportDannux(QAction *action);
    QAction *ActExportExcel() const { return FExportExcel.Action; }
    void SetActExportExcel(QAction *action);

    // "Прайс-лист": the marked rows of the current folder, the dialog, then the price list
    // of the chosen editor.
    void MakePriceList();
    // "Экспорт в Excel": from B2, 60000 rows a sheet, columns fitted, wrapping and borders.
    void ExportToExcel();

private:
    QPointer<TOrnavikTab> FOrnavikTab;
    QPointer<TOvPapkiA> FOvPapkiA;
    QPointer<TOvDBGrid> FOvDBGrid;
    QFont FFont;
    TComboControl FExportDannux;
    TComboControl FExportExcel;
};
