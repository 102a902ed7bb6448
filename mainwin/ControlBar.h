// The tool bar area of the main window: bands of buttons that the user drags by their
// grip to other places, arranged in rows so that none covers another, and a height that
// follows the rows while the bar sizes itself.
#pragma once

#include <QFrame>
#include <QHash>
#include <QList>
#include <QPointer>

class QBoxLayout;

// One band: a panel as wide as its controls, with a grip on its left.
class TControlBand : public QFrame
{
    Q_OBJECT

public:
    static constexpr int GripWidth = 9;

    explicit TControlBand(QWidget *parent = nullptr);

    // Adds a control at the end of the band.
    void AddControl(QWidget *control);
    QBoxLayout *BandLayout() const { return FLayout; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QBoxLayout *FLayout;
};

class TControlBar : public QFrame
{
    Q_OBJECT

public:
    static constexpr int Spacing = 2;

    explicit TControlBar(QWidget *parent = nullptr);

    // Bands in the order they were added; a band becomes a child of the bar.
    void AddBand(QWidget *band);
    QList<QWidget *> Bands() const;

    // Asks for the band to stand at position (relative to the bar): it goes into the row
    // that position falls in, as far left as it asks while no band of the row is in the
    // way. Other bands may shift to make room.
    void MoveBand(QWidget *band, const QPoint &position);

    // While on, the bar's height follows its rows and the bands are arranged at every
    // change; switching it on arranges them at once.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize);
    // A fixed height, kept while the bar does not size itself.
    void SetBarHeight(int height);

    // Whether the controls of the bands show their hints.
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool show) { FShowHint = show; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Places every band from the positions asked for.
    void Arrange();
    // Every band asks from now on for the place where it stands, so that a later change
    // (a band that grows, a narrower bar) starts from what the user sees.
    void KeepPositions();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void WatchControls(QWidget *widget);
    // The band whose grip is under a point of the bar, else none.
    QWidget *BandAtGrip(QWidget *widget, const QPoint &globalPosition) const;

    QList<QPointer<QWidget>> FBands;
    QHash<QWidget *, QPoint> FAsked;
    bool FAutoSize = true;
    int FArranging = 0;
    bool FArrangePending = false;
    bool FShowHint = true;
    int FContentHeight = 0;
    QPointer<QWidget> FDragged;
    QPoint FDragOffset;
};
