// The word-processor routines over our own office.
#include "plugins/office/MW042008.h"

#include "foundation/LibPathsFiles.h"
#include "platform/PathTools.h"
#include "platform/office/OfficeSession.h"
#include "platform/office/PresetTextures.h"
#include "platform/office/UnoValues.h"

#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XTopWindow2.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNameContainer.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/drawing/BitmapMode.hpp>
#include <com/sun/star/drawing/DashStyle.hpp>
#include <com/sun/star/drawing/FillStyle.hpp>
#include <com/sun/star/drawing/LineDash.hpp>
#include <com/sun/star/drawing/LineStyle.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/graphic/GraphicProvider.hpp>
#include <com/sun/star/graphic/XGraphic.hpp>
#include <com/sun/star/io/SequenceInputStream.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/BorderLineStyle.hpp>
#include <com/sun/star/table/TableBorder2.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/HoriOrientation.hpp>
#include <com/sun/star/text/RelOrientation.hpp>
#include <com/sun/star/text/SizeType.hpp>
#include <com/sun/star/text/TextContentAnchorType.hpp>
#include <com/sun/star/text/VertOrientation.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextFrame.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>
#include <com/sun/star/text/XTextViewCursor.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/text/XWordCursor.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/util/XNumberFormatter.hpp>
#include <com/sun/star/util/XSearchable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>
#include <com/sun/star/view/XViewSettingsSupplier.hpp>

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <memory>

using namespace com::sun::star;

namespace {

// The module's state: the application, whether it was started, and the documents the
// routines work on.
std::unique_ptr<TOfficeSession> gApplication;
// Set by WordStart and taken back when that start fails. WordQuit does not touch it, so it tells
// that the last start succeeded, not that the office is still running; Application() answers that.
bool gStarted = false;
// Whether the application shows its documents (new ones included).
bool gVisible = false;
// The document opened or added last. It may have been closed since, so ActiveDocument looks it up
// among the open documents before using it.
uno::Reference<lang::XComponent> gActiveDocument;
// The document WordOpenCurrentDocument opened, which stays the current one whatever window has the
// focus, until it is closed, the office quits or another one takes its place.
uno::Reference<lang::XComponent> gCurrentDocument;

// A new text box's line, as the word processor draws it.
constexpr double kDefaultLineWeight = 0.75;

// Gives null both before a start and after the office has ended by itself, so the routines need
// one check for the two cases.
TOfficeSession *Application()
{
    return gApplication && gApplication->IsRunning() ? gApplication.get() : nullptr;
}

// The application, for routines that cannot run without it.
TOfficeSession &RunningApplication()
{
    TOfficeSession *application = Application();
    if (!application)
        throw uno::RuntimeException("no application");
    return *application;
}

// Compares against the session's own list, so a reference kept from a closed document, or from an
// office that has ended, counts as not open.
bool IsOpen(const uno::Reference<lang::XComponent> &document)
{
    TOfficeSession *application = Application();
    return application && document.is() && application->Documents().contains(document);
}

// The active document: the one in the office's active window when it is ours, else the
// one a routine opened last that is still open.
uno::Reference<lang::XComponent> ActiveDocument()
{
    TOfficeSession *application = Application();
    if (!application)
        throw uno::RuntimeException("no application");
    const QList<uno::Reference<lang::XComponent>> documents = application->Documents();
    const uno::Reference<lang::XComponent> current = application->Desktop()->getCurrentComponent();
    // A focused document that this session did not list is passed over, as the routines below
    // would otherwise change a document that is not theirs.
    if (current.is() && documents.contains(current))
        return current;
    if (gActiveDocument.is() && documents.contains(gActiveDocument))
        return gActiveDocument;
    if (documents.isEmpty())
        throw uno::RuntimeException("no document");
    // Reached when neither the focus nor the remembered document helps, for instance after the
    // document opened last was closed while others stay open.
    return documents.last();
}

// Unlike ActiveDocument this has no second choice: when the current document is closed it throws,
// so that its routines answer false and do not work on some other document.
uno::Reference<lang::XComponent> CurrentDocument()
{
    if (!IsOpen(gCurrentDocument))
        throw uno::RuntimeException("no current document");
    return gCurrentDocument;
}

// Gives the text range behind a cursor or another text object, as the insert calls want that
// interface; an object that has none throws.
template<typename Interface> uno::Reference<text::XTextRange> RangeOf(const uno::Reference<Interface> &range)
{
    return uno::Reference<text::XTextRange>(range, uno::UNO_QUERY_THROW);
}

// Asks before reading a property that some shapes lack, because getPropertyValue throws for an
// unknown name.
bool HasProperty(const uno::Reference<beans::XPropertySet> &properties, const char *name)
{
    return properties->getPropertySetInfo()->hasPropertyByName(rtl::OUString::createFromAscii(name));
}

// The main text of the document, without the text of its frames; a document that is not a text
// document throws here.
uno::Reference<text::XText> BodyOf(const uno::Reference<lang::XComponent> &document)
{
    return uno::Reference<text::XTextDocument>(document, uno::UNO_QUERY_THROW)->getText();
}

// The cursor the user sees in the document's window. Moving it moves the visible cursor and the
// selection, so routines that must not disturb them take a text cursor of their own.
uno::Reference<text::XTextViewCursor> ViewCursor(const uno::Reference<lang::XComponent> &document)
{
    return uno::Reference<text::XTextViewCursorSupplier>(TOfficeSession::ViewController(document), uno::UNO_QUERY_THROW)
        ->getViewCursor();
}

void Select(const uno::Reference<lang::XComponent> &document, const uno::Any &object)
{
    TOfficeSession::Select(document, object);
}

// The text tables of the whole document, those inside text boxes included, with 0-based places.
uno::Reference<container::XIndexAccess> Tables(const uno::Reference<lang::XComponent> &document)
{
    return uno::Reference<container::XIndexAccess>(
        uno::Reference<text::XTextTablesSupplier>(document, uno::UNO_QUERY_THROW)->getTextTables(),
        uno::UNO_QUERY_THROW);
}

// Takes the 1-based table number of the routines: with two tables, 1 and 2 give the places 0 and
// 1, and 0 or 3 throws before the office is asked.
uno::Reference<text::XTextTable> TableAt(const uno::Reference<lang::XComponent> &document, int table)
{
    const uno::Reference<container::XIndexAccess> tables = Tables(document);
    if (table < 1 || table > tables->getCount())
        throw uno::RuntimeException("no such table");
    return uno::Reference<text::XTextTable>(tables->getByIndex(table - 1), uno::UNO_QUERY_THROW);
}

// Compares names without letter case and takes the first match in the order of the session's list,
// so two open documents of one name cannot be told apart here.
uno::Reference<lang::XComponent> DocumentNamed(const QString &name)
{
    TOfficeSession *application = Application();
    if (!application)
        throw uno::RuntimeException("no application");
    for (const uno::Reference<lang::XComponent> &document : application->Documents())
        if (TOfficeSession::DocumentName(document).compare(name, Qt::CaseInsensitive) == 0)
            return document;
    throw uno::RuntimeException("no such document");
}

// Called after a document is opened or added: an empty reference throws, so a failed opening
// leaves the document remembered before in its place.
void Opened(const uno::Reference<lang::XComponent> &document)
{
    if (!document.is())
        throw uno::RuntimeException("not opened");
    gActiveDocument = document;
}

// Saving comes first and throws when it fails, for example for a document that has no file yet;
// the document then stays open with its changes.
bool Close(const uno::Reference<lang::XComponent> &document, bool saveChanges)
{
    if (saveChanges)
        uno::Reference<frame::XStorable>(document, uno::UNO_QUERY_THROW)->store();
    return RunningApplication().CloseDocument(document);
}

// A shape of a document and what it is.
struct TShape
{
    // The object found on the page, used for selecting, sizing and, for a drawing shape, its
    // position.
    uno::Reference<uno::XInterface> Object;
    // The property set of that same object, not of the text box inside it, so fill and line
    // settings go to the outer shape.
    uno::Reference<beans::XPropertySet> Properties;
    // The text frame: the shape itself, or the text box a drawing shape holds.
    uno::Reference<text::XTextFrame> Frame;
    // A text frame draws its line as borders; a drawing shape has a line of its own.
    bool IsFrame = false;

