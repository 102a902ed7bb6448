// The value picker of a text cell: the user types the beginning of a value and picks
// one of the values the column already holds. The list follows the typing.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLineEdit;
class QListWidget;
class TSqlConnection;

// The distinct non-empty values of the column that begin with prefix, letter case
// ignored (Cyrillic too) and every character as typed ("%" and "_" are no wildcards),
// in ascending order. The table and column must be the schema's; empty on any error.
QStringList ColumnValuesWithPrefix(TSqlConnection *connection, const QString &table, const QString &column,
                                   const QString &prefix);

class TFndEd_ : public QDialog
{
    Q_OBJECT

public:
    explicit TFndEd_(QWidget *owner = nullptr);

    // Set before showing.
    void SetConnection(TSqlConnection *connection);
    void SetTableName(const QString &table) { FTableName = table; }
    void SetColumnName(const QString &column) { FColumnName = column; }
    // In: the cell's text; out, after OK: the chosen text.
    void SetText(const QString &text) { FText = text; }
    QString Text() const { return FText; }

    // Reads the list again for the edit box's text.
    void Requery();

    QLineEdit *EFiltr;
    QListWidget *DBLookupListBox1;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void TakeListValue();

    QPointer<TSqlConnection> FConnection;
    QString FTableName;
    QString FColumnName;
    QString FText;
};
