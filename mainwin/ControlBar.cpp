/*
 * Lays out draggable bands in rows. FAsked holds the position wanted for a band, and Arrange turns
 * these wishes into geometry and into FContentHeight, which feeds the size hints and, with auto
 * size on, the fixed height. A drag runs through eventFilter: a press on the grip starts it, moves
 * shift the band freely, and the release records the positions and arranges again. The same filter
 * holds back tool tips and reacts to bands that change size.
 */
#include "mainwin/ControlBar.h"

#include <QBoxLayout>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>

#include <algorithm>

TControlBand::TControlBand(QWidget *parent)
    : QFrame(parent)
    , FLayout(new QHBoxLayout(this))
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    // The left margin of 9 + 2 = 11 pixels keeps the controls clear of the grip.
    FLayout->setContentsMargins(GripWidth + 2, 1, 2, 1);
    FLayout->setSpacing(1);
    FLayout->setSizeConstraint(QLayout::SetFixedSize);
    // Without tracking, no moves would arrive while the buttons are up, and the cursor could not
    // change over the grip.
    setMouseTracking(true);
}

void TControlBand::AddControl(QWidget *control)
{
    FLayout->addWidget(control, 0, Qt::AlignVCenter);
}

void TControlBand::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // Two dotted lines: the handle by which the band is dragged.
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    for (int y = 4; y < height() - 4; y += 3) {
        for (int x : { 3, 6 }) {
            painter.setPen(light);
            painter.drawPoint(x, y);
            painter.setPen(dark);
            painter.drawPoint(x + 1, y + 1);
        }
    }
}

TControlBar::TControlBar(QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    installEventFilter(this);
}

void TControlBar::AddBand(QWidget *band)
{
    if (!band || FBands.contains(band))
        return;
    band->setParent(this);
    FBands.append(band);
    WatchControls(band);
    band->show();
    if (FAutoSize)
        Arrange();
}

QList<QWidget *> TControlBar::Bands() const
{
    QList<QWidget *> bands;
    for (const QPointer<QWidget> &band : FBands) {
        if (band)
            bands.append(band);
    }
    return bands;
}

void TControlBar::MoveBand(QWidget *band, const QPoint &position)
{
    if (!band || !FBands.contains(band))
        return;
    FAsked[band] = QPoint(std::max(position.x(), 0), std::max(position.y(), 0));
    Arrange();
}

void TControlBar::SetAutoSize(bool autoSize)
{
    FAutoSize = autoSize;
    if (FAutoSize)
        Arrange();
}

void TControlBar::SetBarHeight(int height)
{
    setFixedHeight(std::max(height, 0));
}

QSize TControlBar::sizeHint() const
{
    return QSize(200, FContentHeight);
}

QSize TControlBar::minimumSizeHint() const
{
    return QSize(0, FContentHeight);
}

void TControlBar::Arrange()
{
    struct TItem
    {
        QWidget *Band;
        QPoint Asked;
        QSize Size;
        int Order;
    };
    QList<TItem> items;
    int order = 0;
    for (QWidget *band : Bands()) {
        // isHidden is true only for a band hidden itself, so bands are also arranged while the
        // window is not yet on screen.
        if (band->isHidden())
            continue;
        QSize size = band->sizeHint();
        if (!size.isValid())
            size = band->size();
        size = size.expandedTo(band->minimumSize()).boundedTo(band->maximumSize());
        items.append({ band, FAsked.value(band, QPoint(0, 0)), size, order++ });
    }
    // Bands that were never moved all ask for (0, 0); the stable sort keeps them in the order they
    // were added.
    std::stable_sort(items.begin(), items.end(), [](const TItem &a, const TItem &b) {
        return a.Asked.y() != b.Asked.y() ? a.Asked.y() < b.Asked.y() : a.Asked.x() < b.Asked.x();
    });

    // A band joins the row it asks to stand in: the one whose upper half its top falls below.
    QList<QList<TItem>> rows;
    int rowAskedTop = 0;
    int rowHeight = 0;
    for (const TItem &item : items) {
        // After a first band 24 high that asks for y 0, one asking for y 11 joins its row, and one
        // asking for y 12 opens a new row.
        if (rows.isEmpty() || item.Asked.y() >= rowAskedTop + rowHeight / 2) {
            rows.append(QList<TItem>());
            rowAskedTop = item.Asked.y();
            rowHeight = 0;
        }
        rows.last().append(item);
        rowHeight = std::max(rowHeight, item.Size.height());
    }

    // A bar without a width yet counts as unlimited, so nothing wraps.
    const int barWidth = width() > 0 ? width() : QWIDGETSIZE_MAX;
    // setGeometry below sends resize events to the bands; the counter keeps eventFilter from
    // scheduling another arrangement for them.
    ++FArranging;
    int top = 0;
    for (QList<TItem> &row : rows) {
        // The first sort put y before x, so a row can hold (50, 0) ahead of (10, 3); placing from
        // left to right needs x order.
        std::stable_sort(row.begin(), row.end(),
                         [](const TItem &a, const TItem &b) { return a.Asked.x() < b.Asked.x(); });
        int x = 0;
        int lineHeight = 0;
        for (const TItem &item : row) {
            int left = std::max(item.Asked.x(), x);
            // A band that would stick out of the bar starts a line of its own.
            if (left + item.Size.width() > barWidth && x > 0) {
                top += lineHeight + Spacing;
                x = 0;
                lineHeight = 0;
                // In a bar 300 wide, a band of 200 at 0 leaves x at 202. A band of 150 asking for
                // 202 would end at 352, so it goes to a new line at min(202, 150) = 150.
                left = std::min(item.Asked.x(), std::max(barWidth - item.Size.width(), 0));
            }
            item.Band->setGeometry(left, top, item.Size.width(), item.Size.height());
            x = left + item.Size.width() + Spacing;
            lineHeight = std::max(lineHeight, item.Size.height());
        }
        top += lineHeight + Spacing;
    }
    --FArranging;
    // The spacing after the last row is taken off: two rows of 24 bring top to 52 and the height
    // to 50.
    FContentHeight = rows.isEmpty() ? 0 : top - Spacing;
    if (FAutoSize)
        setFixedHeight(FContentHeight);
    updateGeometry();
    update();
}

