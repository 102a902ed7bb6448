// Every module loads with dlopen and exports exactly the symbols of its interface.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <dlfcn.h>

namespace {

// Checks each module's binary in two ways: dlopen must load it with its symbols resolved, and the
// names that nm finds in its dynamic table must equal the list kept here. The comparison is exact,
// so an export added to or dropped from a module needs the same change in its list.
struct ModuleCase
{
    const char *file;
    QStringList exports;
};

const ModuleCase kModules[] = {
    { "OrnavikLibKivo.so",
      { "SyncApp",
        "InputOutputStr",
        "GetVersia",
        "InitPathDll",
        "PresentDLL",
        "ImportTxtEx",
        "ImportTxtTuneEx",
        "GetSourceFromTxt",
        "ImportDBEx",
        "ImportDBTuneEx",
        "GetSourceFromDB",
        "GetDefaultFields",
        "SetDefaultFields",
        "GetDefaultLabelTemplate",
        "SetDefaultLabelTemplate",
        "GetDefaultFilePriceLabels",
        "SetDefaultFilePriceLabels",
        "GetDefaultFirma",
        "SetDefaultFirma",
        "GetDefaultShtrih",
        "SetDefaultShtrih",
        "GetDefaultTextFileName",
        "SetDefaultTextFileName",
        "CreateFieldCom",
        "CountFieldCom",
        "GetFieldCom",
        "SetFieldCom",
        "SaveFieldsCom",
        "DestroyFieldCom",
        "LoadAllFieldsCom",
        "SaveAllFieldsCom" } },
    { "Docbridge.so", { "SyncApp", "GetVersia", "InputOutputStr" } },
    { "Sheetbridge.so", { "SyncApp", "GetVersia", "InputOutputStr" } },
    { "Calcform.so", { "SyncApp", "GetVersia", "InputOutputStr" } },
    { "Tabsource.so", { "SyncApp", "GetVersia", "ImportDBEx", "ImportDBTuneEx", "GetSourceFromDB" } },
    { "Textsource.so", { "SyncApp", "GetVersia", "ImportTxtEx", "ImportTxtTuneEx", "GetSourceFromTxt" } },
};

QString ModulePath(const char *file)
{
    return QStringLiteral(ORNAVIK_BIN_DIR "/") + file;
}

// Runs nm and cuts each line into address, type letter and name, taking the last two from the end.
// If nm is missing, fails or takes over 30 seconds, the single entry returned matches no module's
// list, so the test fails and shows why.
QStringList DefinedDynamicSymbols(const QString &path)
{
    QProcess nm;
    nm.start("nm", { "-D", "--defined-only", path });
    if (!nm.waitForFinished(30000) || nm.exitCode() != 0)
        return { "<nm failed>" };
    QStringList names;
    for (const QString &line : QString::fromLocal8Bit(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
        const QString name = parts.last();
        // Version nodes of the script itself are absolute symbols, not exports.
        if (parts.size() >= 2 && parts[parts.size() - 2] == "A")
            continue;
        // A local symbol in the dynamic table (a library type's typeinfo the version
        // script made local) cannot be looked up: it is no export.
        if (parts.size() >= 2 && QStringLiteral("bdrt").contains(parts[parts.size() - 2]))
            continue;
        // Drops the version suffix: a name such as GetVersia@@NODE becomes GetVersia.
        names.append(name.section('@', 0, 0));
    }
    // The table's order means nothing, so this list and the expected one are both sorted before
    // they are compared.
    names.sort();
    return names;
}

} // namespace

TEST(ModuleExports, EachModuleLoadsAndExportsExactlyItsInterface)
{
    for (const ModuleCase &module : kModules) {
        const QString path = ModulePath(module.file);
        void *handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        // EXPECT and not ASSERT, so that one module that does not load leaves the others still
        // checked.
        EXPECT_NE(handle, nullptr) << module.file << ": " << dlerror();
        if (handle)
            dlclose(handle);
        QStringList expected = module.exports;
        expected.sort();
        EXPECT_EQ(DefinedDynamicSymbols(path), expected) << module.file;
    }
}
