/*
 * Draws a scaled page with the outlines of the labels that fit on it, and rulers along the top and
 * left edges. A refresh hands the measures in points to the placement, sizes the window and
 * repaints; painting and rulers then read the placement's values as pixels. Another window may
 * change those values through the placement and ask for a repaint alone. The single preview is
 * held by a file-level holder that creates it on request.
 */
#include "plugins/office/CrVidMSWord.h"

#include "foundation/LibTextiStrok.h"

#include <QApplication>
#include <QFrame>
#include <QPainter>
#include <QPointer>

#include <memory>

namespace {

// Where the page starts in the window, in pixels (one unit each).
constexpr int kPageOrigin = 20;
// The rulers' thickness and the room kept beside and below the page.
constexpr int kRuler = 10;
constexpr int kExtraWidth = 40;
constexpr int kExtraHeight = 60;

// The panel shows its colour only because background filling is switched on; the palette entry
// alone would not paint it.
QFrame *Ruler(QWidget *parent, const char *name, const QColor &color)
{
    auto *ruler = new QFrame(parent);
    ruler->setObjectName(name);
    ruler->setFrameShape(QFrame::Panel);
    ruler->setFrameShadow(QFrame::Raised);
    ruler->setAutoFillBackground(true);
    QPalette colors = ruler->palette();
    colors.setColor(QPalette::Window, color);
    ruler->setPalette(colors);
    return ruler;
}

// The edges of the labels across (or down) the page: each label's first and last line.
struct TEdges
{
    QList<int> First;
    QList<int> Last;
};

// With count 2, margin 10, gap 5 and size 100 the labels run from 35 to 135 and from 140 to 240.
// Each edge is computed from the start and cut to a whole pixel once, so rounding does not add up
// across the page.
TEdges Edges(int count, double margin, double gap, double size)
{
    TEdges edges;
    for (int g = 0; g < count; ++g) {
        edges.First.append(static_cast<int>(kPageOrigin + g * (gap + size) + margin + gap));
        edges.Last.append(static_cast<int>(kPageOrigin + (g + 1) * (gap + size) + margin));
    }
    return edges;
}

// The module's preview; it goes with the module. Past the application's end there is
// nothing left to delete it with.
struct TPreviewHolder
{
    // The pointer turns null when the widget is destroyed elsewhere, so the holder cannot delete
    // it twice and a later request can make a new one.
    QPointer<TCrVidMSWord_> Preview;
    ~TPreviewHolder()
    {
        if (QApplication::instance())
            delete Preview.data();
    }
};

TPreviewHolder gPreview;

} // namespace

TCrVidMSWord_::TCrVidMSWord_(QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint |
                  Qt::WindowDoesNotAcceptFocus)
    , PLM(Ruler(this, "PLM", Qt::darkGray))
    , PW(Ruler(this, "PW", Qt::white))
    , PRM(Ruler(this, "PRM", Qt::darkGray))
    , PTM(Ruler(this, "PTM", Qt::darkGray))
    , PH(Ruler(this, "PH", Qt::white))
    , PBM(Ruler(this, "PBM", Qt::darkGray))
{
    setObjectName("CrVidMSWord_");
    setWindowTitle(TxtTagPlacementOnPage());
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::gray);
    setPalette(colors);
    setFixedSize(300, 200);
    PlaceRulers();
}

void TCrVidMSWord_::Refresh(double pageWidth, double pageHeight, double usableWidth, double usableHeight,
                            double leftMargin, double rightMargin, double topMargin, double bottomMargin,
                            double labelLeft, double labelTop, double labelWidth, double labelHeight)
{
    // The placement must be filled before Repaint(), which lays out the rulers from its values.
    FPlacement.SetFromPoints(pageWidth, pageHeight, usableWidth, usableHeight, leftMargin, rightMargin, topMargin,
                             bottomMargin, labelLeft, labelTop, labelWidth, labelHeight);
    // The extra room includes the 20 pixels before the page, leaving 20 to its right and 40 below.
    // A page 600 points wide gives a window of 340.
    setFixedSize(static_cast<int>(pageWidth / 2 + kExtraWidth), static_cast<int>(pageHeight / 2 + kExtraHeight));
    Repaint();
}

