// Where the small pickers and kept forms go on the screens: the rules are worked out on
// plain rectangles, so that they hold on any set of screens a test describes.
#pragma once

#include "foundation/Bcompon.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The top-left corner that keeps a window of that size inside area: moved left and up
// just enough that it ends inside, then right and down so that it starts inside (the
// top-left corner stays visible when the window is larger than the area).
QPoint FitInsideArea(QPoint topLeft, QSize size, QRect area);

// Where a picker opened from a grid cell starts: at the mouse cursor, or 10 pixels
// right of and below the cell's top-left corner (screen coordinates).
QPoint PickerAnchor(QRect cell, bool atCursor, QPoint cursor);

// A kept placement brought onto the screens that exist: onto the screen it overlaps
// most (the first screen when it overlaps none), no larger than that screen and lying
// wholly inside it. Unchanged when there are no screens.
QRect ClampToScreens(QRect placement, const QList<QRect> &screens);

// The screen under the point (the primary screen when none is): its work area, or its
// whole area.
QRect ScreenAreaAt(QPoint point, bool workArea);
// The work areas of the screens that exist, the primary one first.
QList<QRect> ScreenWorkAreas();

// Moves a top-level window, sized already, to the anchor, kept inside the area of the
// screen under the anchor.
void PlaceWindowAt(QWidget *window, QPoint anchor, bool workArea);
