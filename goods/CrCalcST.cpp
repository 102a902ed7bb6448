/*
 * Shows a calculator whose arithmetic, memory and texts live in the engine FEngine; the window
 * only translates buttons and keys into engine calls. Each input changes the engine first and then
 * calls Refresh, which copies the engine's texts into the three labels. OK stores the engine's
 * value in FValue and closes the dialog, and ShowCalculator passes that value on when there is
 * one.
 */
#include "goods/CrCalcST.h"

#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"
#include "goods/WindowPlacement.h"

#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The keypad, row by row; OK takes a row of its own below it.
const char *const kKeypad[][5] = {
    { "MC", "MR", "MS", "M+", "<-" }, { "7", "8", "9", "/", "CE" },  { "4", "5", "6", "x", "C" },
    { "1", "2", "3", "-", "%" },      { "0", ",", "+/-", "+", "=" },
};

} // namespace

TCalcST_::TCalcST_(QWidget *owner)
    : QDialog(owner)
    , Label1(new QLabel(this))
    , Label2(new QLabel(this))
    , LM(new QLabel(this))
{
    setObjectName("CalcST_");
    setWindowTitle(TxtCalculator());

    auto *display = new QFrame(this);
    display->setFrameShape(QFrame::StyledPanel);
    display->setFrameShadow(QFrame::Sunken);
    display->setAutoFillBackground(true);
    QPalette palette = display->palette();
    // The frame fills itself with the Window colour, so giving that role the Base colour makes the
    // display look like an input box.
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    display->setPalette(palette);
    for (QLabel *label : { Label1, Label2, LM }) {
        // The labels were created on the window before the frame existed and move into it here.
        label->setParent(display);
        label->setTextFormat(Qt::PlainText);
    }
    Label2->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label2->setWordWrap(true);
    // Room for three lines of the calculation from the start; longer text wraps.
    Label2->setMinimumHeight(3 * Label2->fontMetrics().lineSpacing());
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont big = Label1->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    Label1->setFont(big);
    Label1->setMinimumHeight(Label1->fontMetrics().lineSpacing());
    LM->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetControlCaption(LM, "M");
    // A fixed width keeps the space when Refresh blanks the mark, so the calculation beside it
    // does not shift.
    LM->setFixedWidth(LM->fontMetrics().horizontalAdvance("MM"));
    auto *shown = new QGridLayout(display);
    shown->setContentsMargins(6, 4, 6, 4);
    shown->addWidget(LM, 0, 0);
    shown->addWidget(Label2, 0, 1);
    shown->addWidget(Label1, 1, 0, 1, 2);
    shown->setColumnStretch(1, 1);

    auto *pad = new QGridLayout;
    pad->setSpacing(3);
    for (int row = 0; row < int(std::size(kKeypad)); ++row) {
        for (int column = 0; column < 5; ++column) {
            pad->addWidget(AddButton(kKeypad[row][column]), row, column);
        }
    }
    // Five keypad rows occupy grid rows 0 to 4, so OK lands in row 5 and spans all five columns.
    pad->addWidget(AddButton("OK"), int(std::size(kKeypad)), 0, 1, 5);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(display);
    layout->addLayout(pad);
    // The window follows the layout's size and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setFocusPolicy(Qt::StrongFocus);
    Refresh();
}

// Creates one button, files it under its caption for Button, and wires it by kind: OK takes the
// value, digits and operators go to the engine as characters, and the others call an engine method
// directly.
QPushButton *TCalcST_::AddButton(const QString &caption)
{
    auto *button = new QPushButton(this);
    SetControlCaption(button, caption);
    // The keys stay with the window, so that Enter is OK and no button takes them.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    if (caption == "OK")
        button->setFixedHeight(30);
    else
        button->setFixedSize(48, 30);
    FButtons.insert(caption, button);

    // Captions differ from the characters the engine is fed: pressing "1", ",", "5", "x" sends 1,
    // a point, 5 and an asterisk.
    static const QHash<QString, QChar> sends = {
        { ",", u'.' }, { "x", u'*' }, { "+", u'+' }, { "-", u'-' }, { "/", u'/' }, { "%", u'%' }, { "=", u'=' },
    };
    if (caption == "OK") {
        connect(button, &QPushButton::clicked, this, &TCalcST_::TakeValue);
    } else if (caption.size() == 1 && caption.at(0).isDigit()) {
        connect(button, &QPushButton::clicked, this, [this, caption] { Send(caption.at(0)); });
    } else if (sends.contains(caption)) {
        const QChar key = sends.value(caption);
        connect(button, &QPushButton::clicked, this, [this, key] { Send(key); });
    } else {
        static const QHash<QString, void (TRegistrsCalcST::*)()> edits = {
            { "<-", &TRegistrsCalcST::Backspace },    { "CE", &TRegistrsCalcST::DeleteLastEntry },
            { "C", &TRegistrsCalcST::Reset },         { "MC", &TRegistrsCalcST::MemoryClear },
            { "MR", &TRegistrsCalcST::MemoryRecall }, { "MS", &TRegistrsCalcST::MemoryStore },
            { "M+", &TRegistrsCalcST::MemoryAdd },
        };
        // "+/-" has no action.
        if (const auto edit = edits.value(caption)) {
            connect(button, &QPushButton::clicked, this, [this, edit] {
                (FEngine.*edit)();
                Refresh();
            });
        }
    }
    return button;
}

void TCalcST_::Start(TCurrency value)
{
    FEngine.Start(value);
    Refresh();
}

void TCalcST_::Send(QChar key)
{
    FEngine.Key(key);
    Refresh();
}

void TCalcST_::TakeValue()
{
    // This may leave FValue empty; the dialog is accepted all the same, and ShowCalculator tells
    // the two cases apart.
    FValue = FEngine.Value();
    Refresh();
    accept();
}

void TCalcST_::Refresh()
{
    Label1->setText(FEngine.ResultText());
    Label2->setText(FEngine.ExpressionText());
    LM->setText(FEngine.MemoryMarkVisible() ? QStringLiteral("M") : QString());
}

void TCalcST_::keyPressEvent(QKeyEvent *event)
{
    // These keys come before the text branch because they can carry control characters as text,
    // which would otherwise be fed to the engine. Enter handled here also never reaches QDialog's
    // default-button handling.
    switch (event->key()) {
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_Backspace:
        FEngine.Backspace();
        Refresh();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        TakeValue();
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Keys without text, such as the arrows, are left to the dialog.
    if (text.isEmpty()) {
        QDialog::keyPressEvent(event);
        return;
    }
    // One key event can deliver several characters; the engine gets them in order and the display
    // is refreshed once.
    for (QChar c : text)
        FEngine.Key(c);
    Refresh();
}

bool ShowCalculator(QWidget *owner, TCurrency &value, QRect cell, bool atCursor)
{
    TCalcST_ dialog(owner);
    dialog.Start(value);
    // The size has to be settled before placing, since the window must fit the work area at its
    // final size.
    dialog.adjustSize();
    PlaceWindowAt(&dialog, PickerAnchor(cell, atCursor, QCursor::pos()), true);
    if (dialog.exec() != QDialog::Accepted || !dialog.TakenValue())
        return false;
    value = *dialog.TakenValue();
    return true;
}
