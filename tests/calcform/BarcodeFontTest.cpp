// The barcode font made by the build draws what the encoder writes as bars that a
// real decoder reads back, in both ways of writing the guards.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

#include "tests/support/QStringPrinter.h"

#include "plugins/calcform/SHKEAN13.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace {

const char *const kFontPath = ORNAVIK_BIN_DIR "/OrnavikEAN13.ttf";
constexpr int kUnitsPerModule = 100; // of the font's 1000-unit em
constexpr int kQuietModules = 12;

QString BarcodeFontFamily()
{
    // The font is registered on the first call only, as the static keeps what the lambda gave. A
    // failed registration gives an empty list and so an empty family, which is kept too: later
    // calls don't try again, and the tests check for it first.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(kFontPath));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.first();
    }();
    return family;
}

QString EncodeWithVariant(const QString &code, int variant)
{
    TSHKEAN13V1 encoder;
    // The variant goes in as settings text cut into lines at CR LF, so the encoder takes its
    // tables through its own loader.
    encoder.LoadSettings(encoder.BuildSettingsText(variant).split(QStringLiteral("\r\n")));
    return encoder.Encode(code);
}

QImage Render(const QString &text, int pixelsPerModule, QFont::HintingPreference hinting)
{
    QFont font(BarcodeFontFamily());
    // A module is 100 of the em's 1000 units, so 2 pixels a module give 2 * 1000 / 100 = 20 pixels
    // of font size and bars of whole pixels.
    font.setPixelSize(pixelsPerModule * 1000 / kUnitsPerModule);
    // Without this Qt could draw a missing character from another font, and the bars would not be
    // those of the built font alone.
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setHintingPreference(hinting);
    font.setKerning(false);
    const QFontMetrics metrics(font);
    const int margin = kQuietModules * pixelsPerModule;
    // The margin is white space on both sides: 12 modules at 2 pixels are 24 pixels. EAN-13 needs
    // such a quiet zone, 11 modules on the left, for a reader to find the first guard.
    QImage image(metrics.horizontalAdvance(text) + 2 * margin, metrics.height() + 2 * margin,
                 QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // drawText takes the baseline and not the top, so the ascent is added to the margin.
    painter.drawText(margin, margin + metrics.ascent(), text);
    painter.end();
    return image;
}

QString Decode(const QImage &image)
{
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::EAN13);
    // The view only points into the image, which must outlive the read. The line length is passed
    // because QImage pads its rows to 4 bytes, so it can be more than the width.
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                                image.bytesPerLine());
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    // The text for a failed read can't equal any code of digits, so it shows up as a plain
    // mismatch in the test.
    return result.isValid() ? QString::fromStdString(result.text()) : QStringLiteral("<none>");
}

// One pixel row through the bars, white past its end, black as 1.
std::vector<int> BarRow(const QImage &image, int width)
{
    const int y = image.height() / 2 - image.height() / 10;
    std::vector<int> row(width, 0);
    // Columns past the image's end stay 0, so two images that differ only in white at the right
    // give equal rows.
    for (int x = 0; x < std::min(width, image.width()); ++x)
        row[x] = qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return row;
}

// The worked example and one code per first digit, each with its right check digit;
// together they put every digit at every position but the last.
QStringList SampleCodes()
{
    QStringList codes { QStringLiteral("4006381333931") };
    for (int first = 0; first <= 9; ++first) {
        QString digits = QString::number(first);
        for (int position = 2; position <= 12; ++position)
            digits += QString::number((first + position) % 10);
        // For first = 0 the loop gives 023456789012, and the check digit 9 makes it 0234567890129.
        codes.append(*TSHKEAN13V1::InsertCheckDigit(digits, 13));
    }
    return codes;
}

} // namespace

TEST(BarcodeFont, IsBuiltAndNamesItsFamily)
{
    EXPECT_FALSE(BarcodeFontFamily().isEmpty()) << kFontPath;
}

TEST(BarcodeFont, BothVariantsDecodeAsTheirCode)
{
    // Stops here without the font, as all renders below would use some substitute and fail for the
    // wrong reason.
    ASSERT_FALSE(BarcodeFontFamily().isEmpty());
    const QFont::HintingPreference hintings[] = { QFont::PreferDefaultHinting, QFont::PreferNoHinting,
                                                  QFont::PreferVerticalHinting, QFont::PreferFullHinting };
    // 11 codes, 2 variants, 2 sizes and 4 hintings make 176 images to read back.
    for (const QString &code : SampleCodes())
        for (int variant : { 1, 2 })
            for (int pixels : { 2, 3 })
                for (QFont::HintingPreference hinting : hintings)
                    EXPECT_EQ(Decode(Render(EncodeWithVariant(code, variant), pixels, hinting)), code)
                        << "variant " << variant << ", " << pixels << " px a module, hinting " << hinting;
}

TEST(BarcodeFont, BothVariantsDrawTheSameBars)
{
    ASSERT_FALSE(BarcodeFontFamily().isEmpty());
    for (const QString &code : SampleCodes()) {
        const QImage first = Render(EncodeWithVariant(code, 1), 2, QFont::PreferNoHinting);
        const QImage second = Render(EncodeWithVariant(code, 2), 2, QFont::PreferNoHinting);
        // The two texts may have different widths, so both rows are brought to the wider one
        // before they are compared.
        const int width = std::max(first.width(), second.width());
        EXPECT_EQ(BarRow(first, width), BarRow(second, width)) << code.toStdString();
    }
}

TEST(BarcodeFont, EveryCharacterOfTheEncoderHasItsWidth)
{
    ASSERT_FALSE(BarcodeFontFamily().isEmpty());
    QFont font(BarcodeFontFamily());
    // At 10 pixels the 1000-unit em has one pixel for each module, so the advance in pixels can be
    // compared with the module count directly.
    font.setPixelSize(1000 / kUnitsPerModule);
    font.setStyleStrategy(QFont::NoFontMerging);
    const QFontMetrics metrics(font);
    const struct
    {
        const char *characters;
        int modules;
    } sets[] = { { "!\"#$%&'()*", 11 }, { "0123456789", 7 },  { "PQRSTUVWXY", 7 }, { "@ABCDEFGHI", 7 },
                 { "`abcdefghi", 11 },  { "pqrstuvwxy", 18 }, { "|", 4 } };
    for (const auto &set : sets)
        for (const char *c = set.characters; *c; ++c) {
            EXPECT_TRUE(metrics.inFontUcs4(uint(*c))) << *c;
            EXPECT_EQ(metrics.horizontalAdvance(QChar::fromLatin1(*c)), set.modules) << *c;
        }
}