    bool IsTextBox() const { return Frame.is(); }
};

// Sorts out the two kinds of text box. An object that is itself a text frame sets IsFrame; a
// drawing shape with its TextBox property on lends its inner frame, and IsFrame stays false. For
// other objects, such as a picture, Frame stays empty and IsTextBox() is false.
TShape ShapeOf(const uno::Reference<uno::XInterface> &object)
{
    TShape shape;
    shape.Object = object;
    shape.Properties = PropertiesOf(object);
    shape.Frame.set(object, uno::UNO_QUERY);
    shape.IsFrame = shape.Frame.is();
    if (!shape.IsFrame && HasProperty(shape.Properties, "TextBox") &&
        shape.Properties->getPropertyValue("TextBox").get<bool>())
        shape.Frame.set(shape.Properties->getPropertyValue("TextBoxContent"), uno::UNO_QUERY);
    return shape;
}

// Finds a shape by name for a string and by its 1-based place on the draw page otherwise, so the
// text "1" means a shape called 1 and the number 1 the first shape.
TShape FindShape(const uno::Reference<lang::XComponent> &document, const QVariant &which)
{
    const uno::Reference<container::XIndexAccess> page(TOfficeSession::DrawPage(document), uno::UNO_QUERY_THROW);
    if (which.typeId() == QMetaType::QString) {
        const rtl::OUString name = ToUno(which.toString());
        for (sal_Int32 i = 0; i < page->getCount(); ++i) {
            const uno::Reference<container::XNamed> named(page->getByIndex(i), uno::UNO_QUERY);
            // Names are compared with letter case, and the first match wins; objects on the page
            // that have no name are skipped.
            if (named.is() && named->getName() == name)
                return ShapeOf(named);
        }
        throw uno::RuntimeException("no such shape");
    }
    bool isNumber = false;
    const int index = which.toInt(&isNumber);
    // A value that is no number leaves index at 0, but the flag is tested too, so that the reason
    // for the refusal is plain; 0 and places beyond the last throw.
    if (!isNumber || index < 1 || index > page->getCount())
        throw uno::RuntimeException("no such shape");
    return ShapeOf(uno::Reference<uno::XInterface>(page->getByIndex(index - 1), uno::UNO_QUERY_THROW));
}

// The shape, when it is a text box of the active document; otherwise the routine
// answers false without touching it.
TShape TextBox(const QVariant &which)
{
    TShape shape = FindShape(ActiveDocument(), which);
    if (!shape.IsTextBox())
        throw uno::RuntimeException("not a text box");
    return shape;
}

// Runs a text-box routine: false for anything that is not a text box.
template<typename Call> bool OnTextBox(const QVariant &which, Call call)
{
    // The lookup runs inside the guard, so a missing office, document or shape and a shape without
    // text end as false in the same way, before the call has run.
    return OfficeCallsSucceed([&] {
        TShape shape = TextBox(which);
        return call(shape);
    });
}

// Swaps the red and blue bytes: the stored numbers have red in the low byte, the office has it in
// the third. 0x336699 has red 0x99, green 0x66 and blue 0x33 and becomes 0x996633.
sal_Int32 OfficeColour(int colour)
{
    const int red = colour & 0xFF;
    const int green = (colour >> 8) & 0xFF;
    const int blue = (colour >> 16) & 0xFF;
    return (red << 16) | (green << 8) | blue;
}

// The name stands for the frame in comparisons, as in WordReplaceFirst and WordClearTableBorders.
QString FrameName(const uno::Reference<text::XTextFrame> &frame)
{
    return FromUno(uno::Reference<container::XNamed>(frame, uno::UNO_QUERY_THROW)->getName());
}

// The name of the text frame a range of text lies in (through a table when it lies in
// a table cell); empty in the body. Frames compare by name: two references to one frame
// do not compare equal.
QString FrameNameOfRange(const uno::Reference<uno::XInterface> &range)
{
    const uno::Reference<beans::XPropertySet> properties = PropertiesOf(range);
    uno::Reference<text::XTextFrame> frame(properties->getPropertyValue("TextFrame"), uno::UNO_QUERY);
    if (!frame.is()) {
        const uno::Reference<text::XTextContent> table(properties->getPropertyValue("TextTable"), uno::UNO_QUERY);
        if (!table.is())
            return QString();
        // A table has no frame property to read here, so the question passes to the place where
        // the table is anchored. A cell of a table within another table climbs through both, until
        // a frame or the body is reached.
        return FrameNameOfRange(table->getAnchor());
    }
    return FrameName(frame);
}

// A text frame's line: its four borders.
const char *const kBorders[] = { "TopBorder", "LeftBorder", "BottomBorder", "RightBorder" };

// Reads the four borders in turn and gives the first one that has a width, so a frame with a line
// on one side still counts as having a line. When none has, the result has zero width, which
// callers test for.
table::BorderLine2 FrameBorder(const TShape &shape)
{
    table::BorderLine2 line;
    for (const char *border : kBorders) {
        shape.Properties->getPropertyValue(rtl::OUString::createFromAscii(border)) >>= line;
        if (line.LineWidth > 0 || line.OuterLineWidth > 0)
            return line;
    }
    return line;
}

// Writes the same line to the four sides; a frame whose sides differed has one uniform border
// afterwards.
void SetFrameBorder(const TShape &shape, const table::BorderLine2 &line)
{
    for (const char *border : kBorders)
        shape.Properties->setPropertyValue(rtl::OUString::createFromAscii(border), uno::Any(line));
}

table::BorderLine2 NewTextBoxLine()
{
    table::BorderLine2 line;
    line.LineStyle = table::BorderLineStyle::SOLID;
    // 0.75 points are about 26 hundredths of a millimetre. The width goes into both fields because
    // the readers here look at LineWidth and at OuterLineWidth.
    line.LineWidth = static_cast<sal_uInt32>(HmmFromPoints(kDefaultLineWeight));
    line.OuterLineWidth = static_cast<sal_Int16>(line.LineWidth);
    line.Color = 0;
    return line;
}

// The frame's line with a visible width, as a new text box's line when it has none.
table::BorderLine2 VisibleFrameBorder(const TShape &shape)
{
    const table::BorderLine2 line = FrameBorder(shape);
    // Setting a colour, weight or dash on a frame without a line starts from this default, so the
    // setting shows instead of being lost on a line of zero width.
    return line.LineWidth > 0 || line.OuterLineWidth > 0 ? line : NewTextBoxLine();
}

// One line of the table that links a dash number of the routines to the dash of a drawing shape
// and to the nearest border style of a text frame. Number 1, the solid line, has no entry and is
// handled by the routines themselves.
struct TDashStyle
{
    int Number;
    drawing::DashStyle Style;
    sal_Int16 Dots;
    sal_Int32 DotLength;
    sal_Int16 Dashes;
    sal_Int32 DashLength;
    // The gap between the marks, in the same unit as the two lengths.
    sal_Int32 Distance;
    // Borders take no dash lengths, so several numbers share one style: 4 and 7 are both DASHED, 5
    // and 8 both DASH_DOT, 2 and 3 both DOTTED.
    sal_Int16 BorderStyle;
};

// Dash lengths in percent of the line's width, as the office's relative dashes are.
const TDashStyle kDashStyles[] = {
    { 2, drawing::DashStyle_RECTRELATIVE, 1, 100, 0, 0, 100, table::BorderLineStyle::DOTTED },
    { 3, drawing::DashStyle_ROUNDRELATIVE, 1, 100, 0, 0, 200, table::BorderLineStyle::DOTTED },
    { 4, drawing::DashStyle_RECTRELATIVE, 0, 0, 1, 400, 300, table::BorderLineStyle::DASHED },
    { 5, drawing::DashStyle_RECTRELATIVE, 1, 100, 1, 400, 300, table::BorderLineStyle::DASH_DOT },
    { 6, drawing::DashStyle_RECTRELATIVE, 2, 100, 1, 400, 300, table::BorderLineStyle::DASH_DOT_DOT },
    { 7, drawing::DashStyle_RECTRELATIVE, 0, 0, 1, 800, 300, table::BorderLineStyle::DASHED },
    { 8, drawing::DashStyle_RECTRELATIVE, 1, 100, 1, 800, 300, table::BorderLineStyle::DASH_DOT },
};

// The nearest of the eight styles to a dash the office made (a loaded file's).
int DashStyleNumber(const drawing::LineDash &dash)
{
    const bool round = dash.Style == drawing::DashStyle_ROUND || dash.Style == drawing::DashStyle_ROUNDRELATIVE;
    const sal_Int32 longest = std::max(dash.DotLen, dash.DashLen);
    // When both kinds of mark are present, the smaller count is taken as the dashes and the rest
    // as the dots. Two dots with one dash, and one dot with two dashes, both give one dash and two
    // dots, which is number 6.
    const sal_Int16 dashes = dash.Dashes && dash.Dots ? std::min(dash.Dots, dash.Dashes) : dash.Dashes;
    const sal_Int16 dots = dash.Dots + dash.Dashes - dashes;
    // With one kind of mark only, its length decides between a dotted and a dashed line.
    if (!dashes || dots == 0) {
        if (longest <= 200 && !round && dash.Style != drawing::DashStyle_RECT)
            return 2;
        if (longest <= 200)
            return round ? 3 : 2;
        // 600 lies halfway between the table's dash lengths of 400 and 800: a dash of 500 is read
        // as number 4, one of 700 as number 7.
        return longest >= 600 ? 7 : 4;
    }
    if (dots >= 2)
        return 6;
    // One dot and one dash: the longer mark is measured against the same 600, giving the long form
    // 8 or the short form 5.
    return longest >= 600 ? 8 : 5;
}

// The component context that the office's services, such as the graphic provider and the number
// formatter, are created from; it throws when the office is not running.
uno::Reference<uno::XComponentContext> OfficeContext()
{
    TOfficeSession *application = Application();
    if (!application)
        throw uno::RuntimeException("no application");
    return application->Context();
}

uno::Reference<graphic::XGraphic> GraphicOfFile(const QString &fileName)
{
    // A missing file or a folder is refused before the office is asked, so the caller gets the
    // same exception for both.
    if (!QFileInfo(fileName).isFile())
        throw uno::RuntimeException("no such file");
    return graphic::GraphicProvider::create(OfficeContext())
        ->queryGraphic(NamedValues({ NamedValue("URL", uno::Any(FileUrlOf(fileName))) }));
}

uno::Reference<graphic::XGraphic> GraphicOfBytes(const QByteArray &bytes)
{
    // The office reads the picture from a stream over its own copy of the bytes, so no temporary
    // file is written and the caller's array need not outlive the call.
    uno::Sequence<sal_Int8> data(static_cast<sal_Int32>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), data.getArray());
    const uno::Reference<io::XInputStream> stream(
        io::SequenceInputStream::createStreamFromSequence(OfficeContext(), data), uno::UNO_QUERY_THROW);
    return graphic::GraphicProvider::create(OfficeContext())
        ->queryGraphic(NamedValues({ NamedValue("InputStream", uno::Any(stream)) }));
}

