// Small parts shared by the forms: the captioned panel the forms lay out their parts
// in, TMyStaticText, a panel that paints word-wrapped lines, and the centring of a
// window on the screen.
#pragma once

#include <QFrame>
#include <QList>
#include <QStringList>

#include <functional>

// Puts the window in the middle of the screen the user works on: that of the active
// window, else the primary one.
void CentreOnScreen(QWidget *window);

// A panel with an optional caption painted in its middle, as the class library's panel
// has it: the Qt stand-in that the caption setter treats as a panel.
class TCaptionPanel : public QFrame
{
    Q_OBJECT

public:
    enum TBevel { BevelNone, BevelLowered, BevelRaised };

    explicit TCaptionPanel(QWidget *parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &caption);
    // Horizontal alignment of the caption (and of the lines of TMyStaticText).
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment alignment);
    void SetBevelOuter(TBevel bevel);
    // Fills the panel with the colour (the panel is transparent until then).
    void SetColor(const QColor &color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString FCaption;
    Qt::Alignment FAlignment = Qt::AlignHCenter;
};

// A frameless area that scrolls a column of wrapped texts up and down, so that every
// line gets the height it needs at any width and font. Its body, white as the forms
// that hold it, takes the texts in the returned layout.
class QScrollArea;
class QVBoxLayout;
QScrollArea *TextScrollArea(QWidget *parent, QVBoxLayout *&body);

// Blue text of 10 points on white: the look of the import dialogs' mapping rows.
void SetMappingRowLook(QWidget *control);

// Measures the width of a text in pixels, as the canvas does.
using TTextWidth = std::function<int(const QString &)>;

// Takes from the front of rest the piece to draw on one line of the given width and
// removes it from rest: the whole rest when it is narrower, else the longest front part
// ending in a space that is narrower, else the first word with its space; a text
// without spaces stays one piece. False when rest is empty.
bool WrapLine(QString &rest, QString &out, const TTextWidth &textWidth, int width);

struct TPaintedLine
{
    int X = 0;
    int Y = 0;
    QString Text;
};

// Where TMyStaticText draws its lines on a panel of the given width: left (x = 2), right
// (x = width - text width - 2) or centred (only with an empty panel caption); a line as
// wide as the panel or wider is cut with WrapLine; each drawn line moves down by one line
// height.
QList<TPaintedLine> LayoutStaticText(const QStringList &lines, Qt::Alignment alignment, bool captionEmpty, int width,
                                     int lineHeight, const TTextWidth &textWidth);

// A panel painting word-wrapped lines (LCaption) in its font, left, right or centred.
class TMyStaticText : public TCaptionPanel
{
    Q_OBJECT

public:
    explicit TMyStaticText(QWidget *parent = nullptr);

    const QStringList &LCaption() const { return FLCaption; }
    // The list itself, for a caller to fill; the panel repaints.
    QStringList &LCaption();
    void SetLCaption(const QStringList &lines);

    // The look the forms give it: no bevel, white, navy "Tahoma" of that pixel height,
    // left-aligned.
    void SetFormLook(int fontPixels);

    // The absolute font height in pixels: the distance between two drawn lines.
    int LineHeight() const;
    QList<TPaintedLine> PaintedLines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QStringList FLCaption;
};
