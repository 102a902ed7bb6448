/*
 * Checks that copying one column into another reaches rows outside the folder filter and works on
 * a read-only table. The dialog handler has to be registered before CopyColumnValues, because the
 * modal dialog is driven from inside that call. The result is then read through the connection,
 * not through the filtered table.
 */
#include "goods/CrCopField.h"

#include "goods/TTabs.h"
#include "platform/SqlConnection.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ShippedDatabase.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(CrCopField, CopiesOverTheWholeTable)
{
    TSqlConnection connection;
    ASSERT_TRUE(connection.Open(CopyShippedDatabase("db/ov.mdb")));
    ASSERT_TRUE(connection.ExecScript("INSERT INTO tab1 (i2, FIELD1) VALUES (1, 'чай');"
                                      "INSERT INTO tab1 (i2, FIELD1) VALUES (NULL, 'кофе');"));
    TMyTab tab;
    tab.SetConnection(&connection);
    tab.SetTableName("Tab1");
    // The filter leaves out the row whose i2 is NULL, yet "кофе" from that row must be copied too.
    tab.SetFolderWhere("where (i2=1)");
    ASSERT_TRUE(tab.Open());
    tab.SetReadOnly(true);

    QString title, label;
    OnNextModalDialog([&](QDialog *dialog) {
        auto *d = static_cast<TCopField_ *>(dialog);
        title = d->windowTitle();
        label = d->LabelTo->text();
        d->CFielf1->setCurrentText("Товар");
        d->CFielf2->setCurrentText("Страна");
        d->OKBtn->click();
        EXPECT_FALSE(d->isVisible());
    });
    tab.CopyColumnValues();
    EXPECT_EQ(title, "Копировать значения поля");
    EXPECT_EQ(label, "Копируются в поле");
    TSqlStatement query = connection.Prepare("SELECT FIELD4 FROM tab1 ORDER BY i1");
    QStringList copied;
    while (query.Step() == TSqlStep::Row)
        copied << query.Text(0);
    EXPECT_EQ(copied, QStringList({ "чай", "кофе" }));
}