// Fills the shape with a picture, tiled or stretched; a preset texture carries its name,
// so that its kind can be told later.
void SetPictureFill(const TShape &shape, const uno::Reference<graphic::XGraphic> &picture, bool tiled,
                    const QString &presetName = QString())
{
    // The graphic provider may give back an empty reference for data it cannot read as a picture.
    // Stopping here leaves the shape's old fill as it was.
    if (!picture.is())
        throw uno::RuntimeException("no picture");
    const uno::Reference<awt::XBitmap> bitmap(picture, uno::UNO_QUERY_THROW);
    if (!presetName.isEmpty()) {
        // The bitmap table belongs to the active document, so the shape given must be one of that
        // document's.
        const uno::Reference<lang::XMultiServiceFactory> factory(ActiveDocument(), uno::UNO_QUERY_THROW);
        const uno::Reference<container::XNameContainer> bitmaps(
            factory->createInstance("com.sun.star.drawing.BitmapTable"), uno::UNO_QUERY_THROW);
        // A name that exists already would make insertByName throw; a texture used a second time
        // reuses the entry made the first time.
        if (!bitmaps->hasByName(ToUno(presetName)))
            bitmaps->insertByName(ToUno(presetName), uno::Any(bitmap));
    }
    // The fill is switched to a bitmap first, and then the bitmap and its mode are set.
    shape.Properties->setPropertyValue("FillStyle", uno::Any(drawing::FillStyle_BITMAP));
    if (presetName.isEmpty())
        shape.Properties->setPropertyValue("FillBitmap", uno::Any(bitmap));
    else
        shape.Properties->setPropertyValue("FillBitmapName", uno::Any(ToUno(presetName)));
    // Repeat makes a texture, stretch a single picture over the whole shape. WordGetTextureType
    // tells the two apart by this mode.
    shape.Properties->setPropertyValue("FillBitmapMode",
                                       uno::Any(tiled ? drawing::BitmapMode_REPEAT : drawing::BitmapMode_STRETCH));
}

// Followed by the texture's number, it makes the name under which a preset texture is stored in
// the document. WordGetTextureType knows a preset by this beginning, so changing it would make
// presets in documents saved earlier read as user textures.
const QString kPresetTexturePrefix = QStringLiteral("ornavik-preset-texture-");

// The page style the document's first page uses.
uno::Reference<beans::XPropertySet> FirstPageStyle(const uno::Reference<lang::XComponent> &document)
{
    const uno::Reference<text::XText> body = BodyOf(document);
    rtl::OUString styleName;
    // The style in force is read at the very start of the body, with a cursor made there, so the
    // visible cursor stays where it is.
    PropertiesOf(body->createTextCursorByRange(body->getStart()))->getPropertyValue("PageStyleName") >>= styleName;
    const uno::Reference<container::XNameAccess> families =
        uno::Reference<style::XStyleFamiliesSupplier>(document, uno::UNO_QUERY_THROW)->getStyleFamilies();
    const uno::Reference<container::XNameAccess> pageStyles(families->getByName("PageStyles"), uno::UNO_QUERY_THROW);
    // An unknown style name makes getByName throw, so the calling routine fails and does not
    // change some other page style.
    return uno::Reference<beans::XPropertySet>(pageStyles->getByName(styleName), uno::UNO_QUERY_THROW);
}

// The word processor measures the top and bottom margins to the body, with the header
// and footer inside them; our office measures them to the header and footer.
sal_Int32 HeaderPart(const uno::Reference<beans::XPropertySet> &style, const char *on, const char *height)
{
    // The height is counted only while the header or footer is switched on; when it is off the
    // part is 0 and the two ways of measuring agree.
    return style->getPropertyValue(rtl::OUString::createFromAscii(on)).get<bool>()
        ? style->getPropertyValue(rtl::OUString::createFromAscii(height)).get<sal_Int32>()
        : 0;
}

void SetMargin(const uno::Reference<beans::XPropertySet> &style, const char *name, double points)
{
    // A top margin of 72 points is 2540 hundredths of a millimetre; with a header 1000 high, 1540
    // is stored, and WordPageMetrics adds the 1000 again.
    sal_Int32 value = HmmFromPoints(points);
    if (!qstrcmp(name, "TopMargin"))
        value -= HeaderPart(style, "HeaderIsOn", "HeaderHeight");
    else if (!qstrcmp(name, "BottomMargin"))
        value -= HeaderPart(style, "FooterIsOn", "FooterHeight");
    // A header taller than the wanted margin would give a negative value, which is stored as 0:
    // 2540 − 3000 becomes 0, and the body then starts below the header.
    style->setPropertyValue(rtl::OUString::createFromAscii(name), uno::Any(std::max<sal_Int32>(value, 0)));
}

// The office's number format code for a date and time picture of the word processor:
// "d", "dd", "ddd", "dddd", "M" ... "yyyy", "H", "HH", "h", "hh", "m", "mm", "s", "ss",
// 'literal text', "AM/PM".
rtl::OUString DateFormatCode(const QString &picture)
{
    QString code;
    // Set once an hour has been written, as the office's code has one letter for months and
    // minutes and takes its meaning from the place.
    bool afterHour = false;
    for (qsizetype i = 0; i < picture.size();) {
        const QChar c = picture[i];
        qsizetype run = 1;
        // A run of one letter is read as a unit, since its length chooses the form: in
        // "dd.MM.yyyy" the runs are 2, 1, 2, 1 and 4 characters long, and the result is
        // "DD.MM.YYYY".
        while (i + run < picture.size() && picture[i + run] == c)
            ++run;
        if (c == QLatin1Char('\'')) {
            const qsizetype end = picture.indexOf(QLatin1Char('\''), i + 1);
            // Quoted text goes over in double quotes, the office's own way to mark literal text.
            // When the closing quote is missing, the rest of the picture is taken as literal.
            const QString literal = picture.mid(i + 1, (end < 0 ? picture.size() : end) - i - 1);
            code += QLatin1Char('"') + literal + QLatin1Char('"');
            i = end < 0 ? picture.size() : end + 1;
            // The index has already been moved past the literal, so the step at the end of the
            // loop must be skipped.
            continue;
        }
        switch (c.unicode()) {
        case 'd':
            code += run >= 4 ? QStringLiteral("NNNN")
                : run == 3   ? QStringLiteral("NN")
                             : QString(run, QLatin1Char('D'));
            break;
        case 'M':
            // Runs longer than four are cut to four, the full name of the month.
            code += QString(std::min<qsizetype>(run, 4), QLatin1Char('M'));
            break;
        case 'y':
            // One or two letters give a year of two digits, three or more the full year.
            code += run <= 2 ? QStringLiteral("YY") : QStringLiteral("YYYY");
            break;
        case 'H':
        case 'h':
            // Our office has no twelve-hour clock without AM/PM: the hour is 24-hour.
            code += QString(std::min<qsizetype>(run, 2), QLatin1Char('H'));
            afterHour = true;
            break;
        case 'm':
            // After an hour "MM" means minutes to our office, as "mm" does here.
            code += afterHour ? QString(std::min<qsizetype>(run, 2), QLatin1Char('M')) : QStringLiteral("MM");
            break;
        case 's':
            code += QString(std::min<qsizetype>(run, 2), QLatin1Char('S'));
            break;
        default:
            // Letters without a meaning here are quoted so that the office does not read them as
            // codes of its own; dots, colons and spaces pass through as they are.
            if (c.isLetter())
                code += QLatin1Char('"') + QString(run, c) + QLatin1Char('"');
            else
                code += QString(run, c);
            break;
        }
        i += run;
    }
    return ToUno(code);
}

// The format's number in the document's formats, added when it has none yet.
sal_Int32 DateFormatKey(const uno::Reference<lang::XComponent> &document, const QString &picture)
{
    const uno::Reference<util::XNumberFormats> formats =
        uno::Reference<util::XNumberFormatsSupplier>(document, uno::UNO_QUERY_THROW)->getNumberFormats();
    // The locale belongs to the format, so names of months and days come out in Russian whatever
    // language the office itself uses.
    const lang::Locale russian("ru", "RU", "");
    const rtl::OUString code = DateFormatCode(picture);
    // queryKey answers −1 for a code the document does not have yet. Looking first keeps repeated
    // calls with one picture from adding the format again.
    const sal_Int32 key = formats->queryKey(code, russian, false);
    return key >= 0 ? key : formats->addNew(code, russian);
}

} // namespace

// Tells what WordStart left behind; it does not ask the office.
bool WordStarted()
{
    return gStarted;
}

// Turns the exception of ActiveDocument into an empty reference, so callers outside the guarded
// routines need to test just that.
uno::Reference<lang::XComponent> WordActiveDocumentObject()
{
    try {
        return ActiveDocument();
    } catch (...) {
        return {};
    }
}

// Makes sure an office runs. A running one is kept with its documents and its visibility; one that
// has ended is replaced, and what was remembered about it is reset.
bool WordStart()
{
    gStarted = true;
    if (Application())
        return true;
    // Assigning the new session destroys the old one, if there was one. The references cleared
    // below pointed into that old office.
    gApplication = std::make_unique<TOfficeSession>(OfficeProfilesFolder());
    gVisible = false;
    gActiveDocument.clear();
    gCurrentDocument.clear();
    if (gApplication->Start())
        return true;
    // A session that failed to start is not kept, so the next WordStart begins with a new one.
    gApplication.reset();
    gStarted = false;
    return false;
}

bool WordAddDocument()
{
    return OfficeCallsSucceed([] {
        TOfficeSession *application = Application();
        if (!application)
            return false;
        // The document is made hidden or shown as WordSetVisible last asked, so it follows the
        // documents that are open already.
        Opened(application->NewDocument(TOfficeDocumentKind::Text, gVisible));
        return true;
    });
}

