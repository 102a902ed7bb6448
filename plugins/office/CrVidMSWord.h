// The placement preview: the page at half size with the price tags of the current
// label that fit on it, beside the word-processor template editor.
#pragma once

#include "plugins/office/TagPlacement.h"

#include <QWidget>

class QFrame;

class TCrVidMSWord_ : public QWidget
{
    Q_OBJECT

public:
    explicit TCrVidMSWord_(QWidget *parent = nullptr);

    TTagPlacement &Placement() { return FPlacement; }
    // Takes the page and the label (points, as TTagPlacement::SetFromPoints), sizes the
    // window to the page and repaints.
    void Refresh(double pageWidth, double pageHeight, double usableWidth, double usableHeight, double leftMargin,
                 double rightMargin, double topMargin, double bottomMargin, double labelLeft, double labelTop,
                 double labelWidth, double labelHeight);
    // Repaints the rulers and the page after a change of the placement's values.
    void Repaint();

    // The rulers: margins grey, the usable extent white.
    QFrame *PLM;
    QFrame *PW;
    QFrame *PRM;
    QFrame *PTM;
    QFrame *PH;
    QFrame *PBM;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void PlaceRulers();

    TTagPlacement FPlacement;
};

// The one preview of the module: made at its first use (none before when create is
// false), kept while the module is loaded, and gone with it.
TCrVidMSWord_ *PlacementPreview(bool create);
