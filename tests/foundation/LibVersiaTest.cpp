/*
 * Checks the program's version text without the library line, with no source for that line, and
 * with a source set.
 */
#include "foundation/LibVersia.h"

#include <gtest/gtest.h>

TEST(LibVersia, VersionTextCarriesTheLibraryLineWhenAsked)
{
    EXPECT_EQ(ProgramVersion(), "3.2.22");
    EXPECT_EQ(ProgramVersionText(false), "OrnavikKivo.exe - 3.2.22 (29.04.2012)");
    // No main library: its line is empty.
    EXPECT_EQ(ProgramVersionText(true), "OrnavikKivo.exe - 3.2.22 (29.04.2012)\n");

    SetLibraryVersionSource([] { return QString("OrnavikLibKivo.dll - 1.0\nCalcform.dll - 2.0"); });
    EXPECT_EQ(ProgramVersionText(true),
              "OrnavikKivo.exe - 3.2.22 (29.04.2012)\nOrnavikLibKivo.dll - 1.0\nCalcform.dll - 2.0");
    // The source is shared by the process, so an empty one is put back.
    SetLibraryVersionSource({});
}
