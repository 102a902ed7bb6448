/*
 * Shows a frameless window whose background and titles are painted by hand, with labels, a version
 * text and an OK button laid over them. The constructor's fixed size and top margin have to agree
 * with the coordinates in paintEvent, so change them together. The home page label is an ordinary
 * label made to act as a link: the dialog watches its events and opens the page on a left-button
 * release.
 */
#include "foundation/Crabout_kivo.h"

#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/LibVersia.h"
#include "foundation/OvAbout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void PaintText(QLabel *label, const QColor &color)
{
    // Only the text colour changes: the label's palette is copied, altered and set back, so its
    // other colours stay.
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, color);
    label->setPalette(colors);
}

} // namespace

TAbout_kivo::TAbout_kivo(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(TxtAbout());
    setFixedSize(480, 320);

    LabelNameProg = new QLabel(this);
    SetControlCaption(LabelNameProg, TxtProgramPurpose());
    LabelNameProg->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelNameProg->setWordWrap(true);
    PaintText(LabelNameProg, Qt::white);
    QFont nameFont = LabelNameProg->font();
    nameFont.setPixelSize(15);
    nameFont.setBold(true);
    LabelNameProg->setFont(nameFont);

    LabelVer = new QLabel(this);
    SetControlCaption(LabelVer, ProgramVersion());
    PaintText(LabelVer, Qt::white);

    LabelHome = new QLabel(this);
    SetControlCaption(LabelHome, TxtProgramHomePage());
    LabelHome->setAlignment(Qt::AlignCenter);
    LabelHome->setCursor(Qt::PointingHandCursor);
    PaintText(LabelHome, QColor(255, 255, 160));
    QFont homeFont = LabelHome->font();
    homeFont.setUnderline(true);
    LabelHome->setFont(homeFont);
    // QLabel has no clicked signal, so the dialog filters the label's events to notice the mouse.
    LabelHome->installEventFilter(this);

    MemoVer = new QPlainTextEdit(this);
    MemoVer->setReadOnly(true);
    MemoVer->setFrameStyle(QFrame::NoFrame);
    MemoVer->setPlainText(ProgramVersionText(true));
    QPalette memoColors = MemoVer->palette();
    // Base is the background role of text views, so this greys the version field alone.
    memoColors.setColor(QPalette::Base, QColor(224, 224, 224));
    MemoVer->setPalette(memoColors);
    MemoVer->setFixedHeight(96);

    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setDefault(true);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    // The painted titles fill a box from y 12 to 68, so a top margin of 76 leaves 8 pixels between
    // them and the first label.
    layout->setContentsMargins(20, 76, 20, 14);
    layout->addWidget(LabelNameProg);
    auto *versionRow = new QHBoxLayout;
    versionRow->addStretch();
    versionRow->addWidget(LabelVer);
    layout->addLayout(versionRow);
    layout->addWidget(LabelHome);
    layout->addStretch();
    layout->addWidget(MemoVer);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    layout->addLayout(buttons);
}

void TAbout_kivo::paintEvent(QPaintEvent *)
{
    // The background picture: a deep blue field with the program's name in it.
    QPainter painter(this);
    // The gradient runs straight down from the top edge to the full height, so the field gets
    // lighter towards the bottom.
    QLinearGradient field(0, 0, 0, height());
    field.setColorAt(0, QColor(0, 0, 96));
    field.setColorAt(1, QColor(64, 112, 200));
    painter.fillRect(rect(), field);
    QFont title = font();
    title.setPixelSize(40);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(QColor(255, 255, 255, 210));
    painter.drawText(QRect(20, 12, width() - 40, 56), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ornavik"));
    painter.setPen(QColor(255, 200, 64));
    // Both titles use the same box, 440 pixels wide in the 480-pixel window, and are kept apart
    // only by their alignment. A longer title or a larger font could make them overlap.
    painter.drawText(QRect(20, 12, width() - 40, 56), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Kivo"));
    painter.setPen(QColor(255, 255, 255, 90));
    // An outline is drawn one pixel beyond the rectangle's width and height. Shrinking 480 by 320
    // to 479 by 319 keeps the right and bottom edges inside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool TAbout_kivo::eventFilter(QObject *watched, QEvent *event)
{
    // The release is acted on but not consumed, so the label still receives it. The button is read
    // only after the type check, because the cast is valid for mouse events alone.
    if (watched == LabelHome && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        OpenHomePage();
    return QDialog::eventFilter(watched, event);
}
