/*
 * Exercises the about box in two ways: built directly, with its public widgets read and clicked,
 * and through ShowAboutBox(), which blocks until a key press queued beforehand closes it.
 */
#include "foundation/Crabout_kivo.h"

#include "foundation/OvAbout.h"
#include "tests/support/RecordingLauncher.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

TEST(Crabout_kivo, ShowsTheVersionsAndOpensTheHomePage)
{
    TRecordingLauncher launcher;
    TAbout_kivo about;
    EXPECT_EQ(about.windowTitle(), "О программе");
    EXPECT_EQ(about.LabelNameProg->text(), "Программа для разработки и печати ценников и этикеток");
    EXPECT_EQ(about.LabelVer->text(), "3.2.22");
    // Without the main library its line stays empty.
    EXPECT_EQ(about.MemoVer->toPlainText(), "OrnavikKivo.exe - 3.2.22 (29.04.2012)\n");
    EXPECT_TRUE(about.MemoVer->isReadOnly());

    about.show();
    QTest::mouseClick(about.LabelHome, Qt::LeftButton);
    ASSERT_EQ(launcher.Opened.size(), 1);
    EXPECT_EQ(launcher.Opened[0], QUrl(HomePageUrl()));
}

TEST(Crabout_kivo, EnterAndEscapeClose)
{
    for (Qt::Key key : { Qt::Key_Return, Qt::Key_Escape }) {
        // The shot has to be queued before ShowAboutBox(), because that call does not return while
        // the box is open. The lambda then runs inside the box's own event loop, where the active
        // modal widget is the box.
        QTimer::singleShot(0, [key] {
            QWidget *box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, key);
        });
        ShowAboutBox(nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}
