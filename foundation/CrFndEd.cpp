/*
 * Fills a pick list with the stored column values that begin with the typed text, and directs the
 * keys between edit box and list. A text change in the edit box runs the query again, while the
 * event filter moves the focus, takes values and closes the dialog. FText carries the cell's text
 * in and is overwritten only on confirmation, so a cancelled dialog leaves it as it was.
 * Connection, table and column have to be set before the first show, because showing already
 * queries.
 */
#include "foundation/CrFndEd.h"

#include "foundation/LibTextiStrok.h"
#include "platform/SqlConnection.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <memory>

QStringList ColumnValuesWithPrefix(TSqlConnection *connection, const QString &table, const QString &column,
                                   const QString &prefix)
{
    QStringList values;
    if (!connection || !connection->IsOpen())
        return values;
    // The SQL uses the names the connection gives back, not the caller's, and an empty one ends
    // the call. Identifiers cannot be bound as parameters, so they are quoted into the text.
    const QString schemaTable = connection->TableName(table);
    const QString schemaColumn = schemaTable.isEmpty() ? QString() : connection->ColumnName(schemaTable, column);
    if (schemaColumn.isEmpty())
        return values;
    const QString name = TSqlConnection::QuoteIdentifier(schemaColumn);
    // A prefix compared with the collation rather than LIKE: LIKE folds only Latin
    // letters and reads "%" and "_" as wildcards.
    QString sql = QStringLiteral("SELECT DISTINCT ") + name + QStringLiteral(" AS myfield FROM ") +
        TSqlConnection::QuoteIdentifier(schemaTable) + QStringLiteral(" WHERE ") + name +
        QStringLiteral(" IS NOT NULL AND ") + name + QStringLiteral(" <> ''");
    // Both uses of ?1 take the one value bound below. For the prefix "ab", substr cuts the first
    // two characters of the value and compares them under the collation.
    if (!prefix.isEmpty())
        sql += QStringLiteral(" AND substr(") + name + QStringLiteral(", 1, length(?1)) = ?1") + CollateText();
    sql += QStringLiteral(" ORDER BY myfield") + CollateText();
    TSqlStatement query = connection->Prepare(sql);
    if (!query.IsValid())
        return values;
    if (!prefix.isEmpty())
        query.Bind(1, prefix);
    TSqlStep step;
    while ((step = query.Step()) == TSqlStep::Row)
        values.append(query.Text(0));
    // An error midway discards the rows already read, so a caller never gets a partial list.
    if (step == TSqlStep::Error)
        values.clear();
    return values;
}

TFndEd_::TFndEd_(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , EFiltr(new QLineEdit(this))
    , DBLookupListBox1(new QListWidget(this))
{
    setObjectName("FndEd_");
    setWindowTitle(TxtRowDataEntry());
    EFiltr->setObjectName("EFiltr");
    DBLookupListBox1->setObjectName("DBLookupListBox1");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(EFiltr);
    layout->addWidget(DBLookupListBox1, 1);
    resize(320, 360);

    EFiltr->installEventFilter(this);
    DBLookupListBox1->installEventFilter(this);
    connect(EFiltr, &QLineEdit::textChanged, this, &TFndEd_::Requery);
    connect(DBLookupListBox1, &QListWidget::itemDoubleClicked, this, [this] {
        TakeListValue();
        FText = EFiltr->text();
        accept();
    });
}

void TFndEd_::SetConnection(TSqlConnection *connection)
{
    FConnection = connection;
}

void TFndEd_::Requery()
{
    DBLookupListBox1->clear();
    DBLookupListBox1->addItems(ColumnValuesWithPrefix(FConnection, FTableName, FColumnName, EFiltr->text()));
}

void TFndEd_::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // setText signals only a real change, so an unchanged text needs its own query here. With a
    // new text the signal does the query, and it runs once.
    if (EFiltr->text() == FText)
        Requery();
    else
        EFiltr->setText(FText);
    EFiltr->setFocus();
}

void TFndEd_::TakeListValue()
{
    // The text is copied out before setText changes the edit box, since that change requeries the
    // list and deletes the item.
    if (QListWidgetItem *item = DBLookupListBox1->currentItem())
        EFiltr->setText(item->text());
}

bool TFndEd_::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == EFiltr) {
        if (enter) {
            FText = EFiltr->text();
            accept();
            return true;
        }
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            // The arrow key only moves the focus and is swallowed, so the first press lands on the
            // first row instead of moving past it.
            DBLookupListBox1->setFocus();
            if (!DBLookupListBox1->currentItem() && DBLookupListBox1->count() > 0)
                DBLookupListBox1->setCurrentRow(0);
            return true;
        }
    } else if (watched == DBLookupListBox1) {
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Escape:
            break;
        default:
            // Enter takes the value into the edit box; a second Enter closes. Any other
            // key goes on in the edit box.
            if (enter)
                TakeListValue();
            EFiltr->setFocus();
            if (!enter) {
                // The original event is still being delivered to the list, so a copy goes to the
                // edit box. It passes through this filter again, where a key that is neither Enter
                // nor an arrow falls through to normal typing.
                auto copy = std::make_unique<QKeyEvent>(key->type(), key->key(), key->modifiers(), key->text(),
                                                        key->isAutoRepeat(), ushort(key->count()));
                QCoreApplication::sendEvent(EFiltr, copy.get());
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
