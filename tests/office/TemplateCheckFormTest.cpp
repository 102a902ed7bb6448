/*
 * Drives the template check dialog through its own buttons and reads the outcome from its list
 * widgets, button states and the message boxes caught by a recorder. A fake office hands out the
 * same three markers on each read, so the captions given to a form decide which markers are bad.
 * One test walks a shown form through deleting, restoring, replacing, clearing and saving; the
 * other calls Run and answers the modal dialog from a callback.
 */
#include "plugins/office/TemplateCheckForm.h"

#include "tests/support/ModalDialog.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedMessageBoxes.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class TFakeLabelOffice : public TTemplateLabelOffice
{
public:
    TTemplateAccess ChangeAnswer = TTemplateAccess::Done;
    int Changes = 0;

    TTemplateAccess ReadLabel(const QString &, QString &text) override
    {
        text = "<Вес> <Цена> <Сорт>";
        return TTemplateAccess::Done;
    }
    TTemplateAccess ChangeLabel(const QString &, const QStringList &, const QList<TMarkerReplacement> &) override
    {
        // Counts attempts, failed ones included.
        ++Changes;
        return ChangeAnswer;
    }
    void ShowNoOffice(QWidget *) override { }
};

QStringList Items(QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

} // namespace

TEST(TemplateCheckForm, ClearAndSaveFollowThePlansAndAFailedSaveKeepsTheDialogOpen)
{
    TScriptedMessageBoxes boxes;
    TFakeLabelOffice office;
    TTemplateCheckForm form(office, "/t/a.docx", { "Товар", "Цена" }, nullptr);
    ASSERT_EQ(form.ScanTemplate(), TTemplateFieldCheck::TScan::Mismatch);
    EXPECT_EQ(Items(form.fieldsh), QStringList({ "<Вес>", "<Сорт>" }));
    EXPECT_EQ(form.fieldsh->currentRow(), 0);
    EXPECT_EQ(form.fieldst->currentText(), "Товар");
    EXPECT_FALSE(form.BitBSave->isEnabled());
    EXPECT_FALSE(form.BitBCleare->isEnabled());

    // The button acts on the current row, which is 0 after the scan: "<Вес>".
    form.SB_del->click();
    EXPECT_EQ(Items(form.fieldshd), QStringList({ "<Вес>" }));
    EXPECT_TRUE(form.BitBSave->isEnabled());
    // A restored marker goes to the end of the list, so the order is now the reverse of the
    // label's.
    form.SB_vostan->click();
    EXPECT_EQ(Items(form.fieldsh), QStringList({ "<Сорт>", "<Вес>" }));
    EXPECT_FALSE(form.BitBSave->isEnabled());

    // Caption 1 is "Цена"; the marker taken is "<Сорт>", now in row 0.
    form.fieldst->setCurrentIndex(1);
    form.BitBZamenit->click();
    EXPECT_EQ(Items(form.fieldsnh), QStringList({ "<Сорт>" }));
    EXPECT_EQ(Items(form.fieldsnt), QStringList({ "Цена" }));
    EXPECT_TRUE(form.BitBCleare->isEnabled());

    office.ChangeAnswer = TTemplateAccess::NotSaved;
    bool closed = false;
    QObject::connect(&form, &QDialog::finished, [&] { closed = true; });
    form.show();
    form.BitBSave->click();
    EXPECT_FALSE(closed);
    EXPECT_EQ(Items(form.fieldsnh), QStringList({ "<Сорт>" }));
    ASSERT_EQ(boxes.Shown.size(), 1);
    EXPECT_EQ(boxes.Shown[0].Text, "Не удалось сохранить изменения!");

    // Clearing reads the label again, which brings back its own order.
    form.BitBCleare->click();
    EXPECT_TRUE(Items(form.fieldsnh).isEmpty());
    EXPECT_EQ(Items(form.fieldsh), QStringList({ "<Вес>", "<Сорт>" }));
    EXPECT_FALSE(form.BitBCleare->isEnabled());

    office.ChangeAnswer = TTemplateAccess::Done;
    // A new plan is needed here: saving without one would not reach the office, and the count
    // would stay at 1.
    form.BitBZamenit->click();
    form.BitBSave->click();
    EXPECT_TRUE(closed);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(office.Changes, 2);
}

TEST(TemplateCheckForm, TheDialogIsShownOnlyWhenMarkersNameNoColumn)
{
    TScriptedMessageBoxes boxes;
    TFakeLabelOffice office;
    {
        TTemplateCheckForm form(office, "/t/a.docx", { "Вес", "Цена", "Сорт" }, nullptr);
        EXPECT_TRUE(form.Run());
        EXPECT_EQ(boxes.Shown.size(), 1);
    }
    // Two of the three markers now name no column, so Run blocks in the dialog. The callback must
    // be set before that call.
    bool shown = false;
    OnNextModalDialog([&](QDialog *dialog) {
        shown = true;
        EXPECT_EQ(dialog->windowTitle(), "Настройка полей шаблона ценника - /t/a.docx");
        static_cast<TTemplateCheckForm *>(dialog)->BitBClose->click();
    });
    TTemplateCheckForm form(office, "/t/a.docx", { "Вес" }, nullptr);
    EXPECT_TRUE(form.Run());
    EXPECT_TRUE(shown);
    EXPECT_EQ(office.Changes, 0);
}
