/*
 * Provides the goods data set: it writes its own SELECT, builds its fields from the table schema
 * and the MyPropField catalogue, converts field text and carries out filtering and bulk changes.
 * Opening it runs BuildSelectSql through BeforeOpen, which resolves folder and sort order and then
 * calls RebuildFields, so reopening is how schema or catalogue changes reach the fields. Most
 * changing methods check for read-only, call the SQL functions on the connection, then reopen.
 * Requery finds the current row again by its key, ReopenAtRecNo by its number.
 */
#include "goods/TTabs.h"

#include "foundation/Currency.h"
#include "foundation/LibErrorLog.h"
#include "foundation/LibMessageBox.h"
#include "foundation/LibTextiStrok.h"
#include "goods/CrCopField.h"
#include "goods/CrEdtDLG.h"
#include "goods/CrFiltrDLG.h"
#include "goods/CrFindFld.h"
#include "goods/CrMovField.h"
#include "goods/CrOvSetFrmt.h"
#include "goods/CrSizeDLG.h"
#include "goods/DisplayFormat.h"
#include "goods/GoodsSql.h"
#include "goods/RowOperations.h"
#include "platform/SqlConnection.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

QString ErrorKeyNotModify()
{
    return QStringLiteral("IsNotModify");
}

namespace {

// Columns that never get a field, so they are never shown or edited through the data set.
bool IsHiddenSystemColumn(const QString &column)
{
    // Entries must be in upper case, as the name is raised before the lookup. I1 and I2 are left
    // out on purpose: ReopenKeepRow reads and locates i1 as a field.
    static const QStringList hidden = { "I3",  "I4",   "I5",  "I6",     "I7",    "I8",        "I9",     "I10",
                                        "I11", "DATA", "DEL", "MYUSER", "NNDEL", "MYUSERDEL", "DATADEL" };
    return hidden.contains(column.toUpper());
}

bool IsCaptionedColumn(const QString &column)
{
    const QString upper = column.toUpper();
    return upper.contains(u"FIELD") || upper == u"NAME";
}

// Case matters here, unlike in IsCaptionedColumn: FIELD3 and a lower-case name match, while Field3
// and the mark written as NAME do not.
bool IsUserColumn(const QString &column)
{
    return column.contains(u"FIELD") || column.contains(u"name");
}

} // namespace

const TGoodsFieldText &GoodsFieldText()
{
    static const TGoodsFieldText converter;
    return converter;
}

TGoodsFieldText::TGoodsFieldText(const TLocaleFormat &locale)
    : FLocale(locale)
{
}

// The type of the value decides, not the kind of the field: a double is written as money with the
// locale's separator, a date and time by the locale's format, the rest by the base converter.
QString TGoodsFieldText::ToText(const TSqlField &field, const QVariant &value) const
{
    switch (value.typeId()) {
    case QMetaType::Double:
        if (const std::optional<TCurrency> money = TCurrency::FromDouble(value.toDouble()))
            return money->ToText(FLocale.DecimalSeparator);
        // A double that TCurrency cannot hold falls through to the base converter.
        break;
    case QMetaType::QDateTime:
        return FormatDateTimeDisplay(QStringLiteral("c"), value.toDateTime(), FLocale);
    default:
        break;
    }
    return TFieldTextConverter::ToText(field, value);
}

