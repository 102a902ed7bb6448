/*
 * Covers the rename dialog in two ways: called directly through ShowRenameDialog, and reached
 * through TMyTab::RenameColumn on a copy of the database. ShowRenameDialog takes the caption as
 * both input and output, so the first test carries one caption through an accepted and then a
 * cancelled run. Handlers registered beforehand play the user while the modal call is running.
 */
#include "goods/CrEdtDLG.h"

#include "foundation/LibTextiStrok.h"
#include "goods/TTabs.h"
#include "platform/SqlConnection.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/ShippedDatabase.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(CrEdtDLG, OkNeedsANewNameFreeOfForbiddenCharacters)
{
    TScriptedMessageBoxes boxes;
    QString caption = "Цена";
    OnNextModalDialog([&](QDialog *dialog) {
        auto *d = static_cast<TEdtDLG_ *>(dialog);
        EXPECT_EQ(d->OldFieldName->text(), "Цена");
        EXPECT_TRUE(d->OldFieldName->isReadOnly());
        EXPECT_EQ(d->NewFieldName->text(), "Цена");
        EXPECT_TRUE(d->OKBtn->isEnabled());
        d->NewFieldName->clear();
        EXPECT_FALSE(d->OKBtn->isEnabled());
        // Enter on an empty name must not get round the disabled button. No message appears
        // either, since the six boxes counted below all come from the loop.
        QTest::keyClick(d->NewFieldName, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());

        // Each of the six names holds one forbidden character and must cost one message box while
        // the dialog stays open.
        for (const char *bad : { "a<b", "a>b", "a;b", "a\tb", "a\nb", "a\rb" }) {
            d->NewFieldName->setText(QString::fromUtf8(bad));
            d->OKBtn->click();
            EXPECT_TRUE(d->isVisible()) << bad;
        }
        d->NewFieldName->setText("Цена, руб.");
        QTest::keyClick(d->NewFieldName, Qt::Key_Return);
    });
    EXPECT_TRUE(ShowRenameDialog(nullptr, caption));
    EXPECT_EQ(caption, "Цена, руб.");
    ASSERT_EQ(boxes.Shown.size(), 6);
    EXPECT_EQ(boxes.Shown[0].Text, TxtFieldNameForbiddenChars());
    EXPECT_EQ(boxes.Shown[0].Caption, TxtAttention());

    OnNextModalDialog([](QDialog *dialog) {
        static_cast<TEdtDLG_ *>(dialog)->NewFieldName->setText("Другое");
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // Escape drops "Другое", so the caption still holds the name accepted by the first run.
    EXPECT_FALSE(ShowRenameDialog(nullptr, caption));
    EXPECT_EQ(caption, "Цена, руб.");
}

TEST(CrEdtDLG, RenameGivesTheColumnTheNewCaption)
{
    TSqlConnection connection;
    ASSERT_TRUE(connection.Open(CopyShippedDatabase("db/ov.mdb")));
    TMyTab tab;
    tab.SetConnection(&connection);
    tab.SetTableName("Tab1");
    ASSERT_TRUE(tab.Open());
    QString shown;
    OnNextModalDialog([&](QDialog *dialog) {
        auto *d = static_cast<TEdtDLG_ *>(dialog);
        shown = d->OldFieldName->text();
        d->NewFieldName->setText("Цена, руб.");
        d->OKBtn->click();
    });
    EXPECT_TRUE(tab.RenameColumn("FIELD3"));
    EXPECT_EQ(shown, "Цена");
    EXPECT_EQ(tab.CaptionOfField("FIELD3"), "Цена, руб.");
    // The loaded field's label must change along with the caption, without reopening the table.
    EXPECT_EQ(tab.FindField("FIELD3")->DisplayLabel, "Цена, руб.");
}
