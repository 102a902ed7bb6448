/*
 * Paints captioned panels and panels of word-wrapped text, and offers a few widget helpers. A
 * setter stores the new value and asks Qt for a repaint, and for a new layout where the text
 * changes; Qt then calls back into the size hints and paintEvent. TMyStaticText measures and
 * paints through the same LayoutStaticText, so the height it reports follows the lines it draws.
 * Text widths come in as a function, which keeps the wrapping code free of any widget.
 */
#include "foundation/Bcompon.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>

TCaptionPanel::TCaptionPanel(QWidget *parent)
    : QFrame(parent)
{
    SetBevelOuter(BevelRaised);
}

void TCaptionPanel::SetCaption(const QString &caption)
{
    if (caption == FCaption)
        return;
    FCaption = caption;
    updateGeometry();
    update();
}

void TCaptionPanel::SetAlignment(Qt::Alignment alignment)
{
    // Vertical flags are dropped because paintEvent adds its own vertical centring.
    FAlignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void TCaptionPanel::SetBevelOuter(TBevel bevel)
{
    switch (bevel) {
    case BevelNone:
        setFrameStyle(QFrame::NoFrame);
        break;
    case BevelLowered:
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    case BevelRaised:
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        break;
    }
    // Gives a Panel frame one pixel; under NoFrame frameWidth() is 0 and the size hints add
    // nothing for it.
    setLineWidth(1);
}

void TCaptionPanel::SetColor(const QColor &color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Window, color);
    setPalette(colors);
    setAutoFillBackground(true);
}

QSize TCaptionPanel::sizeHint() const
{
    // A caption 50 pixels wide in a 15 pixel high font with a one pixel frame asks for 50 + 16 + 2
    // = 68 by 15 + 8 + 2 = 25.
    const QFontMetrics metrics(font());
    const int frame = 2 * frameWidth();
    return QSize(metrics.horizontalAdvance(FCaption) + 16 + frame, metrics.height() + 8 + frame);
}

QSize TCaptionPanel::minimumSizeHint() const
{
    // Only the frame is claimed, so a layout may squeeze the panel until its caption is clipped.
    return QSize(2 * frameWidth(), 2 * frameWidth());
}

void TCaptionPanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (FCaption.isEmpty())
        return;
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect().adjusted(2, 0, -2, 0), FAlignment | Qt::AlignVCenter | Qt::TextSingleLine,
                     FCaption);
}

QScrollArea *TextScrollArea(QWidget *parent, QVBoxLayout *&body)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, which makes the texts wrap instead of running out
    // sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    QPalette colors = content->palette();
    colors.setColor(QPalette::Window, Qt::white);
    content->setPalette(colors);
    content->setAutoFillBackground(true);
    // The layout has to be on the content before setWidget, as QScrollArea requires; setWidget
    // also makes the scroll area the content's owner.
    body = new QVBoxLayout(content);
    scroll->setWidget(content);
    return scroll;
}

bool WrapLine(QString &rest, QString &out, const TTextWidth &textWidth, int width)
{
    if (rest.isEmpty())
        return false;
    if (textWidth(rest) < width) {
        out = rest;
        rest.clear();
        return true;
    }
    QString piece = rest;
    // Walks the spaces from the back and shortens piece while it is too wide. With 10 pixel
    // letters and width 65, "aa bb cc" (80) becomes "aa bb " (60) and "cc" stays in rest. The test
    // for space > 0 matters: lastIndexOf from -1 would start again at the end and the loop would
    // not finish.
    for (qsizetype space = rest.lastIndexOf(u' '); space >= 0;
         space = space > 0 ? rest.lastIndexOf(u' ', space - 1) : -1) {
        if (textWidth(piece) >= width)
            piece = rest.left(space + 1);
    }
    rest.remove(0, piece.size());
    out = piece;
    return true;
}

QList<TPaintedLine> LayoutStaticText(const QStringList &lines, Qt::Alignment alignment, bool captionEmpty, int width,
                                     int lineHeight, const TTextWidth &textWidth)
{
    QList<TPaintedLine> painted;
    const bool right = alignment & Qt::AlignRight;
    const bool centred = !right && (alignment & Qt::AlignHCenter);
    if (centred && !captionEmpty)
        return painted;
    int y = 0;
    auto place = [&](const QString &piece) {
        int x = 2;
        if (right)
            x = width - textWidth(piece) - 2;
        else if (centred)
            x = (width - textWidth(piece)) / 2;
        painted.append({ x, y, piece });
        y += lineHeight;
    };
    for (const QString &line : lines) {
        // On a panel with some width an empty line is placed here and keeps its line height;
        // WrapLine would yield nothing for it.
        if (textWidth(line) < width) {
            place(line);
            continue;
        }
        QString rest = line;
        QString piece;
        while (WrapLine(rest, piece, textWidth, width))
            place(piece);
    }
    return painted;
}

