/*
 * Calls SetControlText and SetControlCaption on real Qt controls and reads the result back through
 * each control's own getters. Plain controls of the listed classes take both text and hint, while
 * classes derived from them stay untouched. Labels, combo boxes, tab pages, menus and tool bars
 * each follow a rule of their own. SetControlCaption acts like a call with an empty hint, so it
 * also clears an earlier tool tip. Qt widgets need a QApplication, so one must exist before these
 * tests run.
 */
#include "foundation/LibSetCaptions.h"

#include "foundation/Bcompon.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The program's own speed-button class, and a panel that is not a plain panel.
class TDerivedToolButton : public QToolButton
{
};
// There is no Q_OBJECT here, so the meta-object still reports QLabel and qobject_cast to QLabel
// succeeds. Only the exact C++ type, as typeid gives it, tells this class apart.
class TDerivedLabel : public QLabel
{
};

} // namespace

TEST(LibSetCaptions, EveryTableClassTakesTextAndHint)
{
    struct Case
    {
        const char *name;
        std::function<QObject *()> make;
        // The static_cast inside is valid only for the class made by the same row, so make and
        // text must be changed together.
        std::function<QString(QObject *)> text;
    };
    const Case cases[] = {
        { "action", [] { return new QAction; }, [](QObject *o) { return static_cast<QAction *>(o)->text(); } },
        { "push button", [] { return new QPushButton; },
          [](QObject *o) { return static_cast<QPushButton *>(o)->text(); } },
        { "tool button", [] { return new QToolButton; },
          [](QObject *o) { return static_cast<QToolButton *>(o)->text(); } },
        { "panel", [] { return new TCaptionPanel; },
          [](QObject *o) { return static_cast<TCaptionPanel *>(o)->Caption(); } },
        { "label", [] { return new QLabel; }, [](QObject *o) { return static_cast<QLabel *>(o)->text(); } },
        { "radio button", [] { return new QRadioButton; },
          [](QObject *o) { return static_cast<QRadioButton *>(o)->text(); } },
        { "check box", [] { return new QCheckBox; }, [](QObject *o) { return static_cast<QCheckBox *>(o)->text(); } },
        { "group box", [] { return new QGroupBox; }, [](QObject *o) { return static_cast<QGroupBox *>(o)->title(); } },
    };
    for (const Case &c : cases) {
        std::unique_ptr<QObject> control(c.make());
        SetControlText(control.get(), "Печать", "Печатать ценники");
        EXPECT_EQ(c.text(control.get()), "Печать") << c.name;
        // The hint is read as a property by name because QAction and the widgets share only
        // QObject, which has no toolTip method.
        EXPECT_EQ(control->property("toolTip").toString(), "Печатать ценники") << c.name;

        // The control still carries the hint from the call above, so this also proves that setting
        // a caption alone erases it.
        SetControlCaption(control.get(), "Ценник");
        EXPECT_EQ(c.text(control.get()), "Ценник") << c.name;
        // An action shows its text when it has no tool tip of its own.
        const QString noHint = qobject_cast<QAction *>(control.get()) ? QString("Ценник") : QString();
        EXPECT_EQ(control->property("toolTip").toString(), noHint) << c.name;
    }
}

TEST(LibSetCaptions, DerivedAndOtherClassesAreLeftAlone)
{
    // The old text and hint are set first so that a skipped control can be told from one that was
    // cleared.
    TDerivedToolButton speedButton;
    speedButton.setText("old");
    speedButton.setToolTip("old hint");
    SetControlText(&speedButton, "new", "new hint");
    EXPECT_EQ(speedButton.text(), "old");
    EXPECT_EQ(speedButton.toolTip(), "old hint");

    TDerivedLabel label;
    label.setText("old");
    SetControlCaption(&label, "new");
    EXPECT_EQ(label.text(), "old");

    // The caption starts empty, so an empty result means that "new" was not written.
    TMyStaticText staticText; // a panel descendant
    SetControlCaption(&staticText, "new");
    EXPECT_EQ(staticText.Caption(), "");

    QWidget loose; // a plain widget that is no tab page
    loose.setToolTip("kept");
    SetControlText(&loose, "new", "new hint");
    EXPECT_EQ(loose.toolTip(), "kept");

    // There is nothing to compare here: the call passes if a null control is accepted without a
    // crash.
    SetControlText(nullptr, "new", "new hint");
}

TEST(LibSetCaptions, LabelsShowPlainText)
{
    QLabel label;
    // Rich text is set beforehand so that the call has to switch the format itself; otherwise the
    // tags would be rendered as bold instead of shown.
    label.setTextFormat(Qt::RichText);
    SetControlCaption(&label, "<b>Цена</b>");
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.text(), "<b>Цена</b>");
}

TEST(LibSetCaptions, ComboBoxTakesOneItemPerLineAndNoSelection)
{
    struct Case
    {
        const char *name;
        const char *text;
        // CR LF counts as one break and a break at the very end adds no item, so "a\r\nb\r\n"
        // gives two items. An empty line in the middle is kept as an empty item.
        QStringList items;
    } cases[] = {
        { "LF", "Вариант №1\nВариант №2\nВариант №3", { "Вариант №1", "Вариант №2", "Вариант №3" } },
        { "CR LF and a last break", "a\r\nb\r\n", { "a", "b" } },
        { "CR alone and an empty line", "a\r\rc", { "a", "", "c" } },
        { "empty", "", {} },
    };
    for (const Case &c : cases) {
        QComboBox combo;
        // Old items and a selection are there to be replaced. QComboBox selects the first item by
        // itself when an empty box is filled, so the -1 expected below has to be set on purpose.
        combo.addItems({ "old 1", "old 2" });
        combo.setCurrentIndex(1);
        combo.setToolTip("old hint");
        SetControlCaption(&combo, QString::fromUtf8(c.text));
        QStringList items;
        for (int i = 0; i < combo.count(); ++i)
            items.append(combo.itemText(i));
        EXPECT_EQ(items, c.items) << c.name;
        EXPECT_EQ(combo.currentIndex(), -1) << c.name;
        EXPECT_EQ(combo.toolTip(), "") << c.name;
    }
}

TEST(LibSetCaptions, TabPageMenuAndToolBar)
{
    QTabWidget tabs;
    // addTab makes the tab widget the owner of the page, so the page is not deleted here. The
    // caption belongs to the tab widget too, and has to be reached from the page through its
    // parents.
    auto *page = new QWidget;
    tabs.addTab(page, "old");
    SetControlText(page, "Защита", "hint");
    EXPECT_EQ(tabs.tabText(0), "Защита");
    EXPECT_EQ(tabs.tabToolTip(0), "hint");

    QMenu menu;
    SetControlText(&menu, "Файл", "hint");
    EXPECT_EQ(menu.title(), "Файл");
    // A menu's title is the text of its menuAction, which is also where the hint goes.
    EXPECT_EQ(menu.menuAction()->text(), "Файл");
    EXPECT_EQ(menu.menuAction()->toolTip(), "hint");

    QToolBar bar;
    bar.setWindowTitle("title");
    // A tool bar takes the hint only; its window title must survive the call.
    SetControlText(&bar, "ignored", "Главная панель программы");
    EXPECT_EQ(bar.windowTitle(), "title");
    EXPECT_EQ(bar.toolTip(), "Главная панель программы");
}
