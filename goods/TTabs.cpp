#include "goods/TTabs.h"

#include "foundation/Currency.h"
#include "foundation/LibTextiStrok.h"
#include "goods/CrFiltrDLG.h"
#include "goods/CrFindFld.h"
#include "goods/DisplayFormat.h"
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
    static const QStringList hidden = { "I3",  "I4",   "I5",  "I6",     "I7",    "I8",        "I9",     "I10",
                                        "I11", "DATA", "DEL", "MYUSER", "NNDEL", "MYUSERDEL", "DATADEL" };
    return hidden.contains(column.toUpper());
}

bool IsCaptionedColumn(const QString &column)
{
    const QString upper = column.toUpper();
    return upper.contains(u"FIELD") || upper == u"NAME";
}

bool IsUserColumn(const QString &column)
{
    return column.contains(u"FIELD") || column.contains(u"name");
}

QString Quote(const QString &identifier)
{
    return TSqlConnection::QuoteIdentifier(identifier);
}

QString CatalogTableCondition()
{
    return QStringLiteral("tabname = ?1") + CollateText();
}

QString RemoveCrLf(QString text)
{
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

const TGoodsFieldText &GoodsFieldText()
{
    static const TGoodsFieldText converter;
    return converter;
}

} // namespace

TGoodsFieldText::TGoodsFieldText(const TLocaleFormat &locale)
    : FLocale(locale)
{
}

