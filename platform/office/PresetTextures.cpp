// Our own tiles for the preset textures, drawn from a fixed seed so that every run
// gives the same images.
#include "platform/office/PresetTextures.h"

#include <QBuffer>
#include <QPainter>
#include <QRandomGenerator>

#include <cmath>

namespace {

// The grains below rely on 96 dividing evenly by their steps: 4 for the weave, 12 for the mesh, 8
// for the rings, and three 32-pixel cells for the flowers.
constexpr int kTileSize = 96;

enum class TGrain { Fibres, Weave, Speckles, Drops, Veins, Mesh, Flowers, Rings };

// Base fills the whole tile first. Mark is then painted over it at varying opacity, so the shades
// between the two come from blending.
struct TTexture
{
    TGrain Grain;
    QRgb Base;
    QRgb Mark;
};

// In the published order: papyrus, canvas, denim, woven mat, water droplets, paper bag,
// fish fossil, sand, green marble, white marble, brown marble, granite, newsprint,
// recycled paper, parchment, stationery, blue tissue paper, pink tissue paper, purple
// mesh, bouquet, cork, walnut, oak, medium wood.
const TTexture kTextures[kPresetTextureCount] = {
    { TGrain::Fibres, qRgb(222, 206, 160), qRgb(178, 156, 104) },
    { TGrain::Weave, qRgb(214, 202, 176), qRgb(180, 166, 138) },
    { TGrain::Weave, qRgb(70, 96, 140), qRgb(44, 64, 104) },
    { TGrain::Weave, qRgb(200, 176, 120), qRgb(150, 122, 70) },
    { TGrain::Drops, qRgb(120, 150, 180), qRgb(220, 232, 244) },
    { TGrain::Fibres, qRgb(186, 150, 104), qRgb(150, 114, 72) },
    { TGrain::Veins, qRgb(196, 180, 150), qRgb(140, 120, 96) },
    { TGrain::Speckles, qRgb(220, 200, 150), qRgb(176, 150, 100) },
    { TGrain::Veins, qRgb(60, 120, 80), qRgb(150, 200, 160) },
    { TGrain::Veins, qRgb(236, 234, 228), qRgb(170, 168, 160) },
    { TGrain::Veins, qRgb(130, 86, 56), qRgb(200, 160, 120) },
    { TGrain::Speckles, qRgb(140, 134, 130), qRgb(60, 56, 54) },
    { TGrain::Speckles, qRgb(210, 208, 200), qRgb(120, 118, 112) },
    { TGrain::Speckles, qRgb(206, 196, 176), qRgb(150, 136, 112) },
    { TGrain::Fibres, qRgb(240, 226, 190), qRgb(210, 186, 140) },
    { TGrain::Fibres, qRgb(246, 242, 230), qRgb(214, 206, 186) },
    { TGrain::Fibres, qRgb(160, 190, 226), qRgb(120, 156, 204) },
    { TGrain::Fibres, qRgb(236, 190, 204), qRgb(210, 150, 170) },
    { TGrain::Mesh, qRgb(110, 70, 140), qRgb(170, 130, 200) },
    { TGrain::Flowers, qRgb(236, 228, 210), qRgb(190, 90, 110) },
    { TGrain::Speckles, qRgb(190, 140, 90), qRgb(120, 80, 44) },
    { TGrain::Rings, qRgb(110, 70, 44), qRgb(76, 46, 26) },
    { TGrain::Rings, qRgb(200, 160, 110), qRgb(160, 118, 72) },
    { TGrain::Rings, qRgb(170, 116, 70), qRgb(130, 84, 46) },
};

// The table's colours carry no opacity of their own, so each stroke's alpha is set here.
QColor Shade(QRgb colour, int alpha)
{
    QColor shade = QColor::fromRgb(colour);
    shade.setAlpha(alpha);
    return shade;
}

// Lines drawn so that they wrap round the tile's edges, which keeps the tile seamless.
void WrappedLine(QPainter &painter, QPointF from, QPointF to)
{
    // Nine copies are drawn, one tile apart in each direction, and the image clips what falls
    // outside. A line from x = 90 to 110 shows its first 6 pixels, and its copy at -96 runs from
    // -6 to 14 and supplies the rest at the left edge.
    for (int dx : { -kTileSize, 0, kTileSize })
        for (int dy : { -kTileSize, 0, kTileSize })
            painter.drawLine(from + QPointF(dx, dy), to + QPointF(dx, dy));
}

void WrappedEllipse(QPainter &painter, QPointF centre, double rx, double ry)
{
    for (int dx : { -kTileSize, 0, kTileSize })
        for (int dy : { -kTileSize, 0, kTileSize })
            painter.drawEllipse(centre + QPointF(dx, dy), rx, ry);
}

// Every random value comes from the one generator in sequence, so adding, removing or reordering a
// call changes everything drawn after it in that tile.
void Draw(QPainter &painter, const TTexture &texture, QRandomGenerator &random)
{
    // Whole-pixel positions from 0 to 95 on both axes.
    const auto at = [&random] { return QPointF(random.bounded(kTileSize), random.bounded(kTileSize)); };
    // Grains made of filled shapes set only a brush and would otherwise get the painter's default
    // outline. Those made of lines set their own pen.
    painter.setPen(Qt::NoPen);
    switch (texture.Grain) {
    case TGrain::Fibres:
        for (int i = 0; i < 160; ++i) {
            painter.setPen(QPen(Shade(texture.Mark, 40 + random.bounded(80)), 0.6 + random.bounded(1.2)));
            const QPointF from = at();
            // Fibres run nearly level: 8 to 31 pixels to the right while rising or falling by at
            // most 3.
            WrappedLine(painter, from, from + QPointF(8 + random.bounded(24), random.bounded(6.0) - 3));
        }
        break;
    case TGrain::Weave:
        for (int row = 0; row < kTileSize; row += 4)
            for (int column = 0; column < kTileSize; column += 4) {
                // A checkerboard of 4-pixel squares: row 4, column 8 gives 12 / 4 = 3, which is
                // odd, so the darker 150. With 24 squares a side, an even count, the alternation
                // carries on across the tile's edges without wrapping.
                painter.setBrush(Shade(texture.Mark, ((row + column) / 4) % 2 ? 150 : 60));
                painter.drawRect(column, row, 4, 4);
            }
        break;
    case TGrain::Speckles:
        for (int i = 0; i < 700; ++i) {
            painter.setBrush(Shade(texture.Mark, 60 + random.bounded(160)));
            WrappedEllipse(painter, at(), 0.5 + random.bounded(1.6), 0.5 + random.bounded(1.6));
        }
        break;
    case TGrain::Drops:
        for (int i = 0; i < 40; ++i) {
            // Radii run from 2 to just under 8, and the height is cut to 0.8 of the width for a
            // slightly flattened drop.
            const double r = 2 + random.bounded(6.0);
            painter.setBrush(Shade(texture.Mark, 120 + random.bounded(100)));
            WrappedEllipse(painter, at(), r, r * 0.8);
        }
        break;
    case TGrain::Veins:
        for (int i = 0; i < 14; ++i) {
            painter.setPen(QPen(Shade(texture.Mark, 90 + random.bounded(120)), 0.8 + random.bounded(2.0)));
            QPointF from = at();
            for (int step = 0; step < 8; ++step) {
                // Each step starts where the last one ended, moving 4 to 13 pixels right and up to
                // 7 up or down, so a vein wanders but never turns back.
                const QPointF to = from + QPointF(4 + random.bounded(10), random.bounded(14.0) - 7);
                WrappedLine(painter, from, to);
                from = to;
            }
        }
        break;
    case TGrain::Mesh:
        painter.setPen(QPen(Shade(texture.Mark, 220), 2));
        for (int i = 0; i < kTileSize; i += 12) {
            // Diagonals both ways, 12 pixels apart. The one from i = 84 leaves the tile at the
            // right, and its wrapped copy fills the lower left.
            WrappedLine(painter, QPointF(i, 0), QPointF(i + kTileSize, kTileSize));
            WrappedLine(painter, QPointF(i, kTileSize), QPointF(i + kTileSize, 0));
        }
        break;
    case TGrain::Flowers:
        for (int i = 0; i < 9; ++i) {
            // One flower per 32-pixel cell, three by three: i = 5 is column 2, row 1, so its
            // centre is (80, 48) plus a shift below 6. Petals reach 9 pixels from the centre,
            // which stays between 7 and 95, so plain ellipses need no wrapping.
            const QPointF centre(16 + (i % 3) * 32 + random.bounded(6.0), 16 + (i / 3) * 32 + random.bounded(6.0));
            painter.setBrush(Shade(texture.Mark, 200));
            for (int petal = 0; petal < 5; ++petal) {
                const double angle = petal * 2 * M_PI / 5;
                painter.drawEllipse(centre + QPointF(5 * std::cos(angle), 5 * std::sin(angle)), 4, 4);
            }
            // Painted after the petals so that it covers the middle where they meet. This yellow
            // is the same whatever the texture's colours are.
            painter.setBrush(QColor(230, 200, 80));
            painter.drawEllipse(centre, 2.5, 2.5);
        }
        break;
    case TGrain::Rings:
        for (int i = 0; i < 30; ++i) {
            painter.setPen(QPen(Shade(texture.Mark, 80 + random.bounded(140)), 0.8 + random.bounded(2.2)));
            const double y = random.bounded(kTileSize);
            QPointF from(0, y);
            for (int x = 8; x <= kTileSize; x += 8) {
                // One full wave, 3 pixels high either way, spans the tile's width. The i * 7 term
                // shifts the wave from line to line so that neighbours do not run parallel.
                const QPointF to(x, y + 3 * std::sin((x + i * 7) * 2 * M_PI / kTileSize));
                WrappedLine(painter, from, to);
                from = to;
            }
        }
        break;
    }
}

} // namespace

QImage PresetTextureImage(int number)
{
    if (number < 1 || number > kPresetTextureCount)
        return QImage();
    const TTexture &texture = kTextures[number - 1];
    QImage image(kTileSize, kTileSize, QImage::Format_RGB32);
    image.fill(texture.Base);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The seed depends only on the number, so textures sharing a grain still get different
    // patterns. Changing the factor redraws all the random tiles.
    QRandomGenerator random(static_cast<quint32>(number) * 7919u);
    Draw(painter, texture, random);
    return image;
}

QByteArray PresetTexturePng(int number)
{
    const QImage image = PresetTextureImage(number);
    // A number out of range ends here, before anything is encoded.
    if (image.isNull())
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