QVariant TGoodsFieldText::FromText(const TSqlField &field, const QString &text, bool *ok) const
{
    // Empty text is left to the base converter; the money parser below is not asked about it.
    if (text.isEmpty())
        return TFieldTextConverter::FromText(field, text, ok);
    if (field.Kind == TFieldKind::Currency || field.Kind == TFieldKind::Float) {
        // The locale's separator is tried first and the point second, so with a comma locale a
        // number typed with a point gets a second chance. Float fields take the same way through
        // TCurrency and so keep no more decimals than it does.
        std::optional<TCurrency> money = TCurrency::FromText(text, FLocale.DecimalSeparator);
        if (!money)
            money = TCurrency::FromText(text, u'.');
        if (ok)
            *ok = money.has_value();
        return money ? QVariant(money->ToDouble()) : QVariant();
    }
    if (field.Kind == TFieldKind::DateTime) {
        // Day, month and year in that order, parted by a point, slash or hyphen, with an optional
        // time: 5.3.24 14:30 is read as 5 March 2024, 14:30:00.
        static const QRegularExpression shape(QStringLiteral(
            R"(^\s*(\d{1,2})[./-](\d{1,2})[./-](\d{4}|\d{2})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
        const QRegularExpressionMatch match = shape.match(text);
        if (match.hasMatch()) {
            int year = match.captured(3).toInt();
            // Two-digit years split at 50: 49 becomes 2049 and 50 becomes 1950.
            if (match.captured(3).size() == 2)
                year += year < 50 ? 2000 : 1900;
            const QDate date(year, match.captured(2).toInt(), match.captured(1).toInt());
            // Groups that did not take part in the match are empty and read as 0, so a date
            // without a time means midnight.
            const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
            // A text of the right shape but with an impossible date, such as 31.2.2024, is refused
            // here and not offered to the base converter.
            if (ok)
                *ok = date.isValid() && time.isValid();
            return date.isValid() && time.isValid() ? QVariant(QDateTime(date, time)) : QVariant();
        }
    }
    return TFieldTextConverter::FromText(field, text, ok);
}

TMyTab::TMyTab(QObject *parent)
    : TSqlDataSet(parent)
{
    SetTextConverter(std::make_shared<TGoodsFieldText>());
    // Runs on every open, so the SELECT and the fields always follow the current sort column and
    // folder. Assigning another BeforeOpen handler would stop that unless it also calls
    // BuildSelectSql.
    BeforeOpen = [this](TSqlDataSet &) { BuildSelectSql(); };
}

// Both dialogs are given a pointer to this data set, so they are deleted before it goes. Deleting
// a null pointer, when a dialog was not created, does nothing.
TMyTab::~TMyTab()
{
    delete FFilterDialog.data();
    delete FFindDialog.data();
}

// The SELECT set here is provisional, since BuildSelectSql replaces it on opening. The data set is
// not opened by this call.
void TMyTab::SetTableName(const QString &name)
{
    FTableName = name;
    SetSql(QStringLiteral("select * from ") + Quote(name));
    SetUpdateTable(name, QStringLiteral("i1"));
}

// Gives the table's name as the connection knows it, or an empty text without an open connection.
// Callers must test for empty before using Connection().
QString TMyTab::SchemaTable()
{
    if (!Connection() || !Connection()->IsOpen())
        return {};
    return Connection()->TableName(FTableName);
}

// Reads three sort states: an empty FSortColumn orders by i1, ** leaves out the ORDER BY, and
// other text names a column. It also decides the direction and uses up the toggle, so calling it
// twice is not the same as calling it once.
void TMyTab::BuildSelectSql()
{
    const QString table = SchemaTable();
    QString sortColumn;
    if (!FSortColumn.isEmpty() && FSortColumn != u"**") {
        sortColumn = table.isEmpty() ? QString() : Connection()->ColumnName(table, FSortColumn);
        // A sort column the table does not have is forgotten, and the order falls back to i1
        // instead of making the SELECT fail.
        if (sortColumn.isEmpty())
            FSortColumn.clear();
    }
    // A new column starts ascending; the same column turns round only when FSortToggle is set. As
    // the toggle is cleared below, a plain requery keeps the direction: descending stays
    // descending.
    if (FLastSortColumn != FSortColumn)
        FSortDesc = false;
    else if (FSortToggle)
        FSortDesc = !FSortDesc;

    QString order;
    if (FSortColumn.isEmpty()) {
        order = QStringLiteral("order by i1");
    } else if (FSortColumn != u"**") {
        order = QStringLiteral("order by ") + Quote(sortColumn);
        // Reached only with a column found in the table, so the connection is open here. The
        // declared type is looked up because text columns need the collation and others do not.
        for (const TSqlColumnInfo &info : Connection()->TableColumns(table)) {
            if (info.Name == sortColumn && IsTextKind(FieldKindOfDeclaredType(info.DeclaredType)))
                order += CollateText();
        }
        if (FSortDesc)
            order += QStringLiteral(" desc");
    }
    FSortToggle = false;
    FLastSortColumn = FSortColumn;

    QStringList parts = { QStringLiteral("select * from ") + Quote(table.isEmpty() ? FTableName : table) };
    // The folder part is appended as it stands, so FFolderWhere has to bring its own WHERE
    // keyword.
    for (const QString &part : { FFolderWhere, order }) {
        if (!part.isEmpty())
            parts.append(part);
    }
    SetSql(parts.join(u' '));
    SetUpdateTable(table.isEmpty() ? FTableName : table, QStringLiteral("i1"));
    RebuildFields();
}

// Defines a field for each column that is neither hidden nor of a kind left out below, with its
// caption and format from the catalogue. When the table cannot be resolved or has no columns, the
// earlier definitions stay.
void TMyTab::RebuildFields()
{
    const QString table = SchemaTable();
    if (table.isEmpty())
        return;
    const QList<TSqlColumnInfo> columns = Connection()->TableColumns(table);
    if (columns.isEmpty())
        return;

    struct TCatalogRow
    {
        QString Caption;
        QString Format;
        bool Money = false;
    };
    // The last catalogue row of a column wins, as a lookup per column would find it.
    QHash<QString, TCatalogRow> catalog;
    TSqlStatement query = Connection()->Prepare(QStringLiteral("SELECT fieldname, caption, format, fieldcur FROM "
                                                               "MyPropField WHERE ") +
                                                CatalogTableCondition() + QStringLiteral(" ORDER BY rowid"));
    // An unreadable catalogue is no failure: the map stays empty and the labels fall back to the
    // column names.
    if (query.IsValid()) {
        query.Bind(1, FTableName);
        // Keyed in upper case, since the catalogue and the schema may write the same column in
        // different case.
        while (query.Step() == TSqlStep::Row)
            catalog.insert(query.Text(0).toUpper(), { query.Text(1), query.Text(2), query.Int(3) != 0 });
    }

    QList<TSqlField> fields;
    for (const TSqlColumnInfo &column : columns) {
        if (IsHiddenSystemColumn(column.Name))
            continue;
        TSqlField field;
        field.FieldName = column.Name;
        field.Kind = FieldKindOfDeclaredType(column.DeclaredType, &field.Size);
        // Columns of these two kinds get no field, so FindField does not find them even though
        // LoadFieldNames lists them.
        if (field.Kind == TFieldKind::Unknown || field.Kind == TFieldKind::Float)
            continue;
        // Only text fields keep a length; a size taken from another declared type is dropped.
        if (field.Kind != TFieldKind::WideString)
            field.Size = 0;
        const TCatalogRow row = catalog.value(column.Name.toUpper());
        field.DisplayLabel = row.Caption.isEmpty() ? column.Name : row.Caption;
        if (field.Kind == TFieldKind::Currency) {
            field.DisplayFormat = row.Format;
            field.Currency = row.Money;
            field.EditFormat = QStringLiteral("#.00##");
        } else if (field.Kind == TFieldKind::DateTime) {
            field.DisplayFormat = row.Format;
        }
        fields.append(field);
    }
    SetFieldDefs(fields);
}

// The key is read before Close, while there is a current row. It serves better than a record
// number here because rows may have been added, deleted or reordered.
void TMyTab::ReopenKeepRow()
{
    QVariant key;
    if (IsOpen() && !IsEmpty())
        key = FieldValue(QStringLiteral("i1"));
    Close();
    if (!Open() || IsEmpty())
        return;
    // The old row may be gone or no longer shown, and then the first row becomes current.
    if (!key.isValid() || !Locate(QStringLiteral("i1"), key))
        First();
}

void TMyTab::Requery()
{
    ReopenKeepRow();
}

void TMyTab::OrderByKey()
{
    FSortColumn = QStringLiteral("i1");
    Requery();
}

void TMyTab::NoOrder()
{
    // A marker that BuildSelectSql knows, not a column: the SELECT gets no ORDER BY and the rows
    // come in whatever order the database returns them.
    FSortColumn = QStringLiteral("**");
    Requery();
}

// True means refused, and the refusal has then been reported through OnErrorModify when a handler
// is set. Callers return at once without a message of their own.
bool TMyTab::CheckReadOnly()
{
    if (!IsReadOnly())
        return false;
    if (OnErrorModify)
        OnErrorModify(this, ErrorKeyNotModify(), TxtTableReadOnly());
    return true;
}

bool TMyTab::DeleteRow()
{
    return !CheckReadOnly() && Delete();
}

bool TMyTab::InsertRow()
{
    return !CheckReadOnly() && Insert();
}

bool TMyTab::EditRow()
{
    return !CheckReadOnly() && Edit();
}

bool TMyTab::PostRow()
{
    if (CheckReadOnly())
        return false;
    if (Post())
        return true;
    // A change that cannot reach a locked database goes, but never unseen.
    if (IsBusyError(LastErrorCode())) {
        WriteErrorLog(QStringLiteral("TMyTab.PostRow: ") + LastError());
        ShowDatabaseBusy(nullptr);
    }
    // Failures other than a busy database come back as a plain false, with nothing shown or logged
    // here; LastError tells the reason.
    return false;
}

QString TMyTab::CaptionOfField(const QString &column)
{
    return CatalogCaption(Connection(), FTableName, column);
}

QString TMyTab::FieldOfCaption(const QString &caption)
{
    if (!Connection() || !Connection()->IsOpen())
        return {};
    // Asked for every formula of every posted row: the statement is kept.
    TSqlStatement *query =
        Connection()->Cached(QStringLiteral("SELECT fieldname FROM MyPropField WHERE ") + CatalogTableCondition() +
                             QStringLiteral(" AND caption = ?2") + CollateText() + QStringLiteral(" ORDER BY rowid"));
    if (!query)
        return {};
    // Parameter 1 belongs to CatalogTableCondition and 2 to the caption, so the order of this list
    // matters. If several columns share the caption, the one with the lowest rowid is taken.
    query->BindAll({ FTableName, caption });
    const QString column = query->Step() == TSqlStep::Row ? query->Text(0) : QString();
    // The kept statement outlives this call, so it is reset for the next one. The text is fetched
    // first because the reset ends the row it comes from.
    query->Reset();
    return column;
}

// Reads the schema, so the hidden system columns are included. LoadUserFieldNames,
// CaptionedColumns and LoadCaptionList call it too and thereby refresh FFieldNames.
QStringList TMyTab::LoadFieldNames()
{
    FFieldNames.clear();
    const QString table = SchemaTable();
    if (!table.isEmpty()) {
        for (const TSqlColumnInfo &column : Connection()->TableColumns(table))
            FFieldNames.append(column.Name);
    }
    return FFieldNames;
}

// No value means that there is no open connection; an empty list means that the table has no user
// columns.
std::optional<QStringList> TMyTab::LoadUserFieldNames()
{
    FUserFieldNames.clear();
    if (!Connection() || !Connection()->IsOpen())
        return std::nullopt;
    for (const QString &column : LoadFieldNames()) {
        if (IsUserColumn(column))
            FUserFieldNames.append(column);
    }
    return FUserFieldNames;
}

QStringList TMyTab::CaptionedColumns()
{
    QStringList columns;
    for (const QString &column : LoadFieldNames()) {
        if (IsCaptionedColumn(column))
            columns.append(column);
    }
    return columns;
}

// Asks the catalogue once for each column, in table order. LoadCaptionList fills the same
// FCaptionList with a single query, so either call replaces the result of the other.
std::optional<QStringList> TMyTab::GetCaptionList()
{
    if (!IsOpen())
        return std::nullopt;
    FCaptionList.clear();
    for (const QString &column : CaptionedColumns())
        FCaptionList.append(CaptionOfField(column));
    return FCaptionList;
}

void TMyTab::LoadCaptionList()
{
    if (!IsOpen())
        return;
    TSqlStatement query = Connection()->Prepare(QStringLiteral("SELECT caption, fieldname FROM MyPropField WHERE ") +
                                                CatalogTableCondition() + QStringLiteral(" ORDER BY rowid"));
    if (!query.IsValid()) {
        // Without the catalogue the list is emptied, so that captions from an earlier call are not
        // taken for current ones.
        FCaptionList.clear();
        return;
    }
    query.Bind(1, FTableName);
    QHash<QString, QString> captions;
    while (query.Step() == TSqlStep::Row) {
        const QString column = query.Text(1).toUpper();
        // Rows come in rowid order and later ones are ignored, so the first row of a column counts
        // here, whereas RebuildFields keeps the last.
        if (!captions.contains(column))
            captions.insert(column, query.Text(0));
    }
    FCaptionList.clear();
    for (const QString &column : LoadFieldNames()) {
        if (!IsCaptionedColumn(column))
            continue;
        // An empty caption would read as the end of the list to the plug-ins that walk it.
        const QString caption = captions.value(column.toUpper());
        FCaptionList.append(caption.isEmpty() ? column : caption);
    }
}

// Stores the pointers without taking ownership, so the lists must live until they are replaced or
// set to null. Either may be null; the setters below test them before writing.
void TMyTab::SetFilterLists(QStringList *columns, QStringList *values)
{
    FFilterColumns = columns;
    FFilterValues = values;
}

void TMyTab::SetFilterOn(bool on)
{
    FFilterOn = on;
    SetFiltered(on);
    if (FFilterColumns) {
        FFilterColumns->clear();
        if (FFilterValues)
            FFilterValues->clear();
        // The values list is cleared but not refilled, since its content depends on the column
        // that SetFilterColumn is yet to receive. A closed data set leaves the columns list empty.
        if (on)
            *FFilterColumns = GetCaptionList().value_or(QStringList());
    }
}

// Only offers the new column's values. The filter itself still tests the old column until one of
// the setters below rebuilds it.
void TMyTab::SetFilterColumn(const QString &column)
{
    FFilterColumn = column;
    if (FFilterValues) {
        FFilterValues->clear();
        if (FFilterOn)
            *FFilterValues = GroupValues(Connection(), FTableName, column);
    }
}

// Like the setters after it, this rebuilds the whole filter at once, so setting several parts one
// by one passes through filters made of old and new parts.
void TMyTab::SetFilterValue1(const QString &value)
{
    FFilterValue1 = value;
    BuildFieldFilter();
}

void TMyTab::SetFilterValue2(const QString &value)
{
    FFilterValue2 = value;
    BuildFieldFilter();
}

void TMyTab::SetFilterOp1(const QString &op)
{
    FFilterOp1 = op;
    BuildFieldFilter();
}

void TMyTab::SetFilterOp2(const QString &op)
{
    FFilterOp2 = op;
    BuildFieldFilter();
}

void TMyTab::SetFilterBoth(bool both)
{
    FFilterBoth = both;
    BuildFieldFilter();
}

void TMyTab::SetFilterOr(bool joinOr)
{
    FFilterOr = joinOr;
    BuildFieldFilter();
}

// Makes the filter from the stored parts: column, first condition and, with FFilterBoth, a second
// one joined by AND or OR. An empty first value switches filtering off even when a second is
// given, while an unknown column leaves the present filter as it is.
void TMyTab::BuildFieldFilter()
{
    if (FFilterValue1.isEmpty() || !FFilterOn) {
        SetFiltered(false);
        return;
    }
    const TSqlField *field = FindField(FFilterColumn);
    if (!field)
        return;

    TFieldKind kind = field->Kind;
    switch (kind) {
    case TFieldKind::WideString:
    case TFieldKind::DateTime:
    case TFieldKind::Integer:
    case TFieldKind::Boolean:
        break;
    case TFieldKind::Currency:
        // Typed with the locale's decimal separator, read with ".".
        for (QString *value : { &FFilterValue1, &FFilterValue2 }) {
            // Changes the stored values themselves, first separator only: with a comma locale 12,5
            // is kept as 12.5 from here on, and a second run finds nothing left to replace.
            const qsizetype at = value->indexOf(LocaleFormat().DecimalSeparator);
            if (at >= 0)
                (*value)[at] = u'.';
        }
        break;
    default:
        SetFiltered(true);
        return;
    }

    TSqlFilter filter;
    filter.JoinOr = FFilterOr;
    // Adds one condition, or returns false without adding when the operator is unknown or the
    // value does not convert to the column's kind.
    auto addCondition = [&](const QString &opText, const QString &valueText) {
        TSqlFilterCondition condition;
        condition.FieldName = field->FieldName;
        if (!FilterOperatorOfText(opText, &condition.Operator))
            return false;
        bool ok = false;
        if (kind == TFieldKind::Currency) {
            const std::optional<TCurrency> money = TCurrency::FromText(valueText, u'.');
            ok = money.has_value();
            condition.Value = money ? QVariant(money->ToDouble()) : QVariant();
        } else if (kind == TFieldKind::WideString && valueText.isEmpty()) {
            // A text column compares with the empty text, as a quoted '' does.
            ok = true;
            condition.Value = QStringLiteral("");
        } else {
            // Uses the data set's own converter, so a filter date is read by the same rules as a
            // date typed into a field.
            condition.Value = TextConverter().FromText(*field, valueText, &ok);
        }
        // An invalid value is refused even if the conversion reported success, since it holds
        // nothing to compare with.
        if (!ok || !condition.Value.isValid())
            return false;
        filter.Conditions.append(condition);
        return true;
    };
    // One condition that cannot be built turns the filter off altogether; with both asked for, the
    // first is not applied alone.
    if (!addCondition(FFilterOp1, FFilterValue1) || (FFilterBoth && !addCondition(FFilterOp2, FFilterValue2))) {
        SetFiltered(false);
        return;
    }
    SetFilter(filter);
    SetFiltered(true);
}

bool TMyTab::ResizeColumn(const QString &column, QWidget *owner)
{
    if (CheckReadOnly())
        return false;
    int size = SizeOfField(Connection(), FTableName, column);
    // The dialog writes its answer into size. A false result covers both a cancelled dialog and a
    // resize that failed.
    return ShowSizeDialog(owner, CaptionOfField(column), size) && ResizeColumnTo(column, size);
}

bool TMyTab::RenameColumn(const QString &column, QWidget *owner)
{
    QString caption = CaptionOfField(column);
    return ShowRenameDialog(owner, caption) && SetCaption(column, caption);
}

void TMyTab::MoveColumnValues(int folder, QWidget *owner)
{
    if (CheckReadOnly())
        return;
    TMovField_ dialog(this, owner);
    dialog.SetFolder(folder, true);
    dialog.exec();
}

void TMyTab::CopyColumnValues(QWidget *owner)
{
    TCopField_ dialog(this, owner);
    dialog.exec();
}

void TMyTab::ShowFilterDialog(QAbstractButton *button, QWidget *owner)
{
    // Built on the first call and shown again later, so button and owner have an effect only while
    // no dialog exists.
    if (!FFilterDialog)
        FFilterDialog = new TFiltrDLG_(this, button, owner);
    FFilterDialog->show();
    FFilterDialog->raise();
    FFilterDialog->activateWindow();
}

TFiltrDLG_ *TMyTab::FilterDialog() const
{
    return FFilterDialog;
}

TFindFld_ *TMyTab::FindDialog() const
{
    return FFindDialog;
}

void TMyTab::ShowFindDialog(const QString &column, int folderKey, std::function<void(int)> selectFolder, QWidget *owner)
{
    if (!FFindDialog)
        FFindDialog = new TFindFld_(owner);
    // Bound anew on every call, because the kept dialog may still refer to the column of an
    // earlier search.
    FFindDialog->Bind(this, column, CaptionOfField(column), std::move(selectFolder));
    FFindDialog->show();
    FFindDialog->raise();
    FFindDialog->activateWindow();
    // Compared before SetFolderKey stores the new key; afterwards the two would be equal and the
    // query would not be reopened for the other folder.
    if (FFindDialog->FolderKey() != folderKey)
        FFindDialog->ReopenFindQuery();
    FFindDialog->SetFolderKey(folderKey);
}

// Lists the distinct values of a column in sorted order, as display text. A missing table or
// column and a failed query give an empty list, the same as a column without values.
QStringList GroupValues(TSqlConnection *connection, const QString &table, const QString &column)
{
    QStringList values;
    if (!connection || !connection->IsOpen())
        return values;
    const QString schemaTable = connection->TableName(table);
    if (schemaTable.isEmpty())
        return values;
    TSqlField field;
    for (const TSqlColumnInfo &info : connection->TableColumns(schemaTable)) {
        if (info.Name.compare(column, Qt::CaseInsensitive) == 0) {
            field.FieldName = info.Name;
            field.Kind = FieldKindOfDeclaredType(info.DeclaredType);
        }
    }
    if (field.FieldName.isEmpty())
        return values;
    const QString name = TSqlConnection::QuoteIdentifier(field.FieldName);
    // Grouping and ordering share the collation, so texts that are equal under it appear once in
    // the list.
    const QString expression = name + (IsTextKind(field.Kind) ? CollateText() : QString());
    TSqlStatement query =
        connection->Prepare(QStringLiteral("SELECT count(i1), ") + name + QStringLiteral(" FROM ") +
                            TSqlConnection::QuoteIdentifier(schemaTable) + QStringLiteral(" GROUP BY ") + expression +
                            QStringLiteral(" ORDER BY ") + expression);
    if (!query.IsValid())
        return values;
    while (query.Step() == TSqlStep::Row) {
        // The count is column 0 and the value column 1. The value takes the goods field text, so
        // money and dates read in the list as they do in the data set.
        const QVariant value = FieldValueFromVariant(field, query.Value(1), GoodsFieldText());
        const QString text = RemoveCrLf(GoodsFieldText().ToText(field, value));
        // NULL and empty texts are left out, as are values made up of nothing but line breaks.
        if (!text.isEmpty())
            values.append(text);
    }
    return values;
}

// Returns to a position rather than to a row: after a change to the sort or filter column another
// row may stand at that number. A number that no longer exists leads to the first row.
void TMyTab::ReopenAtRecNo(int recNo)
{
    Close();
    if (Open() && !SetRecNo(recNo))
        First();
}

// True means refused, as in CheckReadOnly. For the mark column on a writable database
// CheckReadOnly is not even called, so nothing is reported.
bool TMyTab::CheckReadOnlyUnlessMark(const QString &column)
{
    // Marks pass a locked table, but not a database that cannot keep them.
    const bool fileReadOnly = Connection() && Connection()->IsReadOnly();
    return (fileReadOnly || column.compare(u"NAME", Qt::CaseInsensitive) != 0) && CheckReadOnly();
}

QString TMyTab::AddColumn(const TTypeSizeCaption &column)
{
    if (CheckReadOnly() || column.Caption.isEmpty())
        return {};
    // Captions have to be unique within a table because FieldOfCaption finds a column by its
    // caption alone.
    if (CaptionInUse(Connection(), FTableName, column.Caption)) {
        ShowFieldNameExists(nullptr);
        return {};
    }
    const QString name = AddTableField(Connection(), FTableName, column, true);
    // Reopening rebuilds the fields, which is what gives the new column one.
    Requery();
    return name;
}

// Accepts the names IsUserColumn would, less the mark in either case: FIELD7 can go, while i1, i2,
// NAME and name are refused.
bool TMyTab::DropColumn(const QString &column)
{
    if (CheckReadOnly())
        return false;
    // The key, the folder key, the mark and the system columns stay.
    if ((!column.contains(u"FIELD") && !column.contains(u"name")) || column.compare(u"NAME", Qt::CaseInsensitive) == 0)
        return false;
    if (!DropTableField(Connection(), FTableName, column, true))
        return false;
    Requery();
    return true;
}

bool TMyTab::ResizeColumnTo(const QString &column, int size)
{
    if (CheckReadOnly())
        return false;
    const QString caption = CaptionOfField(column);
    // Read before the change, as ReopenAtRecNo closes the data set. When the resize fails, the
    // data set is not reopened and stays where it is.
    const int recNo = RecNo();
    if (!ResizeColumnByKind(Connection(), FTableName, column, QString::number(size), false)) {
        ShowColumnResizeError(nullptr, caption, MbOk | MbIconError);
        return false;
    }
    ReopenAtRecNo(recNo);
    return true;
}

bool TMyTab::SetCaption(const QString &column, const QString &caption)
{
    if (CaptionInUse(Connection(), FTableName, caption)) {
        ShowFieldNameExists(nullptr);
        return false;
    }
    if (!StoreCaption(Connection(), FTableName, column, caption, true))
        return false;
    // The label of the live field is changed in place, so a new caption needs no reopening. A
    // column without a field has just its catalogue entry changed.
    if (TSqlField *field = FindField(column))
        field->DisplayLabel = caption;
    return true;
}

// These are the two kinds for which RebuildFields loads a display format.
bool TMyTab::IsFormattableField(const QString &column)
{
    const TSqlField *field = FindField(column);
    return field && (field->Kind == TFieldKind::Currency || field->Kind == TFieldKind::DateTime);
}

void TMyTab::EditFieldFormat(const QString &column)
{
    TSqlField *field = FindField(column);
    if (!field || !IsFormattableField(column))
        return;
    const bool currency = field->Kind == TFieldKind::Currency;
    bool money = currency && field->Currency;
    QString format = field->DisplayFormat;
    // Copied because the field pointer may not survive the dialog; everything after it works with
    // the name and looks the field up again.
    const QString fieldName = field->FieldName;
    if (!ShowFormatDialog(nullptr, fieldName, currency ? TFormatKind::Currency : TFormatKind::DateTime, money, format,
                          CaptionOfField(fieldName), FormatsInUse(Connection(), FTableName, fieldName)))
        return;
    // The dialog may have let the rows be read again meanwhile.
    if ((field = FindField(fieldName))) {
        field->Currency = currency && money;
        field->DisplayFormat = format;
    }
    // Stored even when the field was not found again, since the catalogue entry is addressed by
    // table and column name.
    StoreFieldFormat(Connection(), FTableName, fieldName, currency && money, format);
}

namespace {

// Runs the copy or move and says so when a value did not convert.
bool RunValuesCopy(const std::function<bool(TValuesCopyError *)> &copy)
{
    TValuesCopyError error = TValuesCopyError::None;
    const bool ok = copy(&error);
    // Just this cause has a message here; other failures reach the caller as a plain false.
    if (!ok && error == TValuesCopyError::NotConvertible)
        ShowFieldValuesNotConvertible(nullptr);
    return ok;
}

} // namespace

bool TMyTab::CopyValues(const QString &source, const QString &target)
{
    // Taken before the reopening. Copying values neither adds nor removes rows, so the number
    // still fits afterwards. On failure the data set is not reopened.
    const int recNo = RecNo();
    if (!RunValuesCopy(
            [&](TValuesCopyError *error) { return CopyValuesSql(Connection(), FTableName, source, target, error); }))
        return false;
    ReopenAtRecNo(recNo);
    return true;
}

bool TMyTab::MoveValues(const QString &source, const QString &target)
{
    if (CheckReadOnly())
        return false;
    const int recNo = RecNo();
    if (!RunValuesCopy(
            [&](TValuesCopyError *error) { return MoveValuesSql(Connection(), FTableName, source, target, error); }))
        return false;
    ReopenAtRecNo(recNo);
    return true;
}

bool TMyTab::MoveValuesInFolder(const QString &source, const QString &target, int folder)
{
    if (CheckReadOnly())
        return false;
    const int recNo = RecNo();
    if (!RunValuesCopy([&](TValuesCopyError *error) {
            return MoveValuesInFolderSql(Connection(), FTableName, source, target, folder, error);
        }))
        return false;
    ReopenAtRecNo(recNo);
    return true;
}

bool TMyTab::DeleteAllRows()
{
    // The read-only test stands first, so a refused call does not reach the SQL and opens no
    // level.
    if (CheckReadOnly() || !DeleteAllSql(Connection(), FTableName))
        return false;
    Requery();
    return true;
}

bool TMyTab::DeleteFolderRows(int folder)
{
    if (CheckReadOnly() || !DeleteFolderSql(Connection(), FTableName, folder))
        return false;
    Requery();
    return true;
}

// Deletes without opening a level, so the caller must have opened the one this change is to belong
// to.
bool TMyTab::DeleteFolderRowsInLoad(int folder)
{
    if (CheckReadOnly() || !DeleteFolderNoLevelSql(Connection(), FTableName, folder))
        return false;
    Requery();
    return true;
}

bool TMyTab::DeleteRowsWhere(const QString &condition, int folder)
{
    if (CheckReadOnly() || !DeleteWhereSql(Connection(), FTableName, condition, folder))
        return false;
    Requery();
    return true;
}

bool TMyTab::DeleteEmptyRows(bool all, int folder)
{
    if (CheckReadOnly() || !DeleteEmptySql(Connection(), FTableName, all, folder))
        return false;
    Requery();
    return true;
}

bool TMyTab::SetFolderValue(const QString &column, const QString &value, int folder, bool level)
{
    const int recNo = RecNo();
    if (CheckReadOnlyUnlessMark(column) || !SetFolderValueSql(Connection(), FTableName, column, folder, level, value))
        return false;
    ReopenAtRecNo(recNo);
    return true;
}

bool TMyTab::SetValueByKey(const QString &column, qint64 key, bool level, const QString &value)
{
    if (!SetValueByKeyNoRequery(column, key, level, value))
        return false;
    // Goes back to the row that was current, which need not be the row with the given key.
    Requery();
    return true;
}

// Leaves the data set as it was read, so the caller has to requery before relying on it to show
// the new value.
bool TMyTab::SetValueByKeyNoRequery(const QString &column, qint64 key, bool level, const QString &value)
{
    return !CheckReadOnlyUnlessMark(column) && SetValueByKeySql(Connection(), FTableName, column, level, value, key);
}

bool TMyTab::InvertFolderMarks(const QString &column, const QString &value, int folder, bool level)
{
    Q_UNUSED(value);
    const int recNo = RecNo();
    if (CheckReadOnlyUnlessMark(column) || !InvertMarksSql(Connection(), FTableName, column, folder, level))
        return false;
    ReopenAtRecNo(recNo);
    return true;
}

bool TMyTab::ClearAllRows(bool mark, bool data)
{
    if (CheckReadOnly())
        return false;
    const int recNo = RecNo();
    // Closed while the whole table is rewritten and opened again whatever the outcome; ok is kept
    // so that the result survives the reopening.
    Close();
    const bool ok = ClearAllSql(Connection(), FTableName, mark, data);
    ReopenAtRecNo(recNo);
    return ok;
}

bool TMyTab::ClearFolderRows(bool mark, bool data, int folder)
{
    if (CheckReadOnly())
        return false;
    const int recNo = RecNo();
    Close();
    const bool ok = ClearFolderSql(Connection(), FTableName, mark, folder, data);
    ReopenAtRecNo(recNo);
    return ok;
}

bool TMyTab::ClearVisibleRows(bool mark, bool data)
{
    if (CheckReadOnly())
        return false;
    const int recNo = RecNo();
    // The description of the rows shown, with SELECT and filter, is taken while the data set is
    // still open. ClearSqlRows then reads the rows again through it.
    const TSqlRows rows = RowsOfDataSet(*this);
    Close();
    // The flags change places here: this method takes mark first, ClearSqlRows takes data first.
    const bool ok = ClearSqlRows(Connection(), rows, data, mark);
    ReopenAtRecNo(recNo);
    return ok;
}

bool TMyTab::ClearColumn(const QString &column)
{
    if (CheckReadOnly())
        return false;
    const int recNo = RecNo();
    const TSqlRows rows = RowsOfDataSet(*this);
    Close();
    const bool ok = ClearColumnSql(Connection(), rows, column);
    ReopenAtRecNo(recNo);
    return ok;
}

bool TMyTab::PasteColumn(const QString &column, int folder)
{
    if (CheckReadOnly())
        return false;
    const int recNo = RecNo();
    const bool ok = PasteColumnSql(Connection(), RowsOfDataSet(*this), folder, recNo, column);
    // An empty data set may have no current record, and the lower bound of 1 then leads to the
    // first pasted row. The reopening also follows a failure, because lines pasted before it are
    // in the open level.
    ReopenAtRecNo(std::max(recNo, 1));
    return ok;
}

int TMyTab::CountRows(const QString &condition, int folder)
{
    // The filter is passed on only while filtering is switched on. The pointer below refers to
    // this local copy, which lives until the count returns.
    const std::optional<TSqlFilter> filter =
        Filtered() ? std::optional<TSqlFilter>(Filter()) : std::optional<TSqlFilter>();
    return CountRowsSql(Connection(), FTableName, filter ? &*filter : nullptr, folder, condition);
}

// Reads the whole table, so neither the filter nor the folder shown limits the rows; the given
// list sets the order of the columns.
bool TMyTab::CopyAllRows(const QStringList &columns, bool mark, bool data)
{
    return CopyRowsToClipboard(Connection(), FTableName, columns, data, mark);
}

bool TMyTab::CopyVisibleRows(bool mark, bool data)
{
    return CopySqlRows(Connection(), RowsOfDataSet(*this), data, mark);
}

// The false leaves out the filter alone; the folder part belongs to the SELECT and still limits
// the rows.
bool TMyTab::CopyUnfilteredRows(bool mark, bool data)
{
    return CopySqlRows(Connection(), RowsOfDataSet(*this, false), data, mark);
}

bool TMyTab::CopyFolderRows(int folder, bool mark, bool data)
{
    return CopyFolderRowsSql(Connection(), FTableName, folder, data, mark);
}

bool TMyTab::CopyColumn(const QString &column)
{
    return CopyColumnSql(Connection(), RowsOfDataSet(*this), column);
}

// The table name is passed besides the rows because the captions line is looked up in the
// catalogue by table.
QString TMyTab::GetTableText(bool mark, bool data, bool namesLine, bool captionsLine, const QString &column, bool empty)
{
    return TableTextSql(Connection(), FTableName, RowsOfDataSet(*this), mark, data, namesLine, captionsLine, column,
                        empty);
}
