// The placement preview and its optimisation dialog, without an office.
#include "plugins/office/CrVidMSWord.h"
#include "plugins/office/CrVidTMSWord.h"

#include "tests/support/QStringPrinter.h"

#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// An A4 page without margins and a 100 x 80 label at 10/10: 5 x 9 labels.
void ShowA4Label(TCrVidMSWord_ &preview)
{
    // With a gap of 10 a column takes 110 and a row 90: 595 / 110 gives 5 whole columns and 842 /
    // 90 gives 9 whole rows.
    preview.Refresh(595, 842, 595, 842, 0, 0, 0, 0, 10, 10, 100, 80);
}

TEST(CrVidMSWord, ThePageShowsTheLabelOutlinesAndWhiteGaps)
{
    TCrVidMSWord_ preview;
    ShowA4Label(preview);
    // 595 / 2 is cut to 297 and 40 more make 337; 842 / 2 is 421 and 60 more make 481.
    EXPECT_EQ(preview.size(), QSize(337, 481)) << "half the page, 40 by 60 more";
    const QImage page = preview.grab().toImage();
    const QColor black(Qt::black), white(Qt::white);
    // The page starts at 20/20; a label at 5 units from the margin, 50 x 40 units, one
    // every 55 across and 45 down.
    struct Probe
    {
        const char *name;
        int x, y;
        QColor colour;
    } probes[] = {
        { "first label's left line", 25, 40, black },
        { "first label's top line", 40, 25, black },
        { "first label's right line", 75, 40, black },
        { "first label's bottom line", 40, 65, black },
        { "inside the first label", 50, 45, white },
        { "gap before the first column", 22, 40, white },
        { "gap between the columns", 77, 40, white },
        { "second label's left line", 80, 40, black },
        { "a left line crossing the gap between rows", 25, 67, white },
        { "a top line crossing the gap between columns", 77, 25, white },
        { "last column's right line", 295, 40, black },
        { "after the last column", 305, 40, white },
        { "last row's bottom line", 40, 425, black },
        { "below the last row", 40, 432, white },
        { "between the ruler and the page", 15, 300, QColor(Qt::gray) },
    };
    // The far probes follow from the same steps: the fifth column starts at 25 + 4 * 55 = 245 and
    // ends at 295, the ninth row starts at 25 + 8 * 45 = 385 and ends at 425.
    for (const Probe &probe : probes)
        EXPECT_EQ(page.pixelColor(probe.x, probe.y), probe.colour) << probe.name;
    EXPECT_EQ(preview.PW->geometry(), QRect(21, 0, 297, 10)) << "the usable width after the left margin's ruler";
    EXPECT_EQ(preview.PH->geometry(), QRect(0, 21, 10, 421));
}

TEST(CrVidMSWord, NothingIsPaintedBeforeTheFirstRefresh)
{
    TCrVidMSWord_ preview;
    const QImage page = preview.grab().toImage();
    EXPECT_EQ(page.pixelColor(40, 40), QColor(Qt::gray));
}

TEST(CrVidTMSWord, MaxTakesTheMaximumAndCloseRestoresEveryValue)
{
    TCrVidMSWord_ preview;
    ShowA4Label(preview);
    // Copied by value before the dialog exists, because the dialog changes the preview's values
    // while it is open.
    const TPlacementValues before = preview.Placement().Values;
    TCrVidTMSWord_ dialog(preview);
    EXPECT_EQ(dialog.SCountColumns->value(), 5);
    EXPECT_EQ(dialog.SCountRows->value(), 9);
    // Ten labels of 80 fit into 842 when the gap of 10 is given up, one more than the 9 shown.
    EXPECT_EQ(dialog.SCountRows->maximum(), 10);
    EXPECT_TRUE(dialog.RDefault->isChecked());

    dialog.RMax->click();
    dialog.SCountColumns->setValue(4);
    // Four columns share the half-scale width: 297.5 / 4 = 74.375, less the label's 50 and 1 more
    // gives 23.375.
    EXPECT_DOUBLE_EQ(preview.Placement().Values.LabelLeft, 23.375);
    dialog.SpeedButton2->click();
    EXPECT_EQ(dialog.SCountRows->value(), 10);
    EXPECT_DOUBLE_EQ(preview.Placement().Values.LabelTop, 421.0 / 10 - 40 - 1);
    // Two clicks bring the box back to its first state, but the margin is worked out again: 297.5
    // - 200 leaves 97.5, half of it is 48.75, less 2 gives 46.75.
    dialog.ChPola->click();
    dialog.ChPola->click();
    EXPECT_DOUBLE_EQ(preview.Placement().Values.LeftMargin, (297.5 - 4 * 50) / 2 - 2);

    dialog.CancelBtn->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(preview.Placement().Values, before);
}

} // namespace