void TControlBar::KeepPositions()
{
    for (QWidget *band : Bands())
        FAsked[band] = band->pos();
}

// Controls should be in the band before AddBand, because filters go only on the children that
// exist now.
void TControlBar::WatchControls(QWidget *widget)
{
    widget->installEventFilter(this);
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->installEventFilter(this);
}

// The widget must be the band itself, so a press that reaches one of its controls starts no drag.
QWidget *TControlBar::BandAtGrip(QWidget *widget, const QPoint &globalPosition) const
{
    if (!widget || !FBands.contains(widget))
        return nullptr;
    const QPoint inBand = widget->mapFromGlobal(globalPosition);
    return inBand.x() < TControlBand::GripWidth ? widget : nullptr;
}

bool TControlBar::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::ToolTip:
        return !FShowHint;
    case QEvent::Resize:
        // A band that grew or shrank (a button showing its caption) makes room anew.
        if (widget && FBands.contains(widget) && !FArranging && !FArrangePending && FAutoSize) {
            // Waiting for the event loop lets several resizes share one arrangement; auto size is
            // tested again because it may have been switched off meanwhile.
            FArrangePending = true;
            QTimer::singleShot(0, this, [this] {
                FArrangePending = false;
                if (FAutoSize)
                    Arrange();
            });
        }
        break;
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        QWidget *band =
            mouse->button() == Qt::LeftButton ? BandAtGrip(widget, mouse->globalPosition().toPoint()) : nullptr;
        if (!band)
            break;
        FDragged = band;
        // Keeps the grabbed point under the pointer: grabbed at (4, 6) with the pointer at (100,
        // 30) in the bar, the band stands at (96, 24).
        FDragOffset = band->mapFromGlobal(mouse->globalPosition().toPoint());
        band->raise();
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (FDragged && widget == FDragged) {
            const QPoint at = mapFromGlobal(mouse->globalPosition().toPoint()) - FDragOffset;
            FDragged->move(std::max(at.x(), 0), std::max(at.y(), 0));
            return true;
        }
        if (widget && FBands.contains(widget) && mouse->buttons() == Qt::NoButton)
            widget->setCursor(BandAtGrip(widget, mouse->globalPosition().toPoint()) ? Qt::SizeAllCursor
                                                                                    : Qt::ArrowCursor);
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (!FDragged || widget != FDragged)
            break;
        QWidget *band = FDragged;
        FDragged = nullptr;
        const QPoint dropped = band->pos();
        // Replaces older wishes with the places now on screen, so that the arrangement in MoveBand
        // starts from what is visible.
        KeepPositions();
        MoveBand(band, dropped);
        return true;
    }
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

void TControlBar::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Wishes in FAsked are not changed here, so bands that wrapped in a narrow bar can return when
    // it widens.
    if (FAutoSize)
        Arrange();
}
