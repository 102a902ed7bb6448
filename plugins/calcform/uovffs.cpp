// The plug-in's one EAN-13 encoder.
#include "plugins/calcform/uovffs.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvOldTune.h"
#include "plugins/calcform/CrSHK.h"
#include "plugins/calcform/SHKEAN13.h"

#include <memory>

namespace {

// Holds the single encoder that the functions here share. CreateEncoder leaves its tables empty,
// so LoadEncoderVariant must follow before EncodeEAN13 gives any characters.
std::unique_ptr<TSHKEAN13V1> gEncoder;

} // namespace

void CreateEncoder()
{
    gEncoder = std::make_unique<TSHKEAN13V1>();
}

void DestroyEncoder()
{
    gEncoder.reset();
}

bool EncoderHeld()
{
    return gEncoder != nullptr;
}

void LoadEncoderVariant(int variant)
{
    if (!gEncoder)
        return;
    // Built-in tables reach the encoder as text, through the same reader as any other settings.
    const QString text = gEncoder->BuildSettingsText(variant);
    if (!text.isEmpty())
        gEncoder->LoadSettings(text.split(QStringLiteral("\r\n")));
}

QString EncodeEAN13(const QString &code)
{
    return gEncoder ? gEncoder->Encode(code) : QString();
}

std::optional<QString> InsertEAN13CheckDigit(const QString &digits, int position)
{
    if (!gEncoder)
        return QString();
    return TSHKEAN13V1::InsertCheckDigit(digits, position);
}

QString ChooseEAN13Prefix(QWidget *owner)
{
    TCrSHK_ dialog(owner);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // A failed write is only reported; the chosen prefix is still returned.
    if (!WriteSettingInt(TxtEan13FontVariant(), dialog.Variant()))
        ShowSaveChangesFailed(owner);
    return dialog.Prefix();
}