bool WordInsertText(const QString &text, bool after)
{
    return OfficeCallsSucceed([&] {
        const uno::Reference<text::XText> body = BodyOf(ActiveDocument());
        // The range at the body's end or start is empty and nothing is absorbed, so the text is
        // added and existing text stays.
        body->insertString(after ? body->getEnd() : body->getStart(), ToUno(text), false);
        return true;
    });
}

// Stores the active document under the given name; both a failing store and a missing document
// come back as false.
bool WordSaveAs(const QString &fileName)
{
    return OfficeCallsSucceed([&] { return RunningApplication().StoreDocument(ActiveDocument(), fileName); });
}

bool WordCloseDocument()
{
    // Closed without saving, so changes since the last save are lost; a caller that wants them
    // saves first.
    return OfficeCallsSucceed([] { return Close(ActiveDocument(), false); });
}

bool WordQuit()
{
    // With no session held there is nothing to quit and the answer is false, as on a second call.
    // An office that has ended by itself still has its session here and gives true.
    if (!gApplication)
        return false;
    gApplication->Quit();
    gApplication.reset();
    // The references are cleared along with the session, so no later routine meets a document of
    // the office that has gone.
    gActiveDocument.clear();
    gCurrentDocument.clear();
    return true;
}

bool WordOpenDocument(const QString &fileName)
{
    return OfficeCallsSucceed([&] {
        TOfficeSession *application = Application();
        if (!application)
            return false;
        // When opening gives no document, Opened throws and the guard answers false, with the
        // document remembered before unchanged.
        Opened(application->OpenDocument(fileName, gVisible));
        return true;
    });
}

bool WordGoToStart()
{
    return OfficeCallsSucceed([] {
        // The false argument means no selection is stretched to the start; one that exists is
        // given up.
        ViewCursor(ActiveDocument())->gotoStart(false);
        return true;
    });
}

// Searches from the cursor onwards without letter case and selects the hit. The search does not
// begin again at the top, so a caller that wants the whole text calls WordGoToStart first.
bool WordFind(const QString &text)
{
    return OfficeCallsSucceed([&] {
        const uno::Reference<lang::XComponent> document = ActiveDocument();
        const uno::Reference<util::XSearchable> searchable(document, uno::UNO_QUERY_THROW);
        const uno::Reference<util::XSearchDescriptor> descriptor = searchable->createSearchDescriptor();
        descriptor->setSearchString(ToUno(text));
        PropertiesOf(descriptor)->setPropertyValue("SearchCaseSensitive", uno::Any(false));
        const uno::Reference<text::XTextViewCursor> cursor = ViewCursor(document);
        // Starting from the end of the selection makes repeated calls go from hit to hit, since
        // the last hit is what is selected.
        const uno::Reference<uno::XInterface> found = searchable->findNext(cursor->getEnd(), descriptor);
        if (!found.is())
            return false;
        Select(document, uno::Any(found));
        return true;
    });
}

bool WordAddTable(int rows, int columns, int &count)
{
    return OfficeCallsSucceed([&] {
        const uno::Reference<lang::XComponent> document = ActiveDocument();
        const uno::Reference<text::XTextTable> table(
            uno::Reference<lang::XMultiServiceFactory>(document, uno::UNO_QUERY_THROW)
                ->createInstance("com.sun.star.text.TextTable"),
            uno::UNO_QUERY_THROW);
        // The size has to be given before the table goes into the text; initialize is refused once
        // it is there.
        table->initialize(rows, columns);
        const uno::Reference<text::XTextViewCursor> cursor = ViewCursor(document);
        // The cursor's own text is used, not the body, because the cursor may stand in a text box
        // or a cell, and a range must be inserted through the text it lies in. The last argument
        // lets the table replace what is selected.
        cursor->getText()->insertTextContent(RangeOf(cursor),
                                             uno::Reference<text::XTextContent>(table, uno::UNO_QUERY_THROW), true);
        // Counted after the insertion over the whole document, so it is the new number of tables
        // and not necessarily the number of the new one.
        count = Tables(document)->getCount();
        return true;
    });
}

bool WordSetCellText(int table, int row, int column, const QString &text)
{
    return OfficeCallsSucceed([&] {
        const uno::Reference<table::XCellRange> cells(TableAt(ActiveDocument(), table), uno::UNO_QUERY_THROW);
        // The office takes the column first and counts from 0: row 2, column 3 becomes the
        // position (2, 1). The text replaces what the cell held, and a place outside the table
        // throws and answers false.
        uno::Reference<text::XText>(cells->getCellByPosition(column - 1, row - 1), uno::UNO_QUERY_THROW)
            ->setString(ToUno(text));
        return true;
    });
}

bool WordAddTableRow(int table)
{
    return OfficeCallsSucceed([&] {
        const uno::Reference<table::XTableRows> rows = TableAt(ActiveDocument(), table)->getRows();
        // The index equal to the row count lies just after the last row, so the new row is
        // appended.
        rows->insertByIndex(rows->getCount(), 1);
        return true;
    });
}

bool WordSetVisible(bool visible)
{
    return OfficeCallsSucceed([&] {
        TOfficeSession *application = Application();
        // A headless office has no windows: asking it to show is refused before the setting
        // changes, while asking it to hide succeeds with nothing to do.
        if (!application || (visible && application->IsHeadless()))
            return false;
        // Remembered before the windows are touched, so documents opened later follow it even if
        // one window could not be changed.
        gVisible = visible;
        bool shown = true;
        // ShowDocument stands before "&& shown", so the remaining documents are still handled
        // after one has failed; the answer is true only if they all succeeded.
        for (const uno::Reference<lang::XComponent> &document : application->Documents())
            shown = (application->IsHeadless() || application->ShowDocument(document, visible)) && shown;
        return shown;
    });
}

// Writes the present date and time at the cursor by a date picture, either as a field the office
// keeps up to date or as plain text.
bool WordInsertDateTime(const QString &format, bool asField)
{
    return OfficeCallsSucceed([&] {
        const uno::Reference<lang::XComponent> document = ActiveDocument();
        const uno::Reference<text::XTextViewCursor> cursor = ViewCursor(document);
        const sal_Int32 key = DateFormatKey(document, format);
        if (asField) {
            const uno::Reference<text::XTextContent> field(
                uno::Reference<lang::XMultiServiceFactory>(document, uno::UNO_QUERY_THROW)
                    ->createInstance("com.sun.star.text.TextField.DateTime"),
                uno::UNO_QUERY_THROW);
            PropertiesOf(field)->setPropertyValue("NumberFormat", uno::Any(key));
            // Not fixed, so the field shows the current time when it is refreshed, not the time it
            // was inserted.
            PropertiesOf(field)->setPropertyValue("IsFixed", uno::Any(false));
            cursor->getText()->insertTextContent(RangeOf(cursor), field, true);
            return true;
        }
        // As text: today's date written by the same format.
        const QDateTime now = QDateTime::currentDateTime();
        // The office counts days from 30 December 1899, with the time as a fraction of a day: 1
        // January 2000 at 18:00 is 36526.75. 86400000 is the number of milliseconds in a day.
        const double serial = QDate(1899, 12, 30).daysTo(now.date()) + now.time().msecsSinceStartOfDay() / 86400000.0;
        const uno::Reference<util::XNumberFormatter> formatter(
            OfficeContext()->getServiceManager()->createInstanceWithContext("com.sun.star.util.NumberFormatter",
                                                                            OfficeContext()),
            uno::UNO_QUERY_THROW);
        // The key is a number in this document's own formats, so the formatter must be attached to
        // them before it can convert by that key.
        formatter->attachNumberFormatsSupplier(
            uno::Reference<util::XNumberFormatsSupplier>(document, uno::UNO_QUERY_THROW));
        // Replaces the selection, or inserts at the cursor when nothing is selected.
        cursor->setString(formatter->convertNumberToString(key, serial));
        return true;
    });
}

// The name as DocumentNamed compares it, so it can be handed to the routines that take a document
// name; empty when there is no document.
QString WordActiveDocumentName()
{
    try {
        return TOfficeSession::DocumentName(ActiveDocument());
    } catch (...) {
        return QString();
    }
}

bool WordActiveDocumentSaved()
{
    // True when there are no unsaved changes. False has two meanings, changes or no document to
    // ask, as an error gives the same answer.
    return OfficeCallsSucceed(
        [] { return !uno::Reference<util::XModifiable>(ActiveDocument(), uno::UNO_QUERY_THROW)->isModified(); });
}

bool WordSaveActiveDocument()
{
    return OfficeCallsSucceed([] {
        // Writes to the file the document already has. A new document without one makes store
        // throw, and the answer is false.
        uno::Reference<frame::XStorable>(ActiveDocument(), uno::UNO_QUERY_THROW)->store();
        return true;
    });
}

// Saves the document of that name under another file. The name is both input and output: storing
// renames the document, and the caller needs the new name to address it again.
bool WordSaveDocumentAs(QString &documentName, const QString &fileName)
{
    return OfficeCallsSucceed([&] {
        if (!RunningApplication().StoreDocument(DocumentNamed(documentName), fileName))
            return false;
        // Changed only after the store has succeeded, so on failure the caller still holds a name
        // that works; "a/b.odt" gives "b.odt".
        documentName = QFileInfo(fileName).fileName();
        return true;
    });
}

bool WordCloseCurrentDocument()
{
    return OfficeCallsSucceed([] {
        const uno::Reference<lang::XComponent> document = CurrentDocument();
        // Forgotten before the closing, so there is no current document afterwards even if the
        // closing fails. The local reference keeps it usable until then.
        gCurrentDocument.clear();
        return Close(document, false);
    });
}