QString TGoodsFieldText::ToText(const TSqlField &field, const QVariant &value) const
{
    switch (value.typeId()) {
    case QMetaType::Double:
        if (const std::optional<TCurrency> money = TCurrency::FromDouble(value.toDouble()))
            return money->ToText(FLocale.DecimalSeparator);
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
    if (text.isEmpty())
        return TFieldTextConverter::FromText(field, text, ok);
    if (field.Kind == TFieldKind::Currency || field.Kind == TFieldKind::Float) {
        std::optional<TCurrency> money = TCurrency::FromText(text, FLocale.DecimalSeparator);
        if (!money)
            money = TCurrency::FromText(text, u'.');
        if (ok)
            *ok = money.has_value();
        return money ? QVariant(money->ToDouble()) : QVariant();
    }
    if (field.Kind == TFieldKind::DateTime) {
        static const QRegularExpression shape(QStringLiteral(
            R"(^\s*(\d{1,2})[./-](\d{1,2})[./-](\d{4}|\d{2})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
        const QRegularExpressionMatch match = shape.match(text);
        if (match.hasMatch()) {
            int year = match.captured(3).toInt();
            if (match.captured(3).size() == 2)
                year += year < 50 ? 2000 : 1900;
            const QDate date(year, match.captured(2).toInt(), match.captured(1).toInt());
            const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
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
    BeforeOpen = [this](TSqlDataSet &) { BuildSelectSql(); };
}

TMyTab::~TMyTab()
{
    delete FFilterDialog.data();
    delete FFindDialog.data();
}

void TMyTab::SetTableName(const QString &name)
{
    FTableName = name;
    SetSql(QStringLiteral("select * from ") + Quote(name));
    SetUpdateTable(name, QStringLiteral("i1"));
}

QString TMyTab::SchemaTable()
{
    if (!Connection() || !Connection()->IsOpen())
        return {};
    return Connection()->TableName(FTableName);
}

void TMyTab::BuildSelectSql()
{
    const QString table = SchemaTable();
    QString sortColumn;
    if (!FSortColumn.isEmpty() && FSortColumn != u"**") {
        sortColumn = table.isEmpty() ? QString() : Connection()->ColumnName(table, FSortColumn);
        if (sortColumn.isEmpty())
            FSortColumn.clear();
    }
    if (FLastSortColumn != FSortColumn)
        FSortDesc = false;
    else if (FSortToggle)
        FSortDesc = !FSortDesc;

    QString order;
    if (FSortColumn.isEmpty()) {
        order = QStringLiteral("order by i1");
    } else if (FSortColumn != u"**") {
        order = QStringLiteral("order by ") + Quote(sortColumn);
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
    for (const QString &part : { FFolderWhere, order }) {
        if (!part.isEmpty())
            parts.append(part);
    }
    SetSql(parts.join(u' '));
    SetUpdateTable(table.isEmpty() ? FTableName : table, QStringLiteral("i1"));
    RebuildFields();
}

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
    if (query.IsValid()) {
        query.Bind(1, FTableName);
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
        if (field.Kind == TFieldKind::Unknown || field.Kind == TFieldKind::Float)
            continue;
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

void TMyTab::ReopenKeepRow()
{
    QVariant key;
    if (IsOpen() && !IsEmpty())
        key = FieldValue(QStringLiteral("i1"));
    Close();
    if (!Open() || IsEmpty())
        return;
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
    FSortColumn = QStringLiteral("**");
    Requery();
}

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
    return !CheckReadOnly() && Post();
}

QString TMyTab::CaptionOfField(const QString &column)
{
    if (!Connection() || !Connection()->IsOpen())
        return column;
    TSqlStatement query = Connection()->Prepare(QStringLiteral("SELECT caption FROM MyPropField WHERE ") +
                                                CatalogTableCondition() + QStringLiteral(" AND fieldname = ?2") +
                                                CollateText() + QStringLiteral(" ORDER BY rowid"));
    if (!query.IsValid())
        return column;
    query.BindAll({ FTableName, column });
    QString caption;
    while (query.Step() == TSqlStep::Row)
        caption = query.Text(0);
    return caption.isEmpty() ? column : caption;
}

QString TMyTab::FieldOfCaption(const QString &caption)
{
    if (!Connection() || !Connection()->IsOpen())
        return {};
    return Connection()
        ->QueryValue(QStringLiteral("SELECT fieldname FROM MyPropField WHERE ") + CatalogTableCondition() +
                         QStringLiteral(" AND caption = ?2") + CollateText() + QStringLiteral(" ORDER BY rowid"),
                     { FTableName, caption })
        .toString();
}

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
        FCaptionList.clear();
        return;
    }
    query.Bind(1, FTableName);
    QHash<QString, QString> captions;
    while (query.Step() == TSqlStep::Row) {
        const QString column = query.Text(1).toUpper();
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
        if (on)
            *FFilterColumns = GetCaptionList().value_or(QStringList());
    }
}

void TMyTab::SetFilterColumn(const QString &column)
{
    FFilterColumn = column;
    if (FFilterValues) {
        FFilterValues->clear();
        if (FFilterOn)
            *FFilterValues = GroupValues(Connection(), FTableName, column);
    }
}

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
        } else {
            condition.Value = TextConverter().FromText(*field, valueText, &ok);
        }
        if (!ok || !condition.Value.isValid())
            return false;
        filter.Conditions.append(condition);
        return true;
    };
    if (!addCondition(FFilterOp1, FFilterValue1) || (FFilterBoth && !addCondition(FFilterOp2, FFilterValue2))) {
        SetFiltered(false);
        return;
    }
    SetFilter(filter);
    SetFiltered(true);
}

void TMyTab::ShowFilterDialog(QAbstractButton *button, QWidget *owner)
{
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
    FFindDialog->Bind(this, column, CaptionOfField(column), std::move(selectFolder));
    FFindDialog->show();
    FFindDialog->raise();
    FFindDialog->activateWindow();
    if (FFindDialog->FolderKey() != folderKey)
        FFindDialog->ReopenFindQuery();
    FFindDialog->SetFolderKey(folderKey);
}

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
    const QString expression = name + (IsTextKind(field.Kind) ? CollateText() : QString());
    TSqlStatement query =
        connection->Prepare(QStringLiteral("SELECT count(i1), ") + name + QStringLiteral(" FROM ") +
                            TSqlConnection::QuoteIdentifier(schemaTable) + QStringLiteral(" GROUP BY ") + expression +
                            QStringLiteral(" ORDER BY ") + expression);
    if (!query.IsValid())
        return values;
    while (query.Step() == TSqlStep::Row) {
        const QVariant value = FieldValueFromVariant(field, query.Value(1), GoodsFieldText());
        const QString text = RemoveCrLf(GoodsFieldText().ToText(field, value));
        if (!text.isEmpty())
            values.append(text);
    }
    return values;
}
