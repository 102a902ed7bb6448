// Tile images of our own for the word processor's 24 preset textures (papyrus, canvas,
// denim, ..., medium wood, in the published order), so that a template asking for one
// gets a fill of the same character.
#pragma once

#include <QByteArray>
#include <QImage>

inline constexpr int kPresetTextureCount = 24;

// The tile of texture number (1 to 24) as a PNG file's bytes; empty for any other number.
QByteArray PresetTexturePng(int number);
// The same tile as an image; a null image for any other number.
QImage PresetTextureImage(int number);