bool WordCloseActiveDocument(bool saveChanges)
{
    // With saveChanges false the changes are dropped; with it true a failed save keeps the
    // document open.
    return OfficeCallsSucceed([&] { return Close(ActiveDocument(), saveChanges); });
}

bool WordCloseDocumentByName(const QString &documentName, bool saveChanges)
{
    return OfficeCallsSucceed([&] { return Close(DocumentNamed(documentName), saveChanges); });
}

bool WordSaveAndCloseDocument(const QString &documentName, const QString &fileName, bool save)
{
    // Without saving, the file name is not used and the document is just closed.
    if (!save)
        return WordCloseDocumentByName(documentName, false);
    QString name = documentName;
    // The copy is updated by the first call, so the second looks for the new name. If the save
    // fails the second is not reached and the document stays open; closing need not save again.
    return WordSaveDocumentAs(name, fileName) && WordCloseDocumentByName(name, false);
}

bool WordOpenCurrentDocument(const QString &fileName)
{
    return OfficeCallsSucceed([&] {
        TOfficeSession *application = Application();
        if (!application)
            return false;
        const uno::Reference<lang::XComponent> document = application->OpenDocument(fileName, gVisible);
        // Opened throws when there is no document, so the line after it is not reached and the
        // former current document stays.
        Opened(document);
        gCurrentDocument = document;
        return true;
    });
}

bool WordActivate()
{
    // Brings the active document's window forward, but only while documents are shown; a hidden
    // application stays hidden and the answer is false.
    return OfficeCallsSucceed([] { return gVisible && RunningApplication().ShowDocument(ActiveDocument(), true); });
}

bool WordMaximize()
{
    return OfficeCallsSucceed([] {
        // Without a window system there is nothing to maximize, so this is refused before the
        // window is asked for.
        if (RunningApplication().IsHeadless())
            return false;
        // The container window is the outer one that holds the menus and the document, the one
        // that can be maximized.
        const uno::Reference<awt::XTopWindow2> window(
            TOfficeSession::ViewController(ActiveDocument())->getFrame()->getContainerWindow(), uno::UNO_QUERY_THROW);
        window->setIsMaximized(true);
        return true;
    });
}

bool WordSetSelectionText(const QString &text)
{
    return OfficeCallsSucceed([&] {
        const uno::Reference<text::XTextViewCursor> cursor = ViewCursor(ActiveDocument());
        // A collapsed view cursor in a table cell of a text box takes no string: the text
        // goes in at its place instead, and is selected as the string would be.
        if (cursor->isCollapsed()) {
            const uno::Reference<text::XTextCursor> inserted =
                cursor->getText()->createTextCursorByRange(cursor->getStart());
            // The text cursor covers nothing before the call; with the last argument true it takes
            // in the inserted text, which gives the range to select below.
            cursor->getText()->insertString(uno::Reference<text::XTextRange>(inserted, uno::UNO_QUERY_THROW),
                                            ToUno(text), true);
            cursor->gotoRange(inserted->getStart(), false);
            // The second move stretches the selection from the start to the end, so both branches
            // leave the new text selected.
            cursor->gotoRange(inserted->getEnd(), true);
        } else {
            cursor->setString(ToUno(text));
        }
        return true;
    });
}

// Replaces one occurrence and selects the new text. If the first shape of the page is a text box
// the search is held to that box, else it runs from the cursor onwards.
bool WordReplaceFirst(const QString &findText, const QString &newText)
{
    return OfficeCallsSucceed([&] {
        const uno::Reference<lang::XComponent> document = ActiveDocument();
        const uno::Reference<util::XSearchable> searchable(document, uno::UNO_QUERY_THROW);
        const uno::Reference<util::XSearchDescriptor> descriptor = searchable->createSearchDescriptor();
        descriptor->setSearchString(ToUno(findText));
        PropertiesOf(descriptor)->setPropertyValue("SearchCaseSensitive", uno::Any(false));
        uno::Reference<text::XTextRange> found;
        TShape first;
        // A document without shapes is an ordinary case here, so the exception of FindShape is
        // swallowed and first stays empty, which is then no text box.
        try {
            first = FindShape(document, 1);
        } catch (const uno::Exception &) {
        }
        if (first.IsTextBox()) {
            // Only inside that text box (its tables included).
            const QString frame = FrameName(first.Frame);
            // The office has no search within one frame here, so the hits of the whole document
            // are gathered and the first one lying in this frame is taken.
            const uno::Reference<container::XIndexAccess> hits = searchable->findAll(descriptor);
            for (sal_Int32 i = 0; i < hits->getCount() && !found.is(); ++i) {
                const uno::Reference<text::XTextRange> hit(hits->getByIndex(i), uno::UNO_QUERY_THROW);
                if (FrameNameOfRange(hit) == frame)
                    found = hit;
            }
        } else {
            // A search without a result sets found to an empty reference, which the test below
            // answers with false.
            found.set(searchable->findNext(ViewCursor(document)->getEnd(), descriptor), uno::UNO_QUERY);
        }
        if (!found.is())
            return false;
        found->setString(ToUno(newText));
        // The range covers the replacement now, so a WordFind after this goes on behind it and
        // does not meet the new text again.
        Select(document, uno::Any(found));
        return true;
    });
}

bool WordShowPageSetupDialog(QString &errorText)
{
    try {
        RunningApplication().RunCommand(ActiveDocument(), ".uno:PageDialog");
        return true;
    } catch (const uno::Exception &error) {
        // The office's own message is passed on; the text is written only on failure, so a caller
        // reads it after a false answer.
        errorText = FromUno(error.Message);
        return false;
    } catch (...) {
        // Anything that is not an exception of the office has no message to read, so a fixed text
        // is given.
        errorText = QStringLiteral("no application");
        return false;
    }
}

bool WordShowBordersDialog()
{
    return OfficeCallsSucceed([] {
        // The borders and fill of the selected text box, else of the paragraph.
        const uno::Reference<lang::XComponent> document = ActiveDocument();
        const uno::Any selection =
            uno::Reference<view::XSelectionSupplier>(TOfficeSession::ViewController(document), uno::UNO_QUERY_THROW)
                ->getSelection();
        const uno::Reference<lang::XServiceInfo> selected(selection, uno::UNO_QUERY);
        // A selected text frame reports the frame service itself, while selected drawing shapes
        // come as a collection, so each has its own test and dialog. A text selection matches
        // neither and gets the paragraph's dialog.
        if (selected.is() && selected->supportsService("com.sun.star.text.TextFrame"))
            RunningApplication().RunCommand(ActiveDocument(), ".uno:FrameDialog");
        else if (selected.is() && selected->supportsService("com.sun.star.drawing.Shapes"))
            RunningApplication().RunCommand(ActiveDocument(), ".uno:FormatLine");
        else
            RunningApplication().RunCommand(ActiveDocument(), ".uno:BorderDialog");
        return true;
    });
}

bool WordShowFontDialog()
{
    return OfficeCallsSucceed([] {
        RunningApplication().RunCommand(ActiveDocument(), ".uno:FontDialog");
        return true;
    });
}

// Measures the first page's style in points, with the header and footer counted as part of the
// margins, the same way SetMargin takes them.
bool WordPageMetrics(double &pageWidth, double &pageHeight, double &usableWidth, double &usableHeight, double &left,
                     double &right, double &top, double &bottom)
{
    try {
        const uno::Reference<beans::XPropertySet> style = FirstPageStyle(ActiveDocument());
        const auto points = [&style](const char *name) {
            return PointsFromHmm(style->getPropertyValue(rtl::OUString::createFromAscii(name)).get<sal_Int32>());
        };
        // The values are read into locals first, so the caller's variables are set together once
        // no further read can fail.
        const double width = points("Width");
        const double height = points("Height");
        const double leftMargin = points("LeftMargin");
        const double rightMargin = points("RightMargin");
        const double topMargin = points("TopMargin") + PointsFromHmm(HeaderPart(style, "HeaderIsOn", "HeaderHeight"));
        const double bottomMargin =
            points("BottomMargin") + PointsFromHmm(HeaderPart(style, "FooterIsOn", "FooterHeight"));
        pageWidth = width;
        pageHeight = height;
        usableWidth = width - leftMargin - rightMargin;
        // With a height of 842, a top margin of 36, a header part of 20 and a bottom margin of 56
        // without a footer, 730 points are left for the body.
        usableHeight = height - topMargin - bottomMargin;
        left = leftMargin;
        right = rightMargin;
        top = topMargin;
        bottom = bottomMargin;
        return true;
    } catch (...) {
        // On failure the outputs are zeroed, so a caller that ignores the answer does not compute
        // with old values.
        pageWidth = pageHeight = usableWidth = usableHeight = left = right = top = bottom = 0;
        return false;
    }
}

bool WordSetLeftTopMargins(double left, double top)
{
    return OfficeCallsSucceed([&] {
        // Changing the style changes the pages that use it, not just the first one.
        const uno::Reference<beans::XPropertySet> style = FirstPageStyle(ActiveDocument());
        SetMargin(style, "LeftMargin", left);
        SetMargin(style, "TopMargin", top);
        return true;
    });
}

bool WordSetPageSize(double width, double height)
{
    return OfficeCallsSucceed([&] {
        const uno::Reference<beans::XPropertySet> style = FirstPageStyle(ActiveDocument());
        // The landscape flag is cleared whatever the proportions, and the width and height are
        // then written as given; a caller wanting a wide page passes the larger number as the
        // width.
        style->setPropertyValue("IsLandscape", uno::Any(false));
        style->setPropertyValue("Width", uno::Any(HmmFromPoints(width)));
        style->setPropertyValue("Height", uno::Any(HmmFromPoints(height)));
        return true;
    });
}