void TCrVidMSWord_::Repaint()
{
    PlaceRulers();
    update();
}

void TCrVidMSWord_::PlaceRulers()
{
    const TPlacementValues &v = FPlacement.Values;
    // A negative length becomes 0, so a ruler never gets a negative size and the next one never
    // starts further back.
    const auto length = [](double value) { return std::max(static_cast<int>(value), 0); };
    int x = kPageOrigin;
    for (const auto &[ruler, width] :
         { std::pair { PLM, length(v.LeftMargin + 1) }, { PW, length(v.UsableWidth) }, { PRM, length(v.RightMargin) } }) {
        // Each ruler starts where the previous one ended. Margins of 28.5 and 28 with a usable
        // width of 240 give widths 29, 240 and 28 at x 20, 49 and 289; the first margin is one
        // unit longer.
        ruler->setGeometry(x, 0, width, kRuler);
        x += width;
    }
    int y = kPageOrigin;
    for (const auto &[ruler, height] : { std::pair { PTM, length(v.TopMargin + 1) }, { PH, length(v.UsableHeight) },
                                         { PBM, length(v.BottomMargin) } }) {
        ruler->setGeometry(0, y, kRuler, height);
        y += height;
    }
}

void TCrVidMSWord_::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // Until the placement is ready, only the grey background and the rulers are seen.
    if (!FPlacement.Ready)
        return;
    const TPlacementValues &v = FPlacement.Values;
    QPainter painter(this);
    const int left = kPageOrigin;
    const int top = kPageOrigin;
    const int right = static_cast<int>(v.PageWidth + kPageOrigin);
    const int bottom = static_cast<int>(v.PageHeight + kPageOrigin);
    // A rectangle built from two points includes both corners, so the page covers the right and
    // bottom lines too.
    painter.fillRect(QRect(QPoint(left, top), QPoint(right, bottom)), Qt::white);

    const TEdges columns = Edges(FPlacement.FittingColumns(), v.LeftMargin, v.LabelLeft, v.LabelWidth);
    const TEdges rows = Edges(FPlacement.FittingRows(), v.TopMargin, v.LabelTop, v.LabelHeight);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    // The lines first run across the whole page, and the white strips below then cut them down to
    // label outlines. The order matters: strips painted first would leave the lines running
    // through the gaps.
    for (qsizetype g = 0; g < columns.First.size(); ++g) {
        painter.drawLine(columns.First[g], top, columns.First[g], bottom);
        painter.drawLine(columns.Last[g], top, columns.Last[g], bottom);
    }
    for (qsizetype r = 0; r < rows.First.size(); ++r) {
        painter.drawLine(left, rows.First[r], right, rows.First[r]);
        painter.drawLine(left, rows.Last[r], right, rows.Last[r]);
    }
    // White over the gaps before, between and after the labels: only their outlines stay.
    const auto strip = [&](int from, int to, bool across) {
        // Labels that touch share one line: with both edges at 130 the strip would run from 131 to
        // 129, so nothing is painted and the line stays.
        if (to < from)
            return;
        if (across)
            painter.fillRect(QRect(QPoint(from, top), QPoint(to, bottom)), Qt::white);
        else
            painter.fillRect(QRect(QPoint(left, from), QPoint(right, to)), Qt::white);
    };
    const auto strips = [&](const TEdges &edges, int start, int end, bool across) {
        // Without labels in this direction there is no first or last edge to read.
        if (edges.First.isEmpty())
            return;
        // For labels at 35 to 135 and 140 to 240 the strips are 20 to 34, 136 to 139, and 241 to
        // the page's end; the edge pixels themselves are left out.
        strip(start, edges.First.first() - 1, across);
        for (qsizetype g = 1; g < edges.First.size(); ++g)
            strip(edges.Last[g - 1] + 1, edges.First[g] - 1, across);
        strip(edges.Last.last() + 1, end, across);
    };
    strips(columns, left, right, true);
    strips(rows, top, bottom, false);
}

TCrVidMSWord_ *PlacementPreview(bool create)
{
    if (!gPreview.Preview && create)
        gPreview.Preview = new TCrVidMSWord_;
    // Null when no preview exists and create is false, so a caller that passes false must test the
    // result.
    return gPreview.Preview;
}
