#include "foundation/CRINSTRDB.h"

#include "foundation/Bcompon.h"
#include "foundation/CrHelpH.h"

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
