// The word-processor routines of the plug-in: each makes one or a few calls on the
// text documents of our own office (started by WordStart) and answers false, an empty
// text or zero outputs on any error, before WordStart and after WordQuit; nothing is
// shown to the user. All run on the thread that calls them.
//
// A shape is named by its 1-based place among the active document's shapes (the draw
// page's, in order) or by its name. Lengths are points; colours are RGB values with red
// in the low byte.
#pragma once

#include <QString>
#include <QVariant>

#include <com/sun/star/lang/XComponent.hpp>

// The application: true from the start of WordStart on, false again when it fails.
bool WordStarted();
// The active document itself, for what the routines do not reach; empty when none.
css::uno::Reference<css::lang::XComponent> WordActiveDocumentObject();

bool WordStart();
bool WordAddDocument();
// Adds text at the end (after) or the start of the active document's body.
bool WordInsertText(const QString &text, bool after);
bool WordSaveAs(const QString &fileName);
bool WordCloseDocument();
bool WordQuit();
bool WordOpenDocument(const QString &fileName);
bool WordGoToStart();
// Finds text forward from the selection (letter case ignored) and selects it.
bool WordFind(const QString &text);
bool WordAddTable(int rows, int columns, int &count);
bool WordSetCellText(int table, int row, int column, const QString &text);
bool WordAddTableRow(int table);

bool WordSetVisible(bool visible);
// format: the word processor's date and time picture ("dd.MM.yyyy", "H:mm" ...).
bool WordInsertDateTime(const QString &format, bool asField);
QString WordActiveDocumentName();
bool WordActiveDocumentSaved();
bool WordSaveActiveDocument();
// documentName becomes the file name without its folder.
bool WordSaveDocumentAs(QString &documentName, const QString &fileName);
bool WordCloseCurrentDocument();
bool WordCloseActiveDocument(bool saveChanges);
bool WordCloseDocumentByName(const QString &documentName, bool saveChanges);
bool WordSaveAndCloseDocument(const QString &documentName, const QString &fileName, bool save);
// The document opened becomes the current document as well as the active one.
bool WordOpenCurrentDocument(const QString &fileName);
bool WordActivate();
bool WordMaximize();
bool WordSetSelectionText(const QString &text);
// Replaces the first occurrence (letter case ignored) inside the first shape when it is
// a text box, else after the selection.
bool WordReplaceFirst(const QString &findText, const QString &newText);
bool WordShowPageSetupDialog(QString &errorText);
bool WordShowBordersDialog();
bool WordShowFontDialog();
bool WordPageMetrics(double &pageWidth, double &pageHeight, double &usableWidth, double &usableHeight, double &left,
                     double &right, double &top, double &bottom);
bool WordSetLeftTopMargins(double left, double top);
// The paper of the active document's first page, portrait.
bool WordSetPageSize(double width, double height);
bool WordSetMargins(double left, double right, double top, double bottom);
bool WordShowTableGridlines(bool show);
bool WordCursorRight();
bool WordCursorLeft();
bool WordAddTextBox(QString &name, double left, double top, double width, double height);
bool WordSelectShape(const QVariant &shape);
bool WordSelectionInShape(bool &inside);
bool WordTextBoxText(const QVariant &shape, QString &text);
bool WordCurrentTextBoxText(const QVariant &shape, QString &text);
// Width and height are kept when negative.
bool WordPlaceShape(const QVariant &shape, double left, double top, double width, double height);
bool WordInsertPicture(const QString &fileName);

// The text-box routines: each acts only on a text box (type 17: a text frame, or a
// shape holding a text box) and answers false for any other shape.
bool WordAnchorToMargins(const QVariant &shape);
bool WordAddTableInTextBox(const QVariant &shape, int rows, int columns, int &count);
// The cursor at the start of the text box, in its table's first cell when it begins with one.
bool WordPutCursorInTextBox(const QVariant &shape);
bool WordClearTableBorders(const QVariant &shape, int table);
bool WordGetShapeGeometry(const QVariant &shape, double &left, double &top, double &width, double &height);
bool WordSetShapeGeometry(const QVariant &shape, double left, double top, double width, double height);
bool WordSetShapePosition(const QVariant &shape, double left, double top);
bool WordSetFillColor(const QVariant &shape, int colour);
// texture: 1 to 24, the preset textures in their published order.
bool WordSetPresetTexture(const QVariant &shape, int texture);
// type: 1 a preset texture, 2 a texture of the user's, -2 no texture.
bool WordGetTextureType(const QVariant &shape, int &type);
bool WordSetUserTexture(const QVariant &shape, const QString &fileName);
bool WordSetUserPicture(const QVariant &shape, const QString &fileName);
bool WordSetLineVisible(const QVariant &shape, bool visible);
bool WordGetLineVisible(const QVariant &shape, bool &visible);
// Compound line styles, line patterns and the pattern colour have no equivalent in our
// office: these answer false.
bool WordSetLineStyle(const QVariant &shape, int style);
bool WordGetLineStyle(const QVariant &shape, int &style);
bool WordSetLinePattern(const QVariant &shape, int pattern);
bool WordGetLinePattern(const QVariant &shape, int &pattern);
bool WordSetLineBackColor(const QVariant &shape, int colour);
// style: 1 solid, 2 square dot, 3 round dot, 4 dash, 5 dash dot, 6 dash dot dot, 7 long
// dash, 8 long dash dot.
bool WordSetLineDashStyle(const QVariant &shape, int style);
bool WordGetLineDashStyle(const QVariant &shape, int &style);
bool WordSetLineColor(const QVariant &shape, int colour);
bool WordSetLineWeight(const QVariant &shape, double points);
bool WordGetLineWeight(const QVariant &shape, double &points);
// value: 0 (opaque) to 1, clamped to that range.
bool WordSetLineTransparency(const QVariant &shape, double value);
bool WordGetLineTransparency(const QVariant &shape, double &value);
