// The program's price-list dialog: one check box for each grid column but the mark
// column, the editor, and "Редактировать шаблон" for the templates in the data folder.
#pragma once

#include "plugins/office/PriceListDialog.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class TOvDBGrid;
class TOvHelp;

class TCREXPDBD_ : public TPriceListDialog
{
    Q_OBJECT

public:
    // folder: the data folder; on OK the captions of the ticked boxes, in column order,
    // go into captions.
    TCREXPDBD_(const QString &folder, TOvDBGrid *grid, QStringList *captions, QWidget *owner = nullptr);

    void accept() override;

    TOvHelp *OvHelp1;

protected:
    // The boxes are made anew each time the dialog is shown.
    void showEvent(QShowEvent *event) override;

private:
    void EditTemplate(TPriceListEditor editor);

    QString FFolder;
    QPointer<TOvDBGrid> FGrid;
    QStringList *FCaptions;
};