TMyStaticText::TMyStaticText(QWidget *parent)
    : TCaptionPanel(parent)
{
    SetColor(Qt::white);
    SetBevelOuter(BevelLowered);
    SetAlignment(Qt::AlignLeft);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Layouts ask for heightForWidth only when the size policy says so.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QStringList &TMyStaticText::LCaption()
{
    // Both calls only schedule work, so lines the caller adds right after this returns are still
    // measured and painted. A reference kept for later changes brings no repaint of its own.
    updateGeometry();
    update();
    return FLCaption;
}

void TMyStaticText::SetLCaption(const QStringList &lines)
{
    FLCaption = lines;
    updateGeometry();
    update();
}

void TMyStaticText::SetFormLook(int fontPixels)
{
    SetBevelOuter(BevelNone);
    SetColor(Qt::white);
    SetAlignment(Qt::AlignLeft);
    QFont look(QStringLiteral("Tahoma"));
    look.setPixelSize(fontPixels);
    setFont(look);
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, QColor(0, 0, 128));
    setPalette(colors);
}

int TMyStaticText::LineHeight() const
{
    const QFont &current = font();
    // pixelSize() is -1 for a font set in points; then 10 points at 96 dpi give 10 * 96 / 72,
    // rounded to 13 pixels.
    if (current.pixelSize() > 0)
        return current.pixelSize();
    const qreal dpi = screen() ? screen()->logicalDotsPerInchY() : 96.0;
    return std::max(1, int(std::lround(current.pointSizeF() * dpi / 72.0)));
}

QList<TPaintedLine> TMyStaticText::PaintedLines() const
{
    const QFontMetrics metrics(font());
    return LayoutStaticText(FLCaption, Alignment(), Caption().isEmpty(), width(), LineHeight(),
                            [&metrics](const QString &text) { return metrics.horizontalAdvance(text); });
}

int TMyStaticText::heightForWidth(int width) const
{
    const QFontMetrics metrics(font());
    const QList<TPaintedLine> lines =
        LayoutStaticText(FLCaption, Alignment(), Caption().isEmpty(), width, LineHeight(),
                         [&metrics](const QString &text) { return metrics.horizontalAdvance(text); });
    if (lines.isEmpty())
        return 2 * frameWidth();
    // The last line's descent reaches below its line height.
    return lines.last().Y + std::max(LineHeight(), metrics.height()) + 2 * frameWidth();
}

// As wide as the widest line, so that a short line can sit beside other controls.
QSize TMyStaticText::sizeHint() const
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString &line : FLCaption)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // Must exceed the widest line, since LayoutStaticText wraps a line as wide as the panel.
    const int natural = widest + 6 + 2 * frameWidth();
    return QSize(natural, heightForWidth(natural));
}

void TMyStaticText::paintEvent(QPaintEvent *event)
{
    TCaptionPanel::paintEvent(event);
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // drawText takes the baseline, while Y is the top of the line.
    const int ascent = QFontMetrics(font()).ascent();
    for (const TPaintedLine &line : PaintedLines())
        painter.drawText(line.X, line.Y + ascent, line.Text);
}

void TMyStaticText::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    TCaptionPanel::changeEvent(event);
}

void SetMappingRowLook(QWidget *control)
{
    QFont font = control->font();
    font.setPointSize(10);
    control->setFont(font);
    QPalette palette = control->palette();
    // Different widgets read different roles: labels use Window, edit fields Base and buttons
    // Button.
    for (QPalette::ColorRole role : { QPalette::Window, QPalette::Base, QPalette::Button })
        palette.setColor(role, Qt::white);
    for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        palette.setColor(role, Qt::blue);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

void CentreOnScreen(QWidget *window)
{
    QScreen *screen = QApplication::activeWindow() ? QApplication::activeWindow()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!window || !screen)
        return;
    // Once the window is shown, frameGeometry counts its title bar and borders; availableGeometry
    // leaves out task bars and docks.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}
