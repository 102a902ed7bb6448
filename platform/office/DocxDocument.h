// A word-processor document (.docx) read and changed without an office program, as the
// word-processor print job needs it: the floating shapes of the body, text found and
// replaced, page set-up, header and footer, documents joined, the company property.
//
//   TDocxDocument d;  d.Open(path) / d.Save(path) (atomic)   false + LastError()
//   shapes:  ShapeCount(), Shape(i) (0-based, in document order; inline pictures are
//            no shapes): kind, name, offsets from what they are anchored to and size,
//            in points; ShapeIndex(name); SetShapeName; CloneShape(i, left, top, after)
//            (a copy with fresh ids in the same paragraph, the modern drawing and its
//            older fallback changed together); DeleteShape(i); ShapeText(i)
//   text:    ReplaceInShape(i, replacements), ReplaceInBody(replacements): markers
//            found without regard to letter case, also when split over runs; each value
//            goes into the first run touched and keeps its format; one pass, so a
//            value is never searched again. The body is the main text less text boxes;
//            a text box's count takes in both of its branches. PrependToShape(i, text)
//            puts text at the very start of a text box, in the format found there.
//   page:    PageSetup() / SetPageSetup() of the first section, in points
//   header:  HeaderText(), FooterText(), ClearHeader(), SetFooterText(text, alignment):
//            the first section's primary header and footer (a missing footer is made)
//   join:    AppendDocument(other): other's body after a page break, with its pictures
//            and links; the result keeps this document's styles and section set-up
//   company: Company(), SetCompany() in the extended properties (docProps/app.xml)
//
// Parts are parsed once; each operation is linear in what it touches.
#pragma once

#include "platform/office/OoxmlPackage.h"
#include "platform/office/RunTextReplacer.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

enum class TDocxShapeKind { TextBox, Picture, Shape, Group, Other };

struct TDocxShape
{
    TDocxShapeKind Kind = TDocxShapeKind::Other;
    QString Name;
    double Left = 0; // points from what the shape is anchored to horizontally
    double Top = 0;
    double Width = 0;
    double Height = 0;
    QString HorizontalFrom; // "margin", "page", "column", "paragraph" ...
    QString VerticalFrom;
};

struct TDocxPageSetup
{
    double Width = 595.3; // points
    double Height = 841.9;
    bool Landscape = false;
    double LeftMargin = 72;
    double RightMargin = 72;
    double TopMargin = 72;
    double BottomMargin = 72;
    double HeaderMargin = 36;
    double FooterMargin = 36;
};

enum class TDocxAlignment { Left, Center, Right, Justify };

class TDocxDocument
{
public:
    TDocxDocument();
    ~TDocxDocument();
    TDocxDocument(const TDocxDocument &) = delete;
    TDocxDocument &operator=(const TDocxDocument &) = delete;

    bool Open(const QString &path);
    bool Save(const QString &path);
    QString LastError() const { return FLastError; }
    TOoxmlPackage &Package() { return FPackage; }

    int ShapeCount() const { return int(FShapes.size()); }
    TDocxShape Shape(int index) const;
    // The first shape of that name (letter case counts), -1 when none.
    int ShapeIndex(const QString &name) const;
    void SetShapeName(int index, const QString &name);
    // The copy goes right after shape `after` (-1: after the source) and takes its
    // index, which is returned; -1 when there is no such shape.
    int CloneShape(int index, double left, double top, int after = -1);
    bool DeleteShape(int index);
    // The text of a text box, its paragraphs joined by "\n".
    QString ShapeText(int index) const;

    // Returns how many times each replacement was made.
    QList<int> ReplaceInShape(int index, const QList<TTextReplacement> &replacements);
    void ReplaceInShape(int index, TRunTextReplacer &replacer);
    // The text goes before the first character of the text box, in its run.
    void PrependToShape(int index, const QString &text);
    QList<int> ReplaceInBody(const QList<TTextReplacement> &replacements);
    void ReplaceInBody(TRunTextReplacer &replacer);
    QString BodyText() const;

    TDocxPageSetup PageSetup() const;
    void SetPageSetup(const TDocxPageSetup &setup);

    QString HeaderText();
    QString FooterText();
    void ClearHeader();
    void SetFooterText(const QString &text, TDocxAlignment alignment);

    bool AppendDocument(TDocxDocument &other);

    QString Company();
    void SetCompany(const QString &company);

private:
    struct TShapeNode
    {
        pugi::xml_node Container; // mc:AlternateContent, w:drawing or w:pict
        pugi::xml_node Run;
        pugi::xml_node Anchor; // wp:anchor, none for an older drawing alone
        pugi::xml_node Vml; // the older drawing's shape, none when there is no fallback
    };
    struct TPart
    {
        QString Name;
        pugi::xml_document Document;
        bool Changed = false;
    };

    bool Fail(const QString &text);
    void CollectShapes(pugi::xml_node from, std::vector<TShapeNode> &shapes) const;
    void ScanIds(const pugi::xml_node &root);
    void FreshenIds(pugi::xml_node root, QHash<QString, QString> &paragraphIds);
    pugi::xml_node FirstSection() const;
    pugi::xml_node Body() const;
    TPart *HeaderFooterPart(const char *kind);
    TPart *LoadPart(const QString &name);
    QString ImportPart(TDocxDocument &other, const QString &part, QHash<QString, QString> &imported);
    QString ImportRelationship(TDocxDocument &other, const QString &id, QHash<QString, QString> &imported);
    QString NextParagraphId();

    TOoxmlPackage FPackage;
    QString FLastError;
    QString FMainPart;
    pugi::xml_document FDocument;
    bool FChanged = false;
    std::vector<TShapeNode> FShapes;
    std::vector<std::unique_ptr<TPart>> FParts; // headers, footers, app.xml once read
    unsigned FNextDrawingId = 1;
    unsigned FNextVmlId = 1025;
    unsigned FNextParagraphId = 1;
};
