/*
 * Covers moving the values of one column into another, which empties the source column and, unlike
 * copying, is limited to the given folder. The first test inspects the dialog's lists without
 * running it, the second plays the modal dialog through MoveColumnValues, and the third checks
 * that a read-only table refuses before any dialog opens. Results are read from the database
 * itself, and message boxes are scripted so that refusals can be compared by text.
 */
#include "goods/CrMovField.h"

#include "foundation/LibTextiStrok.h"
#include "goods/TTabs.h"
#include "platform/SqlConnection.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/ShippedDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Prepares three goods: one in folder 1, one in folder 2 and one in no folder. Together they show
// which rows a move touches.
class CrMovFieldTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FConnection.Open(CopyShippedDatabase("db/ov.mdb")));
        // A column the exact-case name list would miss, so list positions would not line up.
        ASSERT_TRUE(FConnection.ExecScript("ALTER TABLE tab1 ADD COLUMN field9 VARCHAR(50);"
                                           "INSERT INTO MyPropField (tabname, fieldname, caption) "
                                           "VALUES ('tab1', 'field9', 'Примечание');"));
        for (const QVariantList &row :
             QList<QVariantList> { { 1, "чай", 12.5 }, { 2, "кофе", 30 }, { {}, "сахар", {} } })
            ASSERT_TRUE(FConnection.Exec("INSERT INTO tab1 (i2, FIELD1, FIELD3) VALUES (?1, ?2, ?3)", row));
        FTab.SetConnection(&FConnection);
        FTab.SetTableName("Tab1");
        ASSERT_TRUE(FTab.Open());
    }

    // Reads the column through the connection in i1 order, past the table's folder and cached
    // rows. NULL is spelled out as "<null>" so that an emptied field can't be confused with an
    // empty text.
    QStringList Stored(const QString &column)
    {
        QStringList values;
        TSqlStatement query = FConnection.Prepare("SELECT " + column + " FROM tab1 ORDER BY i1");
        while (query.Step() == TSqlStep::Row)
            values << (query.IsNull(0) ? QString("<null>") : query.Text(0));
        return values;
    }
    static QStringList Items(QComboBox *box)
    {
        QStringList items;
        // Joins the visible caption and the field name stored behind it, as in "Цена=FIELD3", so
        // one comparison checks both and their pairing.
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i) + "=" + box->itemData(i).toString();
        return items;
    }

    TSqlConnection FConnection;
    TMyTab FTab;
    // Answers message boxes for the whole test and records them in Shown; a real box would wait
    // for a user.
    TScriptedMessageBoxes FBoxes;
};

} // namespace

TEST_F(CrMovFieldTest, ListsShowCaptionsAndHandOverFieldNames)
{
    TMovField_ dialog(&FTab);
    EXPECT_EQ(dialog.windowTitle(), "Перенести значения поля");
    EXPECT_EQ(dialog.LabelFrom->text(), "Значения поля");
    EXPECT_EQ(dialog.LabelTo->text(), "Перемещаются в поле");
    const QStringList items = { "name=name",   "Товар=FIELD1",  "Артикул=FIELD2",
                                "Цена=FIELD3", "Страна=FIELD4", "Примечание=field9" };
    EXPECT_EQ(Items(dialog.CFielf1), items);
    EXPECT_EQ(Items(dialog.CFielf2), items);
    // The two lists start on different columns, since a move from a column to itself is refused.
    EXPECT_EQ(dialog.CFielf1->currentIndex(), 0);
    EXPECT_EQ(dialog.CFielf2->currentIndex(), 1);
    EXPECT_FALSE(dialog.CFielf1->isEditable());
}

TEST_F(CrMovFieldTest, MoveRunsOnTheFolderAndClosesOnlyOnSuccess)
{
    // All cases share one database, so their order matters. The first two are refused and must
    // change nothing, which leaves the original values for the last one to move.
    struct Case
    {
        const char *name;
        QString from, to;
        bool closes;
        QStringList boxes;
        QStringList note, goods;
    } cases[] = {
        { "the same column",
          "Товар",
          "Товар",
          false,
          { TxtChooseDifferentFields() },
          { "<null>", "<null>", "<null>" },
          { "чай", "кофе", "сахар" } },
        { "text into money",
          "Товар",
          "Цена",
          false,
          { TxtFieldValuesNotConvertible() },
          { "<null>", "<null>", "<null>" },
          { "чай", "кофе", "сахар" } },
        { "folder 1 only",
          "Товар",
          "Примечание",
          true,
          {},
          { "чай", "<null>", "<null>" },
          { "<null>", "кофе", "сахар" } },
    };
    for (const Case &c : cases) {
        // Boxes of the previous case would otherwise be counted again.
        FBoxes.Shown.clear();
        bool stayedOpen = false;
        OnNextModalDialog([&](QDialog *dialog) {
            auto *d = static_cast<TMovField_ *>(dialog);
            d->CFielf1->setCurrentText(c.from);
            d->CFielf2->setCurrentText(c.to);
            d->OKBtn->click();
            stayedOpen = d->isVisible();
            // After a refusal the dialog is still running modally, and MoveColumnValues could not
            // return until it is closed.
            if (stayedOpen)
                d->CancelBtn->click();
        });
        FTab.MoveColumnValues(1);
        EXPECT_EQ(stayedOpen, !c.closes) << c.name;
        QStringList texts;
        for (const TMessageBoxRequest &box : FBoxes.Shown)
            texts << box.Text;
        EXPECT_EQ(texts, c.boxes) << c.name;
        // In the last case only "чай" from folder 1 arrives in field9, and its source becomes
        // NULL; the other two rows keep their goods names.
        EXPECT_EQ(Stored("field9"), c.note) << c.name;
        EXPECT_EQ(Stored("FIELD1"), c.goods) << c.name;
    }
}

TEST_F(CrMovFieldTest, ReadOnlyTableOpensNoMoveDialog)
{
    QStringList refused;
    // The refusal is reported through this handler, so its key is collected and compared at the
    // end.
    FTab.OnErrorModify = [&](QObject *, const QString &key, const QString &) { refused << key; };
    FTab.SetReadOnly(true);
    // A dialog that opened anyway is closed and noted; the timer dies with the test.
    bool opened = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    // A zero timer fires only when events are processed. A modal dialog would run an event loop
    // and trigger it; a plain refusal returns without doing so and leaves opened false.
    guard.start(0);
    FTab.MoveColumnValues(1);
    EXPECT_FALSE(opened);
    EXPECT_EQ(refused, QStringList({ "IsNotModify" }));
}
