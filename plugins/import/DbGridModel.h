// The records of the database import's open query, as its grids show them and as the
// loader reads them: every value as the text the system's data access gave it.
#pragma once

#include "platform/TableQuery.h"
#include "plugins/import/ImportLoader.h"

#include <QAbstractTableModel>
#include <QStringList>

// The text of a value of a field of that kind, in the locale's conventions: numbers
// in their shortest form with the decimal comma ("12.50" gives "12,5"), dates as the
// short date with the time when it is not midnight, Booleans "True" and "False", null
// as the empty text.
QString DbFieldText(const QVariant &value, TSourceFieldKind kind);

class TDbGridModel : public QAbstractTableModel, public TImportRows
{
    Q_OBJECT

public:
    explicit TDbGridModel(QObject *parent = nullptr);

    // The query's rows, or none for a closed query.
    void SetResult(TQueryResult result);
    void Close();

    QStringList FieldNames() const;
    int RecordCount() const { return int(FResult.Rows.size()); }
    // The texts of a record's fields in field order; empty texts when there is no
    // such record.
    QStringList RecordTexts(int record) const;

    // Records from 0; a choice is a field from 0.
    bool IsOpen() const override { return FOpen; }
    QString ItemText(int row, int choice) const override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    TQueryResult FResult;
    bool FOpen = false;
};
