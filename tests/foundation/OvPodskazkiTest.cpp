/*
 * Tests the hint pane's visibility, its clickable lines and its layout. Clicks are sent as mouse
 * events to the labels, and the pane's signals are gathered in lists, so both the number of
 * reports and their senders can be checked. Showing, hiding and the close button all report
 * through opVisible.
 */
#include "foundation/OvPodskazki.h"

#include "foundation/Bcompon.h"
#include "tests/support/ApplicationFont.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(OvPodskazki, CloseReportsHiddenAndToggleShowsAgain)
{
    QWidget window;
    auto *hints = new TOvPodskazki(&window);
    QList<bool> reported;
    QObject::connect(hints, &TOvPodskazki::opVisible, [&](QObject *, bool visible) { reported.append(visible); });
    window.show();
    // Showing the parent window does not bring up the pane; it stays hidden until it is toggled,
    // and nothing has been reported so far.
    EXPECT_TRUE(hints->isHidden());

    hints->ToggleVisible();
    EXPECT_FALSE(hints->isHidden());
    // The close button reports false through the same signal, which is why the list below reads
    // true, false, true.
    QTest::mouseClick(hints->SBClose, Qt::LeftButton);
    EXPECT_TRUE(hints->isHidden());
    hints->ToggleVisible();
    EXPECT_FALSE(hints->isHidden());
    EXPECT_EQ(reported, (QList<bool> { true, false, true }));
}

TEST(OvPodskazki, ClickingAHintRaisesItsStep)
{
    TOvPodskazki hints;
    hints.SetShown(true);
    QList<QObject *> templates, prints;
    QObject::connect(&hints, &TOvPodskazki::opViborShablona, [&](QObject *sender) { templates.append(sender); });
    QObject::connect(&hints, &TOvPodskazki::opPrint, [&](QObject *sender) { prints.append(sender); });

    QTest::mouseClick(hints.LViborShablona2, Qt::LeftButton);
    QTest::mouseClick(hints.LPrint, Qt::LeftButton);
    // Only the left button counts, so prints still holds a single sender after this click.
    QTest::mouseClick(hints.LPrint, Qt::RightButton);
    QTest::mouseClick(hints.LPrice, Qt::LeftButton); // nobody listens: nothing happens
    QTest::mouseClick(hints.LabelZG1, Qt::LeftButton); // a heading is no hint

    EXPECT_EQ(templates, QList<QObject *> { hints.LViborShablona2 });
    EXPECT_EQ(prints, QList<QObject *> { hints.LPrint });
    EXPECT_EQ(hints.LPrint->text(), "3) Нажмите кнопку \"Вывод на печать\"");
    EXPECT_EQ(hints.LPrint->toolTip(), "Жмите");
    EXPECT_EQ(hints.LPrint->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(hints.PanelTitle->Caption(), " Подсказки");
}

// Every hint is drawn whole at any pane size and font: no line is squeezed below the
// height its wrapped text needs; what does not fit the pane scrolls.
TEST(OvPodskazki, EveryLineIsDrawnWholeAtAnySizeAndFont)
{
    for (const int points : { 0, 16 }) {
        // Set before the window is built, so the labels are created and measured with this font.
        const TApplicationFont font(points);
        for (const int height : { 700, 300 }) {
            QWidget window;
            window.resize(276, height);
            auto *hints = new TOvPodskazki(&window);
            // No layout manages the pane in this window, so it is given the full size by hand.
            hints->setGeometry(0, 0, 276, height);
            hints->SetShown(true);
            window.show();
            // Lets pending layout events run; heights read straight after show could be out of
            // date.
            QTest::qWait(20);
            EXPECT_GE(hints->PanelTitle->height(), QFontMetrics(hints->PanelTitle->font()).height()) << points;
            for (const QLabel *label : hints->findChildren<QLabel *>()) {
                // Narrower labels wrap into more lines, so the needed height is asked for at the
                // width the label really got.
                EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                    << label->text().toStdString() << ", " << points << " points, " << height << " high";
            }
        }
    }
}
