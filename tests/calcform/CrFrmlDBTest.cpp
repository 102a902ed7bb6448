// The formula list's recalculation of all rows, through the real module over a grid
// record that records every call.
#include <gtest/gtest.h>

#include "tests/support/QStringPrinter.h"

#include "foundation/LibPathsFiles.h"
#include "foundation/LibValuesInString.h"
#include "tests/calcform/CalcformModule.h"
#include "tests/calcform/DialogControls.h"
#include "tests/calcform/FakeGridRecord.h"

#include <QFile>
#include <QProgressBar>

namespace {

constexpr int kRows = 500;

QString Address(const void *object)
{
    // The address is written by the same value-string class that other parameters use, so the
    // module gets it in that class's own form.
    TFieldStr field;
    field.SetValueObject(object);
    return field.GetValue();
}

// The progress window while it is open.
QWidget *ProgressWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // A hidden window counts as closed, even if the object still exists.
        if (window->objectName() == "CrPRBAR_" && window->isVisible())
            return window;
    }
    return nullptr;
}

// Runs the formula list over a fake grid of 500 rows. The grid tells each call to OnCall, where
// the tests look at the windows while the walk is still going on.
class CrFrmlDB : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FModule.Loaded());
        // A list left by an earlier test would spoil the check that a recalculation saves nothing.
        QFile::remove(FormulasFile());
        // The walk starts from a row that is neither the first nor the last, so coming back to it
        // can be told from simply stopping.
        FGrid.Current = 7;
        FGrid.OnCall = [this](const QString &call) {
            if (call == "Next") {
                QWidget *window = ProgressWindow();
                // Takes the progress position at each step to the next row; -1 marks a step made
                // with no progress window.
                FPositions.append(window ? window->property("Position").toInt() : -1);
            }
        };
    }

    // "Пересчитать" pressed once with the memo's text, then the list closed.
    TCommandAnswer Recalculate(const QString &memo, const std::function<void()> &afterRecalc = {})
    {
        // Set before the command, which opens the list as a modal dialog and returns only when it
        // is closed. The lambda can therefore use the locals by reference.
        OnNextModalDialog([&](QDialog *list) {
            SetMemoText(list, "mformuli", memo);
            Click(list, "RecalcBtn");
            if (afterRecalc)
                afterRecalc();
            Click(list, "CancelBtn");
        });
        return FModule.Command("SetFormulsCNN",
                               { { "DBGrid", Address(FGrid.Record()) },
                                 { "ProcFormuli", Address(reinterpret_cast<const void *>(FProcedure)) } });
    }

    TCalcformModule FModule;
    TFakeGridRecord FGrid { { "NAME", "FIELD1", "FIELD2", "FIELD3" }, { "NAME", "Цена", "Кол", "Сумма" }, kRows };
    // Held as a member so that a test can set it to null before the command is sent.
    TProcFormuli FProcedure = TFakeGridRecord::Procedure();
    QList<int> FPositions;
};

} // namespace

TEST_F(CrFrmlDB, RecalculationPostsEveryRowAndComesBack)
{
    QSize windowSize;
    Qt::WindowFlags windowFlags;
    // The fixture's handler is copied into the new one before it is replaced, so positions are
    // still recorded.
    FGrid.OnCall = [&, previous = FGrid.OnCall](const QString &call) {
        previous(call);
        // The size is still empty only until the first sighting, so the window is measured once,
        // while it is open; after the walk it is gone.
        if (call == "EditPost" && windowSize.isEmpty()) {
            if (QWidget *window = ProgressWindow()) {
                windowSize = window->size();
                windowFlags = window->windowFlags();
            }
        }
    };
    const TCommandAnswer answer = Recalculate("<Сумма> := <Цена> * <Кол>;\n<Кол> := 2;");
    EXPECT_EQ(answer.Key("result"), "0");
    // A recalculation does not save the list.
    EXPECT_FALSE(QFile::exists(FormulasFile()));

    const QStringList &calls = FGrid.Calls;
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.first(), "SetVisible 0");
    EXPECT_EQ(calls.last(), "SetVisible 1");
    // The remembered row is found again before the grid is shown. 1008 is the key of the row at
    // index 7, where the walk began.
    EXPECT_EQ(calls.at(calls.size() - 2), "LocateKey 1008");
    // The host has the memo's text, line breaks as CR LF, before the first post.
    const qsizetype applied = calls.indexOf("ProcFormuli 0 <Сумма> := <Цена> * <Кол>;\r\n<Кол> := 2;");
    // indexOf gives -1 when the call is missing, which would pass the order check below.
    ASSERT_GE(applied, 0) << calls.mid(0, 6).join(" | ").toStdString();
    EXPECT_LT(applied, calls.indexOf("EditPost"));
    EXPECT_EQ(calls.filter("ProcFormuli").size(), 1);
    EXPECT_LT(calls.indexOf("CurrentKey"), applied);
    EXPECT_EQ(FGrid.Count("EditPost"), kRows);
    EXPECT_EQ(FGrid.Count("Next"), kRows);
    EXPECT_EQ(FGrid.Count("First"), 1);
    EXPECT_EQ(FGrid.Current, 7);

    // One position for each row, from 1 to 500: the bar moves before the step to the next row, and
    // the last row is stepped past too.
    ASSERT_EQ(FPositions.size(), kRows);
    EXPECT_EQ(FPositions.first(), 1);
    EXPECT_EQ(FPositions.last(), kRows);
    EXPECT_EQ(windowSize, QSize(442, 83));
    EXPECT_TRUE(windowFlags.testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(ProgressWindow(), nullptr);
}

