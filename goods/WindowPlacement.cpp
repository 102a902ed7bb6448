/*
 * Works out window positions on plain rectangles and applies them to real windows. PlaceWindowAt
 * gets the area under the anchor from ScreenAreaAt and hands it to FitInsideArea; ClampToScreens
 * ends in the same rule once it has chosen a screen.
 */
#include "goods/WindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

QPoint FitInsideArea(QPoint topLeft, QSize size, QRect area)
{
    int x = topLeft.x();
    int y = topLeft.y();
    if (x + size.width() > area.x() + area.width())
        x = area.x() + area.width() - size.width();
    if (y + size.height() > area.y() + area.height())
        y = area.y() + area.height() - size.height();
    // The left and top limits come last so that they win: a width of 500 at x 50 in an area from 0
    // to 400 gives -100 first, then 0.
    return { std::max(x, area.x()), std::max(y, area.y()) };
}

QPoint PickerAnchor(QRect cell, bool atCursor, QPoint cursor)
{
    return atCursor ? cursor : cell.topLeft() + QPoint(10, 10);
}

QRect ClampToScreens(QRect placement, const QList<QRect> &screens)
{
    if (screens.isEmpty())
        return placement;
    QRect screen = screens.first();
    qint64 best = 0;
    for (const QRect &candidate : screens) {
        const QRect common = candidate.intersected(placement);
        const qint64 overlap = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        // On equal overlaps the earlier screen stays.
        if (overlap > best) {
            best = overlap;
            screen = candidate;
        }
    }
    // The size is cut down first, because the position must be worked out for the final size.
    const QSize size(std::min(placement.width(), screen.width()), std::min(placement.height(), screen.height()));
    return { FitInsideArea(placement.topLeft(), size, screen), size };
}

QRect ScreenAreaAt(QPoint point, bool workArea)
{
    QScreen *screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return workArea ? screen->availableGeometry() : screen->geometry();
}

QList<QRect> ScreenWorkAreas()
{
    QList<QRect> areas;
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        areas.append(primary->availableGeometry());
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            areas.append(screen->availableGeometry());
    }
    return areas;
}

void PlaceWindowAt(QWidget *window, QPoint anchor, bool workArea)
{
    if (!window)
        return;
    const QRect area = ScreenAreaAt(anchor, workArea);
    // Without a screen there is nothing to fit into, so the anchor is used as it is.
    if (area.isEmpty()) {
        window->move(anchor);
        return;
    }
    window->move(FitInsideArea(anchor, window->frameGeometry().size(), area));
    // The window manager's frame is known only once the window is shown: fit again then.
    QTimer::singleShot(0, window, [window, area] {
        const QRect frame = window->frameGeometry();
        const QPoint fitted = FitInsideArea(frame.topLeft(), frame.size(), area);
        if (fitted != frame.topLeft())
            window->move(fitted);
    });
}
