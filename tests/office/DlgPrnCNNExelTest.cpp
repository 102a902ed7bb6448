#include "plugins/office/DlgPrnCNNExel.h"

#include "foundation/Bcompon.h"
#include "tests/support/QStringPrinter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {

TEST(DlgPrnCNNExel, EachStepNameHasItsCaptionInAnyLetterCase)
{
    const struct
    {
        const char *Step;
        const char *Caption;
    } cases[] = {
        { "GetVHPrintPage", "Настройка параметров страницы" },
        { "create_Page_range", "Подготовка шаблона ценника" },
        { "Set_numeraciay_on_first_Page", "Подготовка шаблона страницы" },
        { "add_pages", "Подготовка шаблона документа" },
        { "Add_Pages", "Подготовка шаблона документа" },
        { "Set_numeraciay_on_Page", "Настройка шаблона документа" },
        { "SET_TEXT_ALL_RANGES", "Заполнение шаблона документа" },
        { "soxranenie_dokumenta", "Сохранение документа" },
        { "Clear_Shapes_From_Ranges", "" },
        { "", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExcelJobStepCaption(QString::fromLatin1(c.Step)), QString::fromUtf8(c.Caption)) << c.Step;
}

TEST(DlgPrnCNNExel, AJobThatEndsAtOnceClosesTheWindowAboutThreeSecondsAfterItOpened)
{
    std::atomic<bool> offMain { false };
    QElapsedTimer clock;
    clock.start();
    const int result = RunExcelPrintWindow([&offMain](const TExcelJobProgress &) {
        offMain = QThread::currentThread() != QCoreApplication::instance()->thread();
        return int(XlJobFailed);
    });
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(result, XlJobFailed);
    EXPECT_TRUE(offMain);
    // A second to the start, a second's timer, a second's pause.
    EXPECT_GE(elapsed, 2700);
    EXPECT_LT(elapsed, 6000);
    for (const QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible());
}

TEST(DlgPrnCNNExel, WhileTheJobRunsNeitherEscapeNorCloseEndsTheWindowAndTheStepsShow)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    TPrnCNNExel window([released](const TExcelJobProgress &progress) {
        progress("GetVHPrintPage", 3, 2);
        progress("Clear_Shapes_From_Ranges", 7, 5);
        released.wait();
        return int(XlJobDone);
    });
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(window.size(), QSize(391, 74));
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Вывод ценников на печать"));
    window.show();
    // The job starts a second after the window was made and reports at once.
    QTRY_COMPARE_WITH_TIMEOUT(window.ProgressBarPrint->maximum(), 7, 5000);
    EXPECT_EQ(window.ProgressBarPrint->value(), 5);
    // An unknown step leaves the caption of the one before.
    EXPECT_EQ(window.PanelCaption->Caption(), QString::fromUtf8("Настройка параметров страницы"));

    QTest::keyClick(&window, Qt::Key_Escape);
    window.close();
    QTest::qWait(100);
    EXPECT_TRUE(window.isVisible());

    release.set_value();
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 5000);
    EXPECT_EQ(window.JobResult(), XlJobDone);
}

} // namespace
