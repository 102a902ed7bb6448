/*
 * Builds a maximised dialog of short working instructions. The constructor does nearly all the
 * work: it fills a scrolling body with two headed groups, the work steps and the table tips, and
 * adds a button row under it. The helpers make the uniform texts, the headings and the drawn
 * button pictures. Two push buttons are connected: one accepts the dialog, the other opens a
 * further help dialog over it.
 */
#include "foundation/CRINSTRDB.h"

#include "foundation/Bcompon.h"
#include "foundation/CrHelpH.h"
#include "foundation/LibTextiStrok.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Pixel size of the texts; headings are 3 larger, 22, and the gap between the two groups equals
// one text size.
constexpr int TextPixels = 19;

// The last four values must stay together and in this order, because ButtonPicture picks their
// sign by the distance from PictureCount: PictureInvert gives 5 - 2 = 3, the fourth sign.
// PictureCount is a picture of its own, not the number of values.
enum TPicture { PictureFind, PictureFilter, PictureCount, PictureMarkUp, PictureMarkDown, PictureInvert };

// Small pictures standing for the tool-bar buttons that the tips name.
QIcon ButtonPicture(TPicture picture)
{
    QPixmap pixmap(20, 20);
    // A new pixmap's contents are undefined until filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor navy(0, 0, 128);
    painter.setPen(QPen(navy, 2));
    switch (picture) {
    case PictureFind:
        painter.drawEllipse(QRectF(3, 3, 10, 10));
        painter.drawLine(QPointF(12, 12), QPointF(17, 17));
        break;
    case PictureFilter: {
        QPainterPath funnel;
        funnel.moveTo(2, 3);
        funnel.lineTo(18, 3);
        funnel.lineTo(12, 10);
        funnel.lineTo(12, 17);
        funnel.lineTo(8, 15);
        funnel.lineTo(8, 10);
        funnel.closeSubpath();
        painter.setBrush(QColor(200, 220, 255));
        painter.drawPath(funnel);
        break;
    }
    case PictureCount:
    case PictureMarkUp:
    case PictureMarkDown:
    case PictureInvert: {
        static const char *const marks[] = { "2", "+", "-", "±" };
        QFont font = painter.font();
        font.setPixelSize(16);
        font.setBold(true);
        painter.setFont(font);
        painter.drawRect(QRectF(1.5, 1.5, 17, 17));
        painter.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, QString::fromUtf8(marks[picture - PictureCount]));
        break;
    }
    }
    return QIcon(pixmap);
}

TMyStaticText *TextLine(QWidget *parent, const QString &text)
{
    auto *line = new TMyStaticText(parent);
    line->SetFormLook(TextPixels);
    line->SetLCaption({ text });
    return line;
}

TCaptionPanel *Heading(QWidget *parent, const QString &caption)
{
    auto *panel = new TCaptionPanel(parent);
    panel->SetBevelOuter(TCaptionPanel::BevelNone);
    panel->SetColor(Qt::white);
    panel->SetAlignment(Qt::AlignLeft);
    panel->SetCaption(caption);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(TextPixels + 3);
    font.setBold(true);
    panel->setFont(font);
    // Never squeezed below its caption's height.
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return panel;
}

} // namespace

TCRINSTRDB_::TCRINSTRDB_(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(TxtShortInstructions());
    setWindowState(Qt::WindowMaximized);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::white);
    setPalette(colors);
    setAutoFillBackground(true);

    // What does not fit the window scrolls, and "OK" stays below.
    auto *outer = new QVBoxLayout(this);
    // Set by TextScrollArea through its reference argument, so that call has to come before the
    // first use of layout. The stretch of 1 gives the scroll area the spare height.
    QVBoxLayout *layout = nullptr;
    outer->addWidget(TextScrollArea(this, layout), 1);
    layout->setContentsMargins(0, 0, 0, 0);
    PanelZG1 = Heading(this, TxtWorkProcedure() + u':');
    layout->addWidget(PanelZG1);
    const QString steps[] = { TxtPrintStep1(), TxtPrintStep2(), TxtPrintStep3(), TxtPrintStep4() };
    for (const QString &step : steps)
        StepLines.append(TextLine(this, step));
    BitBtnPodrobney = new QPushButton(TxtMoreDetails(), this);
    connect(BitBtnPodrobney, &QPushButton::clicked, this, &TCRINSTRDB_::ShowMoreDetails);
    auto *first = new QHBoxLayout;
    // The first step shares its row with the details button, so the loop below starts at 1.
    first->addWidget(StepLines[0]);
    first->addWidget(BitBtnPodrobney, 0, Qt::AlignTop);
    first->addStretch();
    layout->addLayout(first);
    for (int i = 1; i < StepLines.size(); ++i)
        layout->addWidget(StepLines[i]);

    layout->addSpacing(TextPixels);
    PanelZG2 = Heading(this, TxtAdditional() + u':');
    layout->addWidget(PanelZG2);
    struct TTip
    {
        QString Text;
        // Each picture comes with its tool tip; an empty list puts the tip into the layout without
        // a row of its own.
        QList<QPair<TPicture, QString>> Pictures;
    };
    const TTip tips[] = {
        { TxtTableTip1(), {} },
        { TxtTableTip2(), { { PictureFind, TxtSearchInTable() } } },
        { TxtTableTip3(), { { PictureFilter, TxtFilter() } } },
        { TxtTableTip4(), { { PictureCount, TxtPrintSeveralTagsForItem() } } },
        { TxtTableTip5(),
          { { PictureMarkUp, QStringLiteral("установить") },
            { PictureMarkDown, QStringLiteral("снять") },
            { PictureInvert, QStringLiteral("инвертировать") } } },
    };
    for (const TTip &tip : tips) {
        TMyStaticText *line = TextLine(this, tip.Text);
        TipLines.append(line);
        if (tip.Pictures.isEmpty()) {
            layout->addWidget(line);
            continue;
        }
        auto *row = new QHBoxLayout;
        row->setSpacing(2);
        // The line's size hint is as wide as its text, so the buttons follow right after it and
        // the closing stretch takes the rest of the row.
        row->addWidget(line);
        for (const auto &[picture, hint] : tip.Pictures) {
            auto *button = new QToolButton(this);
            button->setIcon(ButtonPicture(picture));
            button->setToolTip(hint);
            // These buttons only illustrate the tool bar: no slot is connected here, and without
            // focus the Tab key passes them by.
            button->setFocusPolicy(Qt::NoFocus);
            PictureButtons.append(button);
            row->addWidget(button, 0, Qt::AlignTop);
        }
        row->addStretch();
        layout->addLayout(row);
    }

    layout->addStretch();
    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    // Enter presses this button unless another push button has the focus.
    BtnOk->setDefault(true);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    outer->addLayout(buttons);
}

void TCRINSTRDB_::ShowMoreDetails()
{
    // Modal and on the stack: exec returns when the details are closed, and the dialog is
    // destroyed as the function ends.
    TCrHelpH_ details(this);
    details.exec();
}