bool WordSetMargins(double left, double right, double top, double bottom)
{
    return OfficeCallsSucceed([&] {
        const uno::Reference<beans::XPropertySet> style = FirstPageStyle(ActiveDocument());
        // The vertical margins are corrected for the header and footer as they are now, so
        // switching one on later shifts the body.
        SetMargin(style, "LeftMargin", left);
        SetMargin(style, "TopMargin", top);
        SetMargin(style, "BottomMargin", bottom);
        SetMargin(style, "RightMargin", right);
        return true;
    });
}

bool WordShowTableGridlines(bool show)
{
    return OfficeCallsSucceed([&] {
        // A setting of this window's view, not of the document: it changes what is seen on the
        // screen, not the table's own borders.
        PropertiesOf(uno::Reference<view::XViewSettingsSupplier>(TOfficeSession::ViewController(ActiveDocument()),
                                                                 uno::UNO_QUERY_THROW)
                         ->getViewSettings())
            ->setPropertyValue("ShowTableBoundaries", uno::Any(show));
        return true;
    });
}

namespace {

// One word right or left, as the word processor moves: a selection first collapses to
// its end or start, which counts as the move.
bool MoveByWord(bool right)
{
    return OfficeCallsSucceed([&] {
        const uno::Reference<text::XTextViewCursor> view = ViewCursor(ActiveDocument());
        // Must be read before the collapse below, after which the cursor would look collapsed in
        // either case.
        const bool collapsed = view->isCollapsed();
        if (right)
            view->collapseToEnd();
        else
            view->collapseToStart();
        if (collapsed) {
            // The view cursor cannot move by words, so a text cursor made at its place does, and
            // the view cursor is then put where that one stopped.
            const uno::Reference<text::XTextCursor> cursor = view->getText()->createTextCursorByRange(RangeOf(view));
            const uno::Reference<text::XWordCursor> words(cursor, uno::UNO_QUERY_THROW);
            if (right)
                words->gotoNextWord(false);
            else
                words->gotoPreviousWord(false);
            view->gotoRange(RangeOf(cursor), false);
        }
        return true;
    });
}

} // namespace

bool WordCursorRight()
{
    return MoveByWord(true);
}

bool WordCursorLeft()
{
    return MoveByWord(false);
}

// Makes a text frame at the start of the document's body, places it by points from its paragraph,
// and hands back the name the other text-box routines can find it by.
bool WordAddTextBox(QString &name, double left, double top, double width, double height)
{
    return OfficeCallsSucceed([&] {
        const uno::Reference<lang::XComponent> document = ActiveDocument();
        const uno::Reference<text::XTextFrame> frame(
            uno::Reference<lang::XMultiServiceFactory>(document, uno::UNO_QUERY_THROW)
                ->createInstance("com.sun.star.text.TextFrame"),
            uno::UNO_QUERY_THROW);
        const uno::Reference<beans::XPropertySet> properties = PropertiesOf(frame);
        // As the word processor makes one: anchored to the paragraph, placed from the
        // column and the paragraph, a fixed size, a thin black line.
        properties->setPropertyValue("AnchorType", uno::Any(text::TextContentAnchorType_AT_PARAGRAPH));
        // The fixed size keeps the frame from growing with its text.
        properties->setPropertyValue("SizeType", uno::Any(text::SizeType::FIX));
        // No orientation means that the position set below is used; with left or centre, say, the
        // office would work out the place itself.
        properties->setPropertyValue("HoriOrient", uno::Any(text::HoriOrientation::NONE));
        properties->setPropertyValue("HoriOrientRelation", uno::Any(text::RelOrientation::FRAME));
        properties->setPropertyValue("VertOrient", uno::Any(text::VertOrientation::NONE));
        properties->setPropertyValue("VertOrientRelation", uno::Any(text::RelOrientation::FRAME));
        uno::Reference<drawing::XShape>(frame, uno::UNO_QUERY_THROW)
            ->setSize(awt::Size(HmmFromPoints(width), HmmFromPoints(height)));
        const uno::Reference<text::XText> body = BodyOf(document);
        body->insertTextContent(body->getStart(), uno::Reference<text::XTextContent>(frame, uno::UNO_QUERY_THROW),
                                false);
        properties->setPropertyValue("HoriOrientPosition", uno::Any(HmmFromPoints(left)));
        properties->setPropertyValue("VertOrientPosition", uno::Any(HmmFromPoints(top)));
        SetFrameBorder(ShapeOf(frame), NewTextBoxLine());
        // Read after the insertion, when the frame is part of the document and has its name there.
        name = FrameName(frame);
        return true;
    });
}

bool WordSelectShape(const QVariant &shape)
{
    return OfficeCallsSucceed([&] {
        const uno::Reference<lang::XComponent> document = ActiveDocument();
        // The outer object is selected, so this works for pictures and drawings too and not just
        // for text boxes.
        Select(document, uno::Any(FindShape(document, shape).Object));
        return true;
    });
}

// Tells whether a shape is selected or the cursor stands in a text box. The variable is set to
// true in that case and is otherwise left as it was, so the returned value is the one to test.
bool WordSelectionInShape(bool &inside)
{
    return OfficeCallsSucceed([&] {
        const uno::Reference<lang::XComponent> document = ActiveDocument();
        const uno::Any selection =
            uno::Reference<view::XSelectionSupplier>(TOfficeSession::ViewController(document), uno::UNO_QUERY_THROW)
                ->getSelection();
        const uno::Reference<lang::XServiceInfo> selected(selection, uno::UNO_QUERY);
        bool inShape = selected.is() &&
            (selected->supportsService("com.sun.star.text.TextFrame") ||
             selected->supportsService("com.sun.star.drawing.Shapes") ||
             selected->supportsService("com.sun.star.drawing.Shape"));
        // The selection is then text: the frame around the cursor decides, also when the cursor is
        // in a table inside that frame.
        if (!inShape)
            inShape = !FrameNameOfRange(ViewCursor(document)).isEmpty();
        if (!inShape)
            return false;
        inside = true;
        return true;
    });
}

namespace {

// The text of a story as the word processor reads it: every paragraph and every cell of
// its tables, each ended by CR.
QString StoryText(const uno::Reference<text::XText> &story)
{
    // A story with the paragraph "A" and a table of two cells "x" and "y" gives A, CR, x, CR, y,
    // CR. Cells are stories too, so nested tables are read by the same method.
    QString text;
    const uno::Reference<container::XEnumeration> parts =
        uno::Reference<container::XEnumerationAccess>(story, uno::UNO_QUERY_THROW)->createEnumeration();
    while (parts->hasMoreElements()) {
        const uno::Reference<uno::XInterface> part(parts->nextElement(), uno::UNO_QUERY_THROW);
        const uno::Reference<text::XTextTable> table(part, uno::UNO_QUERY);
        if (table.is()) {
            for (const rtl::OUString &cell : table->getCellNames())
                text += StoryText(uno::Reference<text::XText>(table->getCellByName(cell), uno::UNO_QUERY_THROW));
            continue;
        }
        const uno::Reference<text::XTextRange> paragraph(part, uno::UNO_QUERY);
        if (paragraph.is())
            text += FromUno(paragraph->getString()) + QLatin1Char('\r');
    }
    return text;
}

// Shared by the active and the current document's routines; the text is written only when the
// shape is a text box.
bool ReadTextBoxText(const uno::Reference<lang::XComponent> &document, const QVariant &which, QString &text)
{
    return OfficeCallsSucceed([&] {
        const TShape shape = FindShape(document, which);
        if (!shape.IsTextBox())
            return false;
        text = StoryText(shape.Frame->getText());
        return true;
    });
}

// The place from the shape's anchor: a frame keeps it as its orientation's position; a
// drawing shape's is its position, as a loaded file gives it.
awt::Point PositionOf(const TShape &shape)
{
    if (!shape.IsFrame)
        return uno::Reference<drawing::XShape>(shape.Object, uno::UNO_QUERY_THROW)->getPosition();
    // The two numbers are the distances in hundredths of a millimetre that SetPosition writes.
    return awt::Point(shape.Properties->getPropertyValue("HoriOrientPosition").get<sal_Int32>(),
                      shape.Properties->getPropertyValue("VertOrientPosition").get<sal_Int32>());
}

void SetPosition(const TShape &shape, double left, double top)
{
    // The orientation is set to none before the distance, as a shape aligned to a side or the
    // centre would not use the distance.
    shape.Properties->setPropertyValue("HoriOrient", uno::Any(text::HoriOrientation::NONE));
    shape.Properties->setPropertyValue("HoriOrientPosition", uno::Any(HmmFromPoints(left)));
    shape.Properties->setPropertyValue("VertOrient", uno::Any(text::VertOrientation::NONE));
    shape.Properties->setPropertyValue("VertOrientPosition", uno::Any(HmmFromPoints(top)));
}

void SetSize(const TShape &shape, sal_Int32 width, sal_Int32 height)
{
    // A drawing shape has no such property, so it is set for frames alone; with it the height is
    // kept as given even if the text is longer.
    if (shape.IsFrame)
        shape.Properties->setPropertyValue("SizeType", uno::Any(text::SizeType::FIX));
    uno::Reference<drawing::XShape>(shape.Object, uno::UNO_QUERY_THROW)->setSize(awt::Size(width, height));
}

} // namespace

bool WordTextBoxText(const QVariant &shape, QString &text)
{
    // The guard here is needed besides the one inside: ActiveDocument is evaluated before the
    // inner one begins, and its exception would otherwise escape.
    return OfficeCallsSucceed([&] { return ReadTextBoxText(ActiveDocument(), shape, text); });
}

