/*
 * Tests the short instruction window: its captions, steps and tips, the explanation opened from
 * its button, and its layout. The first test drives a modal dialog from a timer callback, because
 * the click that opens it does not return until it is closed. The second builds a new window for
 * each pairing of font and size and compares the drawn heights with those the widgets ask for.
 */
#include "foundation/CRINSTRDB.h"

#include "foundation/Bcompon.h"
#include "foundation/CrHelpH.h"
#include "tests/support/ApplicationFont.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(CRINSTRDB, ShowsTheStepsAndOpensTheTemplateExplanation)
{
    TCRINSTRDB_ instruction;
    EXPECT_EQ(instruction.windowTitle(), "Краткая инструкция");
    EXPECT_TRUE(instruction.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(instruction.PanelZG1->Caption(), "Порядок работы:");
    ASSERT_EQ(instruction.StepLines.size(), 4);
    EXPECT_EQ(instruction.StepLines[3]->LCaption().value(0), "4 - нажмите кнопку \"Вывод на печать\";");
    ASSERT_EQ(instruction.TipLines.size(), 5);
    EXPECT_EQ(instruction.PictureButtons.size(), 6);
    EXPECT_EQ(instruction.PictureButtons[0]->toolTip(), "Поиск в таблице");

    QString shown;
    // Must be queued before the click: the callback runs inside the modal dialog's own event loop.
    // It copies the title while the dialog is open, and its Escape lets mouseClick return.
    QTimer::singleShot(0, [&] {
        auto *details = qobject_cast<TCrHelpH_ *>(QApplication::activeModalWidget());
        ASSERT_NE(details, nullptr);
        shown = details->windowTitle();
        EXPECT_TRUE(details->Text->LCaption().value(0).startsWith("   Шаблон ценника"));
        QTest::keyClick(details, Qt::Key_Escape);
    });
    instruction.show();
    QTest::mouseClick(instruction.BitBtnPodrobney, Qt::LeftButton);
    EXPECT_EQ(shown, "Как создать/редактировать шаблон ценника...");
}

// Every heading and line is drawn whole at any window size and font; what does not fit
// the window scrolls, and "OK" stays in sight.
TEST(CRINSTRDB, EveryLineIsDrawnWholeAtAnySizeAndFont)
{
    for (const int points : { 0, 16 }) {
        const TApplicationFont font(points);
        for (const QSize size : { QSize(1000, 700), QSize(700, 420) }) {
            TCRINSTRDB_ instruction;
            // The window starts maximized, so that state is dropped first for the size below to
            // take effect.
            instruction.setWindowState(Qt::WindowNoState);
            instruction.resize(size);
            instruction.show();
            // Lets the pending show and layout events run; the heights read below would otherwise
            // be out of date.
            QTest::qWait(20);
            for (const TCaptionPanel *heading : { instruction.PanelZG1, instruction.PanelZG2 })
                EXPECT_GE(heading->height(), heading->sizeHint().height()) << heading->Caption().toStdString();
            for (const TMyStaticText *line : instruction.StepLines + instruction.TipLines) {
                // Wrapped text needs more height the narrower it is, so the needed height is asked
                // for at the width the line really got.
                EXPECT_GE(line->height(), line->heightForWidth(line->width()))
                    << line->LCaption().value(0).toStdString() << ", " << size.height() << " high";
            }
            EXPECT_TRUE(instruction.rect().contains(instruction.BtnOk->geometry()));
        }
    }
}
