/*
 * Checks the dialog that sets a column's size, first on its own and then through
 * TMyTab::ResizeColumn on a real database. The size argument of ShowSizeDialog supplies the
 * starting value and receives the result only on acceptance. The handler must be registered before
 * the call, which returns after the dialog has closed.
 */
#include "goods/CrSizeDLG.h"

#include "goods/TTabs.h"
#include "platform/SqlConnection.h"

#include "tests/support/ModalDialog.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ShippedDatabase.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

TEST(CrSizeDLG, SizeStaysWithinOneTo255)
{
    // Covers both limits from the inside and from outside. From 2, two steps down stop at 1; from
    // 254, Page Up asks for ten more and stops at 255; a given 300 is already cut to 255 when
    // accepted unchanged.
    struct Case
    {
        const char *name;
        int start;
        std::function<void(TSizeDLG_ *)> act;
        bool ok;
        int size;
    } cases[] = {
        { "unchanged", 50, [](TSizeDLG_ *d) { d->OKBtn->click(); }, true, 50 },
        { "down past 1", 2,
          [](TSizeDLG_ *d) {
              QTest::keyClick(d->SpinValue, Qt::Key_Down);
              QTest::keyClick(d->SpinValue, Qt::Key_Down);
              QTest::keyClick(d->SpinValue, Qt::Key_Return);
          },
          true, 1 },
        { "up past 255", 254,
          [](TSizeDLG_ *d) {
              QTest::keyClick(d->SpinValue, Qt::Key_PageUp);
              d->OKBtn->click();
          },
          true, 255 },
        { "a size outside given", 300, [](TSizeDLG_ *d) { d->OKBtn->click(); }, true, 255 },
        { "typed", 50,
          [](TSizeDLG_ *d) {
              // Selecting the old number makes the typed digits replace it instead of being added
              // to it.
              d->SpinValue->findChild<QLineEdit *>()->selectAll();
              QTest::keyClicks(d->SpinValue, "120");
              d->OKBtn->click();
          },
          true, 120 },
        { "closed", 50, [](TSizeDLG_ *d) { d->CancelBtn->click(); }, false, 50 },
    };
    for (const Case &c : cases) {
        QString title;
        OnNextModalDialog([&](QDialog *dialog) {
            title = dialog->windowTitle();
            c.act(static_cast<TSizeDLG_ *>(dialog));
        });
        // A fresh variable for each case, because the call may overwrite it; the cancelled case
        // expects it back unchanged.
        int size = c.start;
        EXPECT_EQ(ShowSizeDialog(nullptr, "Товар", size), c.ok) << c.name;
        EXPECT_EQ(size, c.size) << c.name;
        EXPECT_EQ(title, "Изменение размера поля Товар") << c.name;
    }
}

TEST(CrSizeDLG, ResizeOpensWithTheColumnsSizeAndGivesItTheNewOne)
{
    TSqlConnection connection;
    ASSERT_TRUE(connection.Open(CopyShippedDatabase("db/ov.mdb")));
    TMyTab tab;
    tab.SetConnection(&connection);
    tab.SetTableName("Tab1");
    ASSERT_TRUE(tab.Open());
    int shown = 0;
    OnNextModalDialog([&](QDialog *dialog) {
        auto *d = static_cast<TSizeDLG_ *>(dialog);
        // Recorded before the value is changed, to prove that the dialog opened with the column's
        // present size.
        shown = d->SpinValue->value();
        d->SpinValue->setValue(120);
        d->OKBtn->click();
    });
    EXPECT_TRUE(tab.ResizeColumn("FIELD2"));
    EXPECT_EQ(shown, 50);
    // The new size is looked up through the connection, so it must have reached the database and
    // not only the open table.
    EXPECT_EQ(SizeOfField(&connection, "tab1", "FIELD2"), 120);
}