bool WordCurrentTextBoxText(const QVariant &shape, QString &text)
{
    // Reads from the document WordOpenCurrentDocument opened, even while another one has the
    // focus.
    return OfficeCallsSucceed([&] { return ReadTextBoxText(CurrentDocument(), shape, text); });
}

// Moves any shape, not just a text box. A negative width or height means that this measure stays
// as it is.
bool WordPlaceShape(const QVariant &which, double left, double top, double width, double height)
{
    return OfficeCallsSucceed([&] {
        const TShape shape = FindShape(ActiveDocument(), which);
        SetPosition(shape, left, top);
        if (width >= 0 || height >= 0) {
            // The present size fills in for the measure not given: a width of 100 with a height of
            // −1 changes the width and writes the old height again.
            const awt::Size size = uno::Reference<drawing::XShape>(shape.Object, uno::UNO_QUERY_THROW)->getSize();
            SetSize(shape, width >= 0 ? HmmFromPoints(width) : size.Width,
                    height >= 0 ? HmmFromPoints(height) : size.Height);
        }
        return true;
    });
}

bool WordInsertPicture(const QString &fileName)
{
    return OfficeCallsSucceed([&] {
        const uno::Reference<lang::XComponent> document = ActiveDocument();
        const uno::Reference<graphic::XGraphic> picture = GraphicOfFile(fileName);
        if (!picture.is())
            return false;
        const uno::Reference<text::XTextContent> object(
            uno::Reference<lang::XMultiServiceFactory>(document, uno::UNO_QUERY_THROW)
                ->createInstance("com.sun.star.text.TextGraphicObject"),
            uno::UNO_QUERY_THROW);
        // Embedded, never linked to the file.
        PropertiesOf(object)->setPropertyValue("Graphic", uno::Any(picture));
        // Placed like a letter, so the picture moves with the text around it.
        PropertiesOf(object)->setPropertyValue("AnchorType", uno::Any(text::TextContentAnchorType_AS_CHARACTER));
        awt::Size size;
        PropertiesOf(picture)->getPropertyValue("Size100thMM") >>= size;
        // Some pictures carry no physical size. Their pixels are then taken at 96 dpi: 192 by 96
        // pixels become 5080 by 2540, or 50.8 by 25.4 mm.
        if (size.Width <= 0 || size.Height <= 0) {
            PropertiesOf(picture)->getPropertyValue("SizePixel") >>= size;
            size = awt::Size(size.Width * 2540 / 96, size.Height * 2540 / 96);
        }
        uno::Reference<drawing::XShape>(object, uno::UNO_QUERY_THROW)->setSize(size);
        const uno::Reference<text::XTextViewCursor> cursor = ViewCursor(document);
        // Takes the place of the selection; the cursor's own text is used because the cursor may
        // be in a text box or a cell.
        cursor->getText()->insertTextContent(RangeOf(cursor), object, true);
        return true;
    });
}

// Changes what the text box's distances are measured from to the page area inside the margins. The
// distances themselves are not recalculated, so the box can move on the page.
bool WordAnchorToMargins(const QVariant &which)
{
    return OnTextBox(which, [](TShape &shape) {
        for (const char *relation : { "HoriOrientRelation", "VertOrientRelation" }) {
            const rtl::OUString name = rtl::OUString::createFromAscii(relation);
            // Written only when it differs, so a box already measured this way is not changed.
            if (shape.Properties->getPropertyValue(name).get<sal_Int16>() != text::RelOrientation::PAGE_PRINT_AREA)
                shape.Properties->setPropertyValue(name, uno::Any(text::RelOrientation::PAGE_PRINT_AREA));
        }
        return true;
    });
}

bool WordAddTableInTextBox(const QVariant &which, int rows, int columns, int &count)
{
    return OnTextBox(which, [&](TShape &shape) {
        const uno::Reference<lang::XComponent> document = ActiveDocument();
        Select(document, uno::Any(shape.Object));
        const uno::Reference<text::XTextTable> table(
            uno::Reference<lang::XMultiServiceFactory>(document, uno::UNO_QUERY_THROW)
                ->createInstance("com.sun.star.text.TextTable"),
            uno::UNO_QUERY_THROW);
        table->initialize(rows, columns);
        // A selected text box's range is its whole text, which the table takes.
        const uno::Reference<text::XText> inside = shape.Frame->getText();
        // The cursor is stretched from the first to the last position of the box, so the whole
        // content is absorbed by the insertion.
        const uno::Reference<text::XTextCursor> cursor = inside->createTextCursor();
        cursor->gotoStart(false);
        cursor->gotoEnd(true);
        inside->insertTextContent(RangeOf(cursor), uno::Reference<text::XTextContent>(table, uno::UNO_QUERY_THROW),
                                  true);
        // The number of tables in the whole document, not of those in this box.
        count = Tables(document)->getCount();
        return true;
    });
}

bool WordPutCursorInTextBox(const QVariant &which)
{
    return OnTextBox(which, [&](TShape &shape) {
        const uno::Reference<text::XText> inside = shape.Frame->getText();
        // The place for a box that begins with a paragraph; it is replaced below when the first
        // part is a table.
        uno::Reference<text::XTextRange> start = inside->getStart();
        // A text box that begins with a table: its first cell.
        const uno::Reference<container::XEnumeration> parts =
            uno::Reference<container::XEnumerationAccess>(inside, uno::UNO_QUERY_THROW)->createEnumeration();
        if (parts->hasMoreElements()) {
            const uno::Reference<text::XTextTable> table(parts->nextElement(), uno::UNO_QUERY);
            if (table.is())
                start = uno::Reference<text::XText>(table->getCellByName("A1"), uno::UNO_QUERY_THROW)->getStart();
        }
        // Selecting an empty range puts the visible cursor there, ready for WordSetSelectionText.
        Select(ActiveDocument(), uno::Any(start));
        return true;
    });
}

// The table number counts from 1 among the tables of this text box, not of the document, so it
// differs from the number WordSetCellText takes.
bool WordClearTableBorders(const QVariant &which, int table)
{
    return OnTextBox(which, [&](TShape &shape) {
        const uno::Reference<lang::XComponent> document = ActiveDocument();
        Select(document, uno::Any(shape.Object));
        // The tables of the selection: those inside the text box, in their order.
        const QString frame = FrameName(shape.Frame);
        const uno::Reference<container::XIndexAccess> tables = Tables(document);
        int found = 0;
        for (sal_Int32 i = 0; i < tables->getCount(); ++i) {
            const uno::Reference<text::XTextContent> candidate(tables->getByIndex(i), uno::UNO_QUERY_THROW);
            // The count goes up only for a table in this box, as the first test ends the condition
            // for others. With one table in the body and two in the box, number 2 is the
            // document's third.
            if (FrameNameOfRange(candidate->getAnchor()) != frame || ++found != table)
                continue;
            table::TableBorder2 borders;
            // A default line has zero width, which draws nothing.
            const table::BorderLine2 none;
            borders.TopLine = borders.LeftLine = borders.BottomLine = borders.RightLine = none;
            borders.HorizontalLine = borders.VerticalLine = none;
            // The office applies a line of this structure only when its flag is set; without the
            // flags the old borders would stay.
            borders.IsTopLineValid = borders.IsLeftLineValid = borders.IsBottomLineValid = true;
            borders.IsRightLineValid = borders.IsHorizontalLineValid = borders.IsVerticalLineValid = true;
            PropertiesOf(candidate)->setPropertyValue("TableBorder2", uno::Any(borders));
            return true;
        }
        return false;
    });
}

// Gives the place and size in points, the unit WordSetShapeGeometry takes, so values read here can
// be written back.
bool WordGetShapeGeometry(const QVariant &which, double &left, double &top, double &width, double &height)
{
    return OnTextBox(which, [&](TShape &shape) {
        const awt::Point position = PositionOf(shape);
        const awt::Size size = uno::Reference<drawing::XShape>(shape.Object, uno::UNO_QUERY_THROW)->getSize();
        left = PointsFromHmm(position.X);
        top = PointsFromHmm(position.Y);
        width = PointsFromHmm(size.Width);
        height = PointsFromHmm(size.Height);
        return true;
    });
}

bool WordSetShapeGeometry(const QVariant &which, double left, double top, double width, double height)
{
    return OnTextBox(which, [&](TShape &shape) {
        // Both measures are written as given; the negative value that keeps a size in
        // WordPlaceShape has no such meaning here.
        SetPosition(shape, left, top);
        SetSize(shape, HmmFromPoints(width), HmmFromPoints(height));
        return true;
    });
}

bool WordSetShapePosition(const QVariant &which, double left, double top)
{
    return OnTextBox(which, [&](TShape &shape) {
        SetPosition(shape, left, top);
        return true;
    });
}

bool WordSetFillColor(const QVariant &which, int colour)
{
    return OnTextBox(which, [&](TShape &shape) {
        // The fill is made solid as well, since a colour alone would not show on a box that has no
        // fill or a picture.
        shape.Properties->setPropertyValue("FillStyle", uno::Any(drawing::FillStyle_SOLID));
        shape.Properties->setPropertyValue("FillColor", uno::Any(OfficeColour(colour)));
        return true;
    });
}

bool WordSetPresetTexture(const QVariant &which, int texture)
{
    return OnTextBox(which, [&](TShape &shape) {
        const QByteArray tile = PresetTexturePng(texture);
        // A number without a tile is refused before the shape is touched, so its old fill stays.
        if (tile.isEmpty())
            return false;
        // The number becomes part of the stored name, so one document keeps one bitmap for each
        // texture used.
        SetPictureFill(shape, GraphicOfBytes(tile), true, kPresetTexturePrefix + QString::number(texture));
        return true;
    });
}

