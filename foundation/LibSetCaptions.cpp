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

#include <typeinfo>

namespace {

// The exact class only: a descendant matches none, also one that declares no meta-object
// of its own.
template<typename T> T *Exactly(QObject *control)
{
    const bool exact = control->metaObject() == &T::staticMetaObject && typeid(*control) == typeid(T);
    return exact ? static_cast<T *>(control) : nullptr;
}

template<typename T> bool SetTextAndHint(QObject *control, const QString &text, const QString &hint)
{
    T *exact = Exactly<T>(control);
    if (!exact)
        return false;
    exact->setText(text);
    exact->setToolTip(hint);
    return true;
}

// The lines of a text as a string list takes them: CR LF, LF or CR end a line, and a
// break at the very end adds no empty line.
QStringList TextLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

// The tab widget that shows the widget as one of its pages, if any.
QTabWidget *TabsOfPage(QWidget *page)
{
    QWidget *stack = page->parentWidget();
    auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    return tabs && tabs->indexOf(page) >= 0 ? tabs : nullptr;
}

} // namespace

void SetControlText(QObject *control, const QString &text, const QString &hint)
{
    if (!control)
        return;
    if (SetTextAndHint<QAction>(control, text, hint) || SetTextAndHint<QPushButton>(control, text, hint) ||
        SetTextAndHint<QToolButton>(control, text, hint) || SetTextAndHint<QRadioButton>(control, text, hint) ||
        SetTextAndHint<QCheckBox>(control, text, hint))
        return;
    if (auto *menu = Exactly<QMenu>(control)) {
        menu->setTitle(text);
        menu->menuAction()->setToolTip(hint);
    } else if (auto *panel = Exactly<TCaptionPanel>(control)) {
        panel->SetCaption(text);
        panel->setToolTip(hint);
    } else if (auto *label = Exactly<QLabel>(control)) {
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        label->setToolTip(hint);
    } else if (auto *group = Exactly<QGroupBox>(control)) {
        group->setTitle(text);
        group->setToolTip(hint);
    } else if (auto *combo = Exactly<QComboBox>(control)) {
        combo->clear();
        combo->addItems(TextLines(text));
        combo->setCurrentIndex(-1);
        combo->setToolTip(hint);
    } else if (auto *bar = Exactly<QToolBar>(control)) {
        bar->setToolTip(hint);
    } else if (auto *page = Exactly<QWidget>(control)) {
        if (QTabWidget *tabs = TabsOfPage(page)) {
            const int index = tabs->indexOf(page);
            tabs->setTabText(index, text);
            tabs->setTabToolTip(index, hint);
        }
    }
}

void SetControlCaption(QObject *control, const QString &text)
{
    SetControlText(control, text, QString());
}
