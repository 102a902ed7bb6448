// The main library's command "PrintPriceList": the price-list dialog over an outside
// program's table file.
#pragma once

#include <QString>

// "dirdat" must name an existing folder and "filename" an existing regular file: else
// false and nothing is shown or written. False too when the table cannot be read.
bool PrintPriceList(const QString &folder, const QString &fileName);