// Gives 1 for a preset texture, 2 for a user's own and −2 when the fill is no texture. The answer
// is true in the three cases; false means there was no such text box.
bool WordGetTextureType(const QVariant &which, int &type)
{
    return OnTextBox(which, [&](TShape &shape) {
        if (shape.Properties->getPropertyValue("FillStyle").get<drawing::FillStyle>() != drawing::FillStyle_BITMAP ||
            shape.Properties->getPropertyValue("FillBitmapMode").get<drawing::BitmapMode>() !=
                drawing::BitmapMode_REPEAT) {
            // A stretched picture ends here too, because it is a picture and not a tiled texture.
            type = -2;
            return true;
        }
        const QString name = FromUno(shape.Properties->getPropertyValue("FillBitmapName").get<rtl::OUString>());
        type = name.startsWith(kPresetTexturePrefix) ? 1 : 2;
        return true;
    });
}

bool WordSetUserTexture(const QVariant &which, const QString &fileName)
{
    return OnTextBox(which, [&](TShape &shape) {
        // No name is passed, so the bitmap is set directly and later reads as a user texture.
        SetPictureFill(shape, GraphicOfFile(fileName), true);
        return true;
    });
}

bool WordSetUserPicture(const QVariant &which, const QString &fileName)
{
    return OnTextBox(which, [&](TShape &shape) {
        // The same fill as a user texture but stretched, so the picture appears once over the
        // whole box.
        SetPictureFill(shape, GraphicOfFile(fileName), false);
        return true;
    });
}

bool WordSetLineVisible(const QVariant &which, bool visible)
{
    return OnTextBox(which, [&](TShape &shape) {
        if (shape.IsFrame) {
            // Hiding a frame's line writes lines of zero width, so its colour, weight and dash are
            // lost, and showing it again gives a new text box's line.
            SetFrameBorder(shape, visible ? VisibleFrameBorder(shape) : table::BorderLine2());
            return true;
        }
        // A drawing shape's line that is visible already is left alone, so a dashed one does not
        // turn solid; one that was hidden comes back solid.
        const auto style = shape.Properties->getPropertyValue("LineStyle").get<drawing::LineStyle>();
        if (!visible)
            shape.Properties->setPropertyValue("LineStyle", uno::Any(drawing::LineStyle_NONE));
        else if (style == drawing::LineStyle_NONE)
            shape.Properties->setPropertyValue("LineStyle", uno::Any(drawing::LineStyle_SOLID));
        return true;
    });
}

bool WordGetLineVisible(const QVariant &which, bool &visible)
{
    return OnTextBox(which, [&](TShape &shape) {
        if (shape.IsFrame) {
            const table::BorderLine2 line = FrameBorder(shape);
            // Either width counts, as a line may have just one of the two filled in.
            visible = line.LineWidth > 0 || line.OuterLineWidth > 0;
        } else {
            visible =
                shape.Properties->getPropertyValue("LineStyle").get<drawing::LineStyle>() != drawing::LineStyle_NONE;
        }
        return true;
    });
}

bool WordSetLineStyle(const QVariant &, int)
{
    return false;
}

bool WordGetLineStyle(const QVariant &, int &)
{
    return false;
}

bool WordSetLinePattern(const QVariant &, int)
{
    return false;
}

bool WordGetLinePattern(const QVariant &, int &)
{
    return false;
}

bool WordSetLineBackColor(const QVariant &, int)
{
    return false;
}

// Takes 1 for a solid line or a number of the dash table; the line becomes visible by this, also
// when it was hidden.
bool WordSetLineDashStyle(const QVariant &which, int style)
{
    return OnTextBox(which, [&](TShape &shape) {
        const TDashStyle *dash = nullptr;
        for (const TDashStyle &known : kDashStyles)
            if (known.Number == style)
                dash = &known;
        // An unknown number is refused before anything is written.
        if (style != 1 && !dash)
            return false;
        if (shape.IsFrame) {
            table::BorderLine2 line = VisibleFrameBorder(shape);
            // A border takes the nearest style without lengths, so on a frame numbers 7 and 8 look
            // like 4 and 5.
            line.LineStyle = dash ? dash->BorderStyle : table::BorderLineStyle::SOLID;
            SetFrameBorder(shape, line);
            return true;
        }
        if (!dash) {
            shape.Properties->setPropertyValue("LineStyle", uno::Any(drawing::LineStyle_SOLID));
            return true;
        }
        const drawing::LineDash lineDash(dash->Style, dash->Dots, dash->DotLength, dash->Dashes, dash->DashLength,
                                         dash->Distance);
        // The pattern is set before the line style that uses it.
        shape.Properties->setPropertyValue("LineDash", uno::Any(lineDash));
        shape.Properties->setPropertyValue("LineStyle", uno::Any(drawing::LineStyle_DASH));
        return true;
    });
}

bool WordGetLineDashStyle(const QVariant &which, int &style)
{
    return OnTextBox(which, [&](TShape &shape) {
        if (shape.IsFrame) {
            // Borders keep no dash lengths, so what was set as 3, 7 or 8 is read back as 2, 4 or
            // 5. Other border styles, and a frame without a line, count as solid.
            switch (FrameBorder(shape).LineStyle) {
            case table::BorderLineStyle::DOTTED:
                style = 2;
                break;
            case table::BorderLineStyle::DASHED:
            case table::BorderLineStyle::FINE_DASHED:
                style = 4;
                break;
            case table::BorderLineStyle::DASH_DOT:
                style = 5;
                break;
            case table::BorderLineStyle::DASH_DOT_DOT:
                style = 6;
                break;
            default:
                style = 1;
                break;
            }
            return true;
        }
        // A hidden line is reported as solid too; WordGetLineVisible tells the two apart.
        if (shape.Properties->getPropertyValue("LineStyle").get<drawing::LineStyle>() != drawing::LineStyle_DASH) {
            style = 1;
            return true;
        }
        const auto dash = shape.Properties->getPropertyValue("LineDash").get<drawing::LineDash>();
        // An exact match with the table comes first, so a dash set by WordSetLineDashStyle gives
        // its own number back; the nearest one is sought for dashes from elsewhere.
        for (const TDashStyle &known : kDashStyles)
            if (dash.Style == known.Style && dash.Dots == known.Dots && dash.DotLen == known.DotLength &&
                dash.Dashes == known.Dashes && dash.DashLen == known.DashLength && dash.Distance == known.Distance) {
                style = known.Number;
                return true;
            }
        style = DashStyleNumber(dash);
        return true;
    });
}

bool WordSetLineColor(const QVariant &which, int colour)
{
    return OnTextBox(which, [&](TShape &shape) {
        if (shape.IsFrame) {
            // A frame without a line gets a visible one in this colour, whereas a hidden line of a
            // drawing shape below takes the colour and stays hidden.
            table::BorderLine2 line = VisibleFrameBorder(shape);
            line.Color = OfficeColour(colour);
            SetFrameBorder(shape, line);
        } else {
            shape.Properties->setPropertyValue("LineColor", uno::Any(OfficeColour(colour)));
        }
        return true;
    });
}

bool WordSetLineWeight(const QVariant &which, double points)
{
    return OnTextBox(which, [&](TShape &shape) {
        // A negative weight is taken as 0.
        const sal_Int32 width = std::max<sal_Int32>(HmmFromPoints(points), 0);
        if (shape.IsFrame) {
            table::BorderLine2 line = VisibleFrameBorder(shape);
            // Both width fields are set because the readers accept either; the inner line and the
            // distance are cleared so that a double border becomes a single one.
            line.LineWidth = static_cast<sal_uInt32>(width);
            line.OuterLineWidth = static_cast<sal_Int16>(width);
            line.InnerLineWidth = 0;
            line.LineDistance = 0;
            SetFrameBorder(shape, line);
        } else {
            shape.Properties->setPropertyValue("LineWidth", uno::Any(width));
        }
        return true;
    });
}

bool WordGetLineWeight(const QVariant &which, double &points)
{
    return OnTextBox(which, [&](TShape &shape) {
        if (shape.IsFrame) {
            const table::BorderLine2 line = FrameBorder(shape);
            // LineWidth is preferred and OuterLineWidth used when it is 0; a frame without a line
            // gives 0 points.
            points = PointsFromHmm(line.LineWidth ? static_cast<sal_Int32>(line.LineWidth) : line.OuterLineWidth);
        } else {
            points = PointsFromHmm(shape.Properties->getPropertyValue("LineWidth").get<sal_Int32>());
        }
        return true;
    });
}

bool WordSetLineTransparency(const QVariant &which, double value)
{
    return OnTextBox(which, [&](TShape &shape) {
        // A text frame's borders have no transparency.
        if (shape.IsFrame)
            return false;
        // The value is a share from 0 for opaque to 1 for invisible, and the office wants whole
        // percent: 0.25 becomes 25, and 1.7 is cut to 1 and becomes 100.
        const double clamped = std::clamp(value, 0.0, 1.0);
        shape.Properties->setPropertyValue("LineTransparence",
                                           uno::Any(static_cast<sal_Int16>(std::lround(clamped * 100))));
        return true;
    });
}

bool WordGetLineTransparency(const QVariant &which, double &value)
{
    return OnTextBox(which, [&](TShape &shape) {
        if (shape.IsFrame)
            return false;
        // Dividing by 100.0 and not by 100 keeps the fraction: 25 gives 0.25.
        value = shape.Properties->getPropertyValue("LineTransparence").get<sal_Int16>() / 100.0;
        return true;
    });
}