TEST_F(CrFrmlDB, ARowThatFailsToPostStopsTheWalkAndIsTold)
{
    // Rows count from 0, so rows 0 to 249 are posted and stepped past, which makes 250 steps, and
    // the 251st post fails.
    FGrid.FailingRow = 250;
    TShownBox box;
    QStringList callsWhenTold;
    // Starts as true, so the check below also fails if the box never came up.
    bool progressWhenTold = true;
    FGrid.OnCall = [&, previous = FGrid.OnCall](const QString &call) {
        previous(call);
        if (call != "EditPost" || FGrid.Current != FGrid.FailingRow)
            return;
        // The handler is set only at the failing post, when the list is already open, so that it
        // meets the message box and not the list.
        OnNextModalDialog([&](QDialog *dialog) {
            callsWhenTold = FGrid.Calls;
            progressWhenTold = ProgressWindow() != nullptr;
            auto *shown = qobject_cast<QMessageBox *>(dialog);
            ASSERT_NE(shown, nullptr);
            // The box is read before OK is clicked, since the click closes it.
            box = { true, shown->windowTitle(), shown->text(), shown->icon() };
            shown->button(QMessageBox::Ok)->click();
        });
    };
    Recalculate("<Сумма> := <Цена> * <Кол>;");

    EXPECT_TRUE(box.Shown);
    EXPECT_EQ(box.Caption, "Внимание!");
    EXPECT_EQ(box.Text, "Не удалось пересчитать все строки таблицы!");
    EXPECT_EQ(box.Icon, QMessageBox::Warning);
    EXPECT_EQ(FGrid.Count("EditPost"), 251);
    EXPECT_EQ(FGrid.Count("Next"), 250);
    EXPECT_EQ(FPositions.last(), 250);
    // The progress window closed, the remembered row and the grid came back, then the box.
    EXPECT_FALSE(progressWhenTold);
    ASSERT_GE(callsWhenTold.size(), 2);
    EXPECT_EQ(callsWhenTold.at(callsWhenTold.size() - 2), "LocateKey 1008");
    EXPECT_EQ(callsWhenTold.last(), "SetVisible 1");
    // The calls copied while the box was up equal those at the end, so nothing more was done to
    // the grid after it.
    EXPECT_EQ(FGrid.Calls, callsWhenTold);
    EXPECT_EQ(FGrid.Current, 7);
}

TEST_F(CrFrmlDB, WithoutAProcedureOrAGrid)
{
    // With no procedure the formulas are not handed to the host, but all rows are still posted.
    FProcedure = nullptr;
    Recalculate("<Сумма> := 1;");
    EXPECT_EQ(FGrid.Calls.filter("ProcFormuli").size(), 0);
    EXPECT_EQ(FGrid.Count("EditPost"), kRows);

    // No grid: "Пересчитать" does nothing at all.
    FGrid.Calls.clear();
    OnNextModalDialog([&](QDialog *list) {
        Click(list, "RecalcBtn");
        // The click returns when the button's work is over, so a window still open would be seen
        // here.
        EXPECT_EQ(ProgressWindow(), nullptr);
        Click(list, "CancelBtn");
    });
    EXPECT_EQ(FModule.Command("SetFormulsCNN", { { "DBGrid", "0" } }).Code, 1);
    EXPECT_TRUE(FGrid.Calls.isEmpty());
}
