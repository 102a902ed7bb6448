/*
 * Edits a word-processor package: its floating shapes, texts, page setup, header, footer and
 * company name, and the appending of another document. Open parses the main part, raises the id
 * counters above the ids it finds and lists the floating shapes in FShapes. Methods address shapes
 * by their index there, so inserting or deleting one shifts those behind it. LoadPart parses other
 * parts on first use and keeps them in FParts. Edits change the trees in memory and set a changed
 * flag; Save hands the flagged trees to the package and then writes the package out.
 */
#include "platform/office/DocxDocument.h"

#include <QRegularExpression>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

// Drawings measure in EMU, 914400 to the inch; divided by 72 points that gives 12700.
constexpr double EmuPerPoint = 12700;
// Page sizes and margins are in twentieths of a point, so a margin of 1440 is 72 points, one inch.
constexpr double TwipsPerPoint = 20;
const char *const MainNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char *const RelationshipNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char *const ExtendedNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";

// The children of a section's properties in the order the format requires (the header
// and footer references lead, in any order among themselves).
// clang-format off
const char *const SectionOrder[] = {
    "w:headerReference", "w:footerReference", "w:footnotePr", "w:endnotePr", "w:type", "w:pgSz", "w:pgMar",
    "w:paperSrc", "w:pgBorders", "w:lnNumType", "w:pgNumType", "w:cols", "w:formProt", "w:vAlign", "w:noEndnote",
    "w:titlePg", "w:textDirection", "w:bidi", "w:rtlGutter", "w:docGrid", "w:printerSettings", "w:sectPrChange",
    nullptr
};
// clang-format on
// clang-format off
const char *const ParagraphPropertiesOrder[] = {
    "w:pStyle", "w:keepNext", "w:keepLines", "w:pageBreakBefore", "w:framePr", "w:widowControl", "w:numPr",
    "w:suppressLineNumbers", "w:pBdr", "w:shd", "w:tabs", "w:suppressAutoHyphens", "w:kinsoku", "w:wordWrap",
    "w:overflowPunct", "w:topLinePunct", "w:autoSpaceDE", "w:autoSpaceDN", "w:bidi", "w:adjustRightInd",
    "w:snapToGrid", "w:spacing", "w:ind", "w:contextualSpacing", "w:mirrorIndents", "w:suppressOverlap", "w:jc",
    "w:textDirection", "w:textAlignment", "w:textboxTightWrap", "w:outlineLvl", "w:divId", "w:cnfStyle", "w:rPr",
    "w:sectPr", "w:pPrChange", nullptr
};
// clang-format on

bool Named(const pugi::xml_node &node, const char *name)
{
    // Compares the name with its prefix as it stands in the file. The code thus relies on the
    // customary prefixes such as "w:" and does not resolve namespaces.
    return std::strcmp(node.name(), name) == 0;
}

QString Utf8(const char *text)
{
    return QString::fromUtf8(text);
}

void SetAttribute(pugi::xml_node node, const char *name, const QString &value)
{
    // The node is a light handle passed by value, so the change reaches the tree itself. An
    // attribute that is absent is added at the end.
    auto attribute = node.attribute(name);
    if (!attribute)
        attribute = node.append_attribute(name);
    attribute.set_value(value.toUtf8().constData());
}

void SetText(pugi::xml_node text, const QString &value)
{
    text.text().set(value.toUtf8().constData());
    // Without xml:space="preserve" a word processor drops blanks at the ends of a text, and words
    // in neighbouring runs would grow together. An attribute already present is left as it is.
    if (!text.attribute("xml:space") && (value.startsWith(u' ') || value.endsWith(u' ')))
        text.append_attribute("xml:space") = "preserve";
}

// The floating drawing inside alternate content, when its modern branch is one.
pugi::xml_node ChoiceAnchor(const pugi::xml_node &alternate)
{
    // The first choice that holds a drawing decides. If that drawing stands in the line of text,
    // the result is null, because such a shape has no position to move.
    for (auto choice : alternate.children("mc:Choice")) {
        if (auto found = choice.find_node(
                [](const pugi::xml_node &node) { return Named(node, "wp:anchor") || Named(node, "wp:inline"); }))
            return Named(found, "wp:anchor") ? found : pugi::xml_node();
    }
    return {};
}

// The shape of an older drawing: the first element of the picture that is no type.
pugi::xml_node VmlShape(const pugi::xml_node &picture)
{
    // A v:shapetype is a template that shapes refer to, so it is passed over.
    for (auto child : picture.children()) {
        if (child.type() == pugi::node_element && std::strncmp(child.name(), "v:", 2) == 0 &&
            !Named(child, "v:shapetype"))
            return child;
    }
    return {};
}

// A length of a drawing's style ("10pt", "0.5in", "2cm") in points.
double StyleLength(const QString &value)
{
    // Converts by unit: "0.5in" gives 36, "2.54cm" gives 72 and "96px" gives 72. A bare number is
    // taken as pixels, so "10" gives 7.5. Text that does not fit the pattern gives 0.
    static const QRegularExpression pattern("^\\s*(-?[0-9.]+)\\s*([a-z]*)\\s*$");
    const auto match = pattern.match(value);
    if (!match.hasMatch())
        return 0;
    const double number = match.captured(1).toDouble();
    const QString unit = match.captured(2);
    if (unit == u"in")
        return number * 72;
    if (unit == u"cm")
        return number * 72 / 2.54;
    if (unit == u"mm")
        return number * 72 / 25.4;
    if (unit == u"px" || unit.isEmpty())
        return number * 0.75;
    if (unit == u"pc")
        return number * 12;
    return number; // pt
}

QString StyleValue(const QString &style, const QString &key)
{
    // Splits "key:value;key:value" and compares whole keys, so "width" is not found in
    // "mso-width-percent". The first match wins; an absent key gives an empty string.
    for (const QString &item : style.split(u';')) {
        const qsizetype colon = item.indexOf(u':');
        if (colon > 0 && item.left(colon).trimmed() == key)
            return item.mid(colon + 1).trimmed();
    }
    return {};
}

QString WithStyleValue(const QString &style, const QString &key, const QString &value)
{
    // Other items keep their text and order, since they may hold settings this code knows nothing
    // of. An item with the key is rewritten in place: "left:1pt;width:5pt" with width 7pt becomes
    // "left:1pt;width:7pt". Without such an item the pair goes to the end.
    QStringList items = style.split(u';', Qt::SkipEmptyParts);
    bool found = false;
    for (QString &item : items) {
        const qsizetype colon = item.indexOf(u':');
        if (colon > 0 && item.left(colon).trimmed() == key) {
            item = key + u':' + value;
            found = true;
        }
    }
    if (!found)
        items.append(key + u':' + value);
    return items.join(u';');
}

QString PointsText(double points)
{
    return QString::number(points, 'g', 10) + QStringLiteral("pt");
}

void SetOffset(pugi::xml_node position, double points)
{
    if (!position)
        return;
    // A position holds either an alignment or an offset. The alignment has to go, or the element
    // would carry both. An offset of 10 points is written as 127000.
    position.remove_child("wp:align");
    auto offset = position.child("wp:posOffset");
    if (!offset)
        offset = position.append_child("wp:posOffset");
    offset.text().set(static_cast<long long>(std::llround(points * EmuPerPoint)));
}

// Subtrees whose text is not the paragraph's own: drawings with their text boxes,
// field instructions, deleted text.
bool IsForeignText(const pugi::xml_node &node)
{
    // The walkers do not enter these elements at all. Text boxes inside drawings are reached by
    // way of the shapes instead, and deleted text must not count as text of the paragraph.
    static const char *const names[] = { "w:pPr",     "w:rPr",    "w:drawing",   "mc:AlternateContent",
                                         "w:pict",    "w:object", "w:instrText", "w:delInstrText",
                                         "w:delText", "w:del",    "w:moveFrom",  "w:txbxContent",
                                         "w:fldData", "w:ruby",   "w:sectPr" };
    for (const char *name : names) {
        if (Named(node, name))
            return true;
    }
    return false;
}

// Marks where a marker cannot go on: a tab, a break, a field's edge, a note.
bool IsTextBreak(const pugi::xml_node &node)
{
    // ReplaceInParagraph closes its group of texts at these elements, so a marker is not matched
    // across a tab or a line break.
    static const char *const names[] = { "w:tab",
                                         "w:br",
                                         "w:cr",
                                         "w:ptab",
                                         "w:sym",
                                         "w:fldChar",
                                         "w:footnoteReference",
                                         "w:endnoteReference",
                                         "w:commentReference",
                                         "w:noBreakHyphen" };
    for (const char *name : names) {
        if (Named(node, name))
            return true;
    }
    return false;
}

// A word processor may split one word over several runs, for example "{na" and "me}". The
// neighbouring w:t elements are therefore gathered in a group and their texts given to the
// replacer together. Each text then goes back to its own element, so the runs keep their formats.
bool ReplaceInParagraph(pugi::xml_node paragraph, TRunTextReplacer &replacer)
{
    bool changed = false;
    std::vector<pugi::xml_node> group;
    auto flush = [&] {
        if (group.empty())
            return;
        QList<QString> texts;
        texts.reserve(qsizetype(group.size()));
        for (const auto &node : group)
            texts.append(Utf8(node.text().get()));
        if (replacer.Replace(texts)) {
            for (size_t i = 0; i < group.size(); ++i)
                SetText(group[i], texts[qsizetype(i)]);
            changed = true;
        }
        group.clear();
    };
    // Descends into runs, links and other containers. A text break ends the current group, while
    // foreign text is skipped without ending it.
    std::function<void(const pugi::xml_node &)> visit = [&](const pugi::xml_node &node) {
        for (auto child : node.children()) {
            if (child.type() != pugi::node_element)
                continue;
            if (Named(child, "w:t"))
                group.push_back(child);
            else if (IsTextBreak(child))
                flush();
            else if (!IsForeignText(child))
                visit(child);
        }
    };
    visit(paragraph);
    // The texts behind the last break are still waiting in the group.
    flush();
    return changed;
}

// Every paragraph under root; with the body's rule, text boxes are passed over.
template<typename Action> void ForEachParagraph(const pugi::xml_node &root, bool skipTextBoxes, Action &&action)
{
    for (auto child : root.children()) {
        if (child.type() != pugi::node_element)
            continue;
        // A paragraph is handed over and not searched further, so paragraphs nested inside it, as
        // in its text boxes, are not visited. Tables and other containers are descended into,
        // which reaches the paragraphs of their cells.
        if (Named(child, "w:p")) {
            action(child);
            continue;
        }
        if (skipTextBoxes && (Named(child, "w:txbxContent") || Named(child, "mc:Fallback")))
            continue;
        ForEachParagraph(child, skipTextBoxes, action);
    }
}

QString ParagraphText(const pugi::xml_node &paragraph)
{
    QString text;
    // Follows the same rules as ReplaceInParagraph for what belongs to the paragraph. A tab
    // becomes a tab character; a line break adds nothing.
    std::function<void(const pugi::xml_node &)> visit = [&](const pugi::xml_node &node) {
        for (auto child : node.children()) {
            if (child.type() != pugi::node_element)
                continue;
            if (Named(child, "w:t"))
                text += Utf8(child.text().get());
            else if (Named(child, "w:tab"))
                text += u'\t';
            else if (!IsForeignText(child))
                visit(child);
        }
    };
    visit(paragraph);
    return text;
}

QString TextOf(const pugi::xml_node &root, bool skipTextBoxes)
{
    QStringList paragraphs;
    ForEachParagraph(root, skipTextBoxes,
                     [&](const pugi::xml_node &paragraph) { paragraphs.append(ParagraphText(paragraph)); });
    return paragraphs.join(u'\n');
}

} // namespace

TDocxDocument::TDocxDocument() = default;
TDocxDocument::~TDocxDocument() = default;

// Always returns false, so a method can store its message and fail in one statement.
bool TDocxDocument::Fail(const QString &text)
{
    FLastError = text;
    return false;
}

pugi::xml_node TDocxDocument::Body() const
{
    // Gives a null node when either element is missing, as pugixml lets a null node be asked for
    // children. Open turns such a document down.
    return FDocument.child("w:document").child("w:body");
}

bool TDocxDocument::Open(const QString &path)
{
    // Everything from an earlier document is dropped first, so the object can be opened again.
    // Handles in FShapes point into FDocument and are worthless once it is reset.
    FShapes.clear();
    FParts.clear();
    FDocument.reset();
    FChanged = false;
    FLastError.clear();
    FNextDrawingId = 1;
    FNextVmlId = 1025;
    FNextParagraphId = 1;
    if (!FPackage.Open(path))
        return Fail(FPackage.LastError());
    // The empty source name asks for the package's own relationships, which lead to the main part
    // wherever it is stored.
    FMainPart = FPackage.RelatedPart({}, "officeDocument");
    if (FMainPart.isEmpty() || !FPackage.ReadXml(FMainPart, FDocument) || !Body())
        return Fail(QStringLiteral("%1 is no word-processor document").arg(path));
    ScanIds(FDocument.document_element());
    // Ids must be unique across the headers and footers too.
    for (const TOoxmlRelationship &relationship : FPackage.Relationships(FMainPart)) {
        if (relationship.External ||
            !(relationship.Type.endsWith(QLatin1String("/header")) ||
              relationship.Type.endsWith(QLatin1String("/footer"))))
            continue;
        if (TPart *part = LoadPart(TOoxmlPackage::ResolveTarget(FMainPart, relationship.Target)))
            ScanIds(part->Document.document_element());
    }
    // Only the body's shapes are listed; those in headers and footers have no index.
    CollectShapes(Body(), FShapes);
    return true;
}

bool TDocxDocument::Save(const QString &path)
{
    FLastError.clear();
    // The trees go into the package before the package is written. The flags are cleared at that
    // point, so if writing the file fails, a second Save need not hand over the same trees again.
    if (FChanged) {
        FPackage.WriteXml(FMainPart, FDocument);
        FChanged = false;
    }
    for (const auto &part : FParts) {
        if (part->Changed) {
            FPackage.WriteXml(part->Name, part->Document);
            part->Changed = false;
        }
    }
    if (!FPackage.Save(path))
        return Fail(FPackage.LastError());
    return true;
}

TDocxDocument::TPart *TDocxDocument::LoadPart(const QString &name)
{
    // Part names are compared without regard to case. A part already parsed is returned as the
    // same tree, so later callers see earlier edits.
    for (const auto &part : FParts) {
        if (part->Name.compare(name, Qt::CaseInsensitive) == 0)
            return part.get();
    }
    auto part = std::make_unique<TPart>();
    part->Name = name;
    if (!FPackage.HasPart(name) || !FPackage.ReadXml(name, part->Document))
        return nullptr;
    // The vector holds pointers to the parts, so a TPart address handed out earlier stays valid
    // when the vector grows, until Open clears it.
    FParts.push_back(std::move(part));
    return FParts.back().get();
}

void TDocxDocument::ScanIds(const pugi::xml_node &root)
{
    // Matches ids such as "_x0000_s1030", after which the next number is 1031. Ids of another form
    // cannot collide with those FreshenIds makes, so they are ignored.
    static const QRegularExpression vmlId("^_x0000_[st](\\d+)$");
    std::function<void(const pugi::xml_node &)> visit = [&](const pugi::xml_node &node) {
        for (auto child : node.children()) {
            if (child.type() != pugi::node_element)
                continue;
            // Keeps the counter one above the highest id met so far, in whatever order the ids
            // appear.
            if (Named(child, "wp:docPr"))
                FNextDrawingId = std::max(FNextDrawingId, child.attribute("id").as_uint() + 1);
            for (auto attribute : child.attributes()) {
                const char *name = attribute.name();
                if (std::strcmp(name, "w14:paraId") == 0 || std::strcmp(name, "w14:textId") == 0) {
                    // These ids are hexadecimal: "0000001F" is 31 and moves the counter to 32.
                    // Values from 0x7FFFFFFF up are ignored, or one of them would push the counter
                    // to its limit.
                    const unsigned value = unsigned(std::strtoul(attribute.value(), nullptr, 16));
                    if (value < 0x7FFFFFFF)
                        FNextParagraphId = std::max(FNextParagraphId, value + 1);
                } else if ((std::strcmp(name, "id") == 0 || std::strcmp(name, "o:spid") == 0) &&
                           std::strncmp(child.name(), "v:", 2) == 0) {
                    const auto match = vmlId.match(Utf8(attribute.value()));
                    if (match.hasMatch())
                        FNextVmlId = std::max(FNextVmlId, match.captured(1).toUInt() + 1);
                }
            }
            visit(child);
        }
    };
    visit(root);
}

QString TDocxDocument::NextParagraphId()
{
    // At the limit the counter starts over from 1, which keeps the numbers in range. The result
    // has eight upper-case digits: 31 gives "0000001F".
    if (FNextParagraphId >= 0x7FFFFFFF)
        FNextParagraphId = 1;
    return QStringLiteral("%1").arg(FNextParagraphId++, 8, 16, QLatin1Char('0')).toUpper();
}

void TDocxDocument::FreshenIds(pugi::xml_node root, QHash<QString, QString> &paragraphIds)
{
    // Bookmarks are gathered here and removed after the walk, because deleting a node during the
    // walk would break the iteration over its siblings.
    std::vector<pugi::xml_node> bookmarks;
    std::function<void(pugi::xml_node)> visit = [&](pugi::xml_node node) {
        for (auto child : node.children()) {
            if (child.type() != pugi::node_element)
                continue;
            if (Named(child, "w:bookmarkStart") || Named(child, "w:bookmarkEnd")) {
                // A copy's bookmark would repeat a name the document has.
                bookmarks.push_back(child);
                continue;
            }
            if (Named(child, "wp:docPr"))
                child.attribute("id").set_value(FNextDrawingId++);
            // A v:shapetype keeps its id, since shapes name their type by that id and would lose
            // it.
            const bool vml = std::strncmp(child.name(), "v:", 2) == 0 && !Named(child, "v:shapetype");
            QString vmlId;
            for (auto attribute : child.attributes()) {
                const char *name = attribute.name();
                if (std::strcmp(name, "w14:paraId") == 0 || std::strcmp(name, "w14:textId") == 0) {
                    // The map remembers which new id replaced an old one. Content that occurs
                    // twice with the same ids, as in the two branches of one shape, therefore
                    // still agrees after the change. The caller keeps the map for the whole
                    // copying.
                    QString &fresh = paragraphIds[Utf8(attribute.value())];
                    if (fresh.isEmpty())
                        fresh = NextParagraphId();
                    attribute.set_value(fresh.toUtf8().constData());
                } else if (std::strcmp(name, "wp14:anchorId") == 0 || std::strcmp(name, "wp14:editId") == 0) {
                    attribute.set_value(NextParagraphId().toUtf8().constData());
                } else if (vml && (std::strcmp(name, "id") == 0 || std::strcmp(name, "o:spid") == 0)) {
                    // An element's id and o:spid get the same new value, and the counter moves on
                    // once for the element.
                    if (vmlId.isEmpty())
                        vmlId = QStringLiteral("_x0000_s%1").arg(FNextVmlId++);
                    attribute.set_value(vmlId.toUtf8().constData());
                }
            }
            visit(child);
        }
    };
    visit(root);
    for (auto bookmark : bookmarks)
        bookmark.parent().remove_child(bookmark);
}

// Appends the floating shapes in document order. Container is the element to copy or remove as a
// whole, Anchor the modern drawing and Vml the older one; at least one of these two is set.
void TDocxDocument::CollectShapes(pugi::xml_node from, std::vector<TShapeNode> &shapes) const
{
    auto add = [&](const pugi::xml_node &container, const pugi::xml_node &anchor, const pugi::xml_node &vml) {
        TShapeNode shape;
        shape.Container = container;
        // Set only when the container stands directly in a run. CloneShape and DeleteShape treat
        // the run as well in that case.
        shape.Run = Named(container.parent(), "w:r") ? container.parent() : pugi::xml_node();
        shape.Anchor = anchor;
        shape.Vml = vml;
        shapes.push_back(shape);
    };
    std::function<void(const pugi::xml_node &)> visit = [&](const pugi::xml_node &node) {
        if (node.type() != pugi::node_element)
            return;
        // Drawings inside a text box belong to that shape and get no index of their own.
        if (Named(node, "w:txbxContent") || Named(node, "w:object"))
            return;
        // Both branches describe one shape, so they make one entry. The walk stops here either
        // way, or the fallback would be listed a second time.
        if (Named(node, "mc:AlternateContent")) {
            if (const auto anchor = ChoiceAnchor(node)) {
                pugi::xml_node vml;
                if (const auto picture =
                        node.child("mc:Fallback").find_node([](const pugi::xml_node &n) { return Named(n, "w:pict"); }))
                    vml = VmlShape(picture);
                add(node, anchor, vml);
            }
            return;
        }
        if (Named(node, "w:drawing")) {
            if (const auto anchor = node.child("wp:anchor"))
                add(node, anchor, {});
            return;
        }
        if (Named(node, "w:pict")) {
            const auto vml = VmlShape(node);
            // Absolute position in the style is what makes an older drawing float; one in the line
            // of text is left out.
            if (vml && Utf8(vml.attribute("style").value()).contains(QLatin1String("position:absolute")))
                add(node, {}, vml);
            return;
        }
        for (auto child : node.children())
            visit(child);
    };
    if (Named(from, "w:body")) {
        for (auto child : from.children())
            visit(child);
    } else {
        // The starting node may be the container itself, as in CloneShape, so it is examined along
        // with its children.
        visit(from);
    }
}

TDocxShape TDocxDocument::Shape(int index) const
{
    // The description is read from the tree on each call, so it reflects earlier changes. An index
    // out of range gives a default shape.
    TDocxShape shape;
    if (index < 0 || index >= ShapeCount())
        return shape;
    const TShapeNode &node = FShapes[size_t(index)];
    // Where both branches exist, the modern one is the source and the fallback is not consulted.
    if (const auto anchor = node.Anchor) {
        const auto data = anchor.child("a:graphic").child("a:graphicData");
        if (const auto shapeNode = data.child("wps:wsp"))
            shape.Kind = shapeNode.child("wps:txbx") ? TDocxShapeKind::TextBox : TDocxShapeKind::Shape;
        else if (data.child("pic:pic"))
            shape.Kind = TDocxShapeKind::Picture;
        else if (data.child("wpg:wgp"))
            shape.Kind = TDocxShapeKind::Group;
        shape.Name = Utf8(anchor.child("wp:docPr").attribute("name").value());
        const auto horizontal = anchor.child("wp:positionH");
        const auto vertical = anchor.child("wp:positionV");
        shape.HorizontalFrom = Utf8(horizontal.attribute("relativeFrom").value());
        shape.VerticalFrom = Utf8(vertical.attribute("relativeFrom").value());
        // With simplePos="1" the position comes from wp:simplePos, measured from the page corner,
        // and the two position elements do not count.
        if (std::strcmp(anchor.attribute("simplePos").value(), "1") == 0) {
            shape.Left = anchor.child("wp:simplePos").attribute("x").as_double() / EmuPerPoint;
            shape.Top = anchor.child("wp:simplePos").attribute("y").as_double() / EmuPerPoint;
            shape.HorizontalFrom = shape.VerticalFrom = QStringLiteral("page");
        } else {
            // A shape placed by alignment has no offset, and the missing element reads as 0. An
            // offset of 127000 gives 10 points.
            shape.Left = horizontal.child("wp:posOffset").text().as_double() / EmuPerPoint;
            shape.Top = vertical.child("wp:posOffset").text().as_double() / EmuPerPoint;
        }
        shape.Width = anchor.child("wp:extent").attribute("cx").as_double() / EmuPerPoint;
        shape.Height = anchor.child("wp:extent").attribute("cy").as_double() / EmuPerPoint;
        return shape;
    }
    const auto vml = node.Vml;
    shape.Kind = vml.child("v:textbox") ? TDocxShapeKind::TextBox
        : vml.child("v:imagedata")      ? TDocxShapeKind::Picture
                                        : TDocxShapeKind::Shape;
    shape.Name = Utf8(vml.attribute("id").value());
    const QString style = Utf8(vml.attribute("style").value());
    // Older drawings keep position and size in the style text. A key that is missing, or a value
    // that is no length, gives 0.
    shape.Left = StyleLength(StyleValue(style, "margin-left"));
    shape.Top = StyleLength(StyleValue(style, "margin-top"));
    shape.Width = StyleLength(StyleValue(style, "width"));
    shape.Height = StyleLength(StyleValue(style, "height"));
    shape.HorizontalFrom = StyleValue(style, "mso-position-horizontal-relative");
    shape.VerticalFrom = StyleValue(style, "mso-position-vertical-relative");
    return shape;
}

int TDocxDocument::ShapeIndex(const QString &name) const
{
    // Compares names exactly, letter case included. If several shapes share a name, the lowest
    // index is returned; -1 means none.
    for (int i = 0; i < ShapeCount(); ++i) {
        if (Shape(i).Name == name)
            return i;
    }
    return -1;
}

void TDocxDocument::SetShapeName(int index, const QString &name)
{
    if (index < 0 || index >= ShapeCount())
        return;
    const TShapeNode &node = FShapes[size_t(index)];
    // Writes the name where Shape reads it, so ShapeIndex finds the shape under its new name. With
    // a modern branch present, the fallback's id is left alone.
    if (node.Anchor)
        SetAttribute(node.Anchor.child("wp:docPr"), "name", name);
    else
        SetAttribute(node.Vml, "id", name);
    FChanged = true;
}

int TDocxDocument::CloneShape(int index, double left, double top, int after)
{
    if (index < 0 || index >= ShapeCount())
        return -1;
    // Without a valid place the copy goes right behind its source.
    if (after < 0 || after >= ShapeCount())
        after = index;
    const TShapeNode source = FShapes[size_t(index)];
    // A reference into FShapes, so it must not be used after the insert further down, which may
    // move the elements.
    const TShapeNode &place = FShapes[size_t(after)];

    pugi::xml_node copy;
    pugi::xml_node run;
    if (source.Run && place.Run) {
        // A run of its own, with the source run's format.
        run = place.Run.parent().insert_child_after("w:r", place.Run);
        if (const auto format = source.Run.child("w:rPr"))
            run.append_copy(format);
        copy = run.append_copy(source.Container);
    } else {
        // Where one of the two shapes has no run of its own, the container is copied next to the
        // other container.
        copy = place.Container.parent().insert_copy_after(source.Container, place.Container);
    }
    QHash<QString, QString> paragraphIds;
    FreshenIds(copy, paragraphIds);

    // The copy consists of new nodes, so its anchor and older shape are searched for again; the
    // source's handles would move the original.
    std::vector<TShapeNode> found;
    CollectShapes(copy, found);
    if (found.empty())
        return -1;
    TShapeNode shape = found.front();
    if (shape.Anchor) {
        // Otherwise a copy of a shape with simplePos="1" would ignore the offsets set next.
        shape.Anchor.attribute("simplePos").set_value("0");
        SetOffset(shape.Anchor.child("wp:positionH"), left);
        SetOffset(shape.Anchor.child("wp:positionV"), top);
    }
    // The fallback is moved too, so that programs reading either branch put the shape in the same
    // place. Other style settings stay.
    if (shape.Vml) {
        QString style = Utf8(shape.Vml.attribute("style").value());
        style = WithStyleValue(style, "margin-left", PointsText(left));
        style = WithStyleValue(style, "margin-top", PointsText(top));
        SetAttribute(shape.Vml, "style", style);
    }
    // The list follows the order in the document. With after = 2 the copy gets index 3, and the
    // former shape 3 becomes 4, so indexes a caller kept beyond that point must be adjusted.
    FShapes.insert(FShapes.begin() + after + 1, shape);
    FChanged = true;
    return after + 1;
}

bool TDocxDocument::DeleteShape(int index)
{
    if (index < 0 || index >= ShapeCount())
        return false;
    // A copy of the entry, because the next line erases it from the list while its nodes are still
    // needed. Shapes behind it move down by one index.
    const TShapeNode shape = FShapes[size_t(index)];
    FShapes.erase(FShapes.begin() + index);
    auto parent = shape.Container.parent();
    parent.remove_child(shape.Container);
    if (shape.Run) {
        // A run left with nothing but its format is removed along with the shape. If it also holds
        // text or another drawing, it stays.
        bool empty = true;
        for (auto child : shape.Run.children()) {
            if (child.type() == pugi::node_element && !Named(child, "w:rPr"))
                empty = false;
        }
        if (empty)
            shape.Run.parent().remove_child(shape.Run);
    }
    FChanged = true;
    return true;
}

QString TDocxDocument::ShapeText(int index) const
{
    if (index < 0 || index >= ShapeCount())
        return {};
    const TShapeNode &shape = FShapes[size_t(index)];
    // One branch is enough here, since both carry the text; taking both would give it twice. A
    // shape without a text box gives an empty string.
    const auto root = shape.Anchor ? shape.Anchor : shape.Vml;
    const auto content = root.find_node([](const pugi::xml_node &node) { return Named(node, "w:txbxContent"); });
    return content ? TextOf(content, false) : QString();
}

QList<int> TDocxDocument::ReplaceInShape(int index, const QList<TTextReplacement> &replacements)
{
    // The replacer lives for this one call and yields its counts. The overload below takes a
    // replacer from the caller, who can carry it through several shapes.
    TRunTextReplacer replacer(replacements);
    ReplaceInShape(index, replacer);
    return replacer.Counts();
}

void TDocxDocument::ReplaceInShape(int index, TRunTextReplacer &replacer)
{
    if (index < 0 || index >= ShapeCount())
        return;
    // Both branches hold the text box: the modern one and the older fallback.
    ForEachParagraph(FShapes[size_t(index)].Container, false, [&](const pugi::xml_node &paragraph) {
        if (ReplaceInParagraph(paragraph, replacer))
            FChanged = true;
    });
}

void TDocxDocument::PrependToShape(int index, const QString &text)
{
    if (index < 0 || index >= ShapeCount() || text.isEmpty())
        return;
    const auto isContent = [](const pugi::xml_node &node) { return Named(node, "w:txbxContent"); };
    std::vector<pugi::xml_node> boxes;
    const auto &shape = FShapes[size_t(index)];
    // Both branches get the text, or programs would show different texts depending on the branch
    // they read. A branch that is absent simply finds no box.
    for (const auto &root : { shape.Anchor, shape.Vml }) {
        if (const auto box = root.find_node(isContent))
            boxes.push_back(box);
    }
    for (const auto &box : boxes) {
        pugi::xml_node paragraph;
        // The walk cannot be stopped from inside, so the first paragraph is kept and later ones
        // are ignored.
        ForEachParagraph(box, false, [&](const pugi::xml_node &found) {
            if (!paragraph)
                paragraph = found;
        });
        if (!paragraph)
            continue;
        pugi::xml_node first;
        // Finds the paragraph's first text element in document order. Breaks are passed over, so
        // in a paragraph that begins with a tab the new text lands behind the tab.
        std::function<void(const pugi::xml_node &)> visit = [&](const pugi::xml_node &node) {
            for (auto child : node.children()) {
                if (first || child.type() != pugi::node_element)
                    continue;
                if (Named(child, "w:t"))
                    first = child;
                else if (!IsForeignText(child) && !IsTextBreak(child))
                    visit(child);
            }
        };
        visit(paragraph);
        if (!first) {
            // An empty paragraph: a run of its own after the paragraph's properties.
            auto properties = paragraph.child("w:pPr");
            // The paragraph's properties have to stay its first child, so the new run goes right
            // behind them, or to the front when there are none.
            auto run = properties ? paragraph.insert_child_after("w:r", properties) : paragraph.prepend_child("w:r");
            first = run.append_child("w:t");
        }
        // The new text joins the existing element and so takes on that run's format.
        SetText(first, text + Utf8(first.text().get()));
    }
    FChanged = true;
}

QList<int> TDocxDocument::ReplaceInBody(const QList<TTextReplacement> &replacements)
{
    TRunTextReplacer replacer(replacements);
    ReplaceInBody(replacer);
    return replacer.Counts();
}

void TDocxDocument::ReplaceInBody(TRunTextReplacer &replacer)
{
    // Text boxes are not touched here; ReplaceInShape handles them one shape at a time.
    ForEachParagraph(Body(), true, [&](const pugi::xml_node &paragraph) {
        if (ReplaceInParagraph(paragraph, replacer))
            FChanged = true;
    });
}

QString TDocxDocument::BodyText() const
{
    return TextOf(Body(), true);
}

pugi::xml_node TDocxDocument::FirstSection() const
{
    const auto body = Body();
    // A section that is not the last keeps its properties in the paragraph that ends it, while the
    // last section's stand directly in the body. The first paragraph that has them therefore
    // describes the first section. The result is null when the document has none.
    for (auto child : body.children("w:p")) {
        if (const auto section = child.child("w:pPr").child("w:sectPr"))
            return section;
    }
    return body.child("w:sectPr");
}

TDocxPageSetup TDocxDocument::PageSetup() const
{
    TDocxPageSetup setup;
    const auto section = FirstSection();
    const auto size = section.child("w:pgSz");
    const auto margins = section.child("w:pgMar");
    // A missing attribute leaves the default of TDocxPageSetup in place. The sign is dropped
    // because a negative margin marks an exact one, and its size is what counts: -1440 reads as 72
    // points.
    auto twips = [](const pugi::xml_node &node, const char *name, double fallback) {
        const auto attribute = node.attribute(name);
        return attribute ? std::fabs(attribute.as_double()) / TwipsPerPoint : fallback;
    };
    setup.Width = twips(size, "w:w", setup.Width);
    setup.Height = twips(size, "w:h", setup.Height);
    setup.Landscape = std::strcmp(size.attribute("w:orient").value(), "landscape") == 0;
    setup.LeftMargin = twips(margins, "w:left", setup.LeftMargin);
    setup.RightMargin = twips(margins, "w:right", setup.RightMargin);
    setup.TopMargin = twips(margins, "w:top", setup.TopMargin);
    setup.BottomMargin = twips(margins, "w:bottom", setup.BottomMargin);
    setup.HeaderMargin = twips(margins, "w:header", setup.HeaderMargin);
    setup.FooterMargin = twips(margins, "w:footer", setup.FooterMargin);
    return setup;
}

void TDocxDocument::SetPageSetup(const TDocxPageSetup &setup)
{
    // Only the first section is changed; later sections keep their own page size and margins. A
    // document without section properties gets them at the end of the body, where the last
    // section's belong.
    auto section = FirstSection();
    if (!section)
        section = Body().append_child("w:sectPr");
    // Rounds to whole twips: 595.3 points become 11906.
    auto twips = [](double points) { return QString::number(std::llround(points * TwipsPerPoint)); };
    auto size = OoxmlChildInOrder(section, SectionOrder, "w:pgSz");
    SetAttribute(size, "w:w", twips(setup.Width));
    SetAttribute(size, "w:h", twips(setup.Height));
    // Portrait is the default, so the attribute is removed for it. The width and height are
    // written as given and are not swapped for landscape.
    if (setup.Landscape)
        SetAttribute(size, "w:orient", "landscape");
    else
        size.remove_attribute("w:orient");
    auto margins = OoxmlChildInOrder(section, SectionOrder, "w:pgMar");
    SetAttribute(margins, "w:left", twips(setup.LeftMargin));
    SetAttribute(margins, "w:right", twips(setup.RightMargin));
    SetAttribute(margins, "w:top", twips(setup.TopMargin));
    SetAttribute(margins, "w:bottom", twips(setup.BottomMargin));
    SetAttribute(margins, "w:header", twips(setup.HeaderMargin));
    SetAttribute(margins, "w:footer", twips(setup.FooterMargin));
    // An existing gutter stays as it is, since TDocxPageSetup does not carry one here.
    if (!margins.attribute("w:gutter"))
        margins.append_attribute("w:gutter") = "0";
    FChanged = true;
}

TDocxDocument::TPart *TDocxDocument::HeaderFooterPart(const char *kind)
{
    // Gives "w:headerReference" or "w:footerReference", depending on the kind.
    const QByteArray reference = QByteArray("w:") + kind + "Reference";
    for (auto node : FirstSection().children(reference.constData())) {
        // A reference without a type counts as the default one; those for the first page or for
        // even pages are skipped.
        const char *type = node.attribute("w:type").value();
        if (*type && std::strcmp(type, "default") != 0)
            continue;
        const QString id = Utf8(node.attribute("r:id").value());
        // The reference holds just an id. The main part's relationship with that id gives the
        // target, which is resolved against the main part's own location.
        for (const TOoxmlRelationship &relationship : FPackage.Relationships(FMainPart)) {
            if (relationship.Id == id && !relationship.External)
                return LoadPart(TOoxmlPackage::ResolveTarget(FMainPart, relationship.Target));
        }
    }
    return nullptr;
}

QString TDocxDocument::HeaderText()
{
    // Not a const method, because the part may have to be parsed first. A document without a
    // default header gives an empty string.
    TPart *part = HeaderFooterPart("header");
    return part ? TextOf(part->Document.document_element(), true) : QString();
}

QString TDocxDocument::FooterText()
{
    TPart *part = HeaderFooterPart("footer");
    return part ? TextOf(part->Document.document_element(), true) : QString();
}

void TDocxDocument::ClearHeader()
{
    TPart *part = HeaderFooterPart("header");
    if (!part)
        return;
    auto root = part->Document.document_element();
    // The paragraph format is copied to a separate document, because emptying the root below
    // destroys the original.
    pugi::xml_document kept;
    const auto format = root.child("w:p").child("w:pPr");
    if (format)
        kept.append_copy(format);
    while (root.first_child())
        root.remove_child(root.first_child());
    // A header must contain at least one paragraph, so an empty one is put in with the old format.
    // The handle format is merely tested by now; its node is gone, and the content comes from the
    // copy.
    auto paragraph = root.append_child("w:p");
    if (format)
        paragraph.append_copy(kept.first_child());
    part->Changed = true;
}

void TDocxDocument::SetFooterText(const QString &text, TDocxAlignment alignment)
{
    TPart *part = HeaderFooterPart("footer");
    if (!part) {
        auto section = FirstSection();
        if (!section)
            section = Body().append_child("w:sectPr");
        // A document without a default footer gets a whole new part. That takes the part's tree,
        // its content type, a relationship from the main part and a reference in the section, and
        // the footer shows only when they agree.
        const QString name = FPackage.FreePartName("word/footer", ".xml");
        auto created = std::make_unique<TPart>();
        created->Name = name;
        // The prefix "r" is declared on the root so that links can be written in this part.
        OoxmlNewXml(created->Document, "w:ftr", MainNamespace).append_attribute("xmlns:r") = RelationshipNamespace;
        FPackage.SetContentType(name, "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml");
        const QString id = FPackage.AddRelationship(FMainPart, QLatin1String(OoxmlRel::Base) + "footer",
                                                    TOoxmlPackage::RelativeTarget(FMainPart, name));
        // The references lead the section's properties.
        pugi::xml_node last;
        for (auto child : section.children()) {
            if (Named(child, "w:headerReference") || Named(child, "w:footerReference"))
                last = child;
        }
        auto reference =
            last ? section.insert_child_after("w:footerReference", last) : section.prepend_child("w:footerReference");
        reference.append_attribute("w:type") = "default";
        reference.append_attribute("r:id") = id.toUtf8().constData();
        FParts.push_back(std::move(created));
        part = FParts.back().get();
        // The reference was added to the main part, so that part must be written as well as the
        // footer.
        FChanged = true;
    }
    auto root = part->Document.document_element();
    // The first paragraph's and first run's formats stay, as typing over the footer keeps them.
    pugi::xml_document kept;
    const auto firstParagraph = root.child("w:p");
    if (const auto format = firstParagraph.child("w:pPr"))
        kept.append_copy(format);
    // The first run is looked for at any depth, so one inside a link or a field counts too. Both
    // formats are copied out before the root is emptied, which destroys the originals.
    if (const auto format =
            firstParagraph.find_node([](const pugi::xml_node &n) { return Named(n, "w:r"); }).child("w:rPr"))
        kept.append_copy(format);
    while (root.first_child())
        root.remove_child(root.first_child());
    auto paragraph = root.append_child("w:p");
    pugi::xml_node paragraphFormat =
        kept.child("w:pPr") ? paragraph.append_copy(kept.child("w:pPr")) : paragraph.append_child("w:pPr");
    // Indexed by the value of TDocxAlignment, so the enumeration must keep the order left, center,
    // right, justified.
    static const char *const justification[] = { "left", "center", "right", "both" };
    auto jc = OoxmlChildInOrder(paragraphFormat, ParagraphPropertiesOrder, "w:jc");
    SetAttribute(jc, "w:val", justification[int(alignment)]);
    auto run = paragraph.append_child("w:r");
    // A run's format has to come before its text.
    if (kept.child("w:rPr"))
        run.append_copy(kept.child("w:rPr"));
    SetText(run.append_child("w:t"), text);
    part->Changed = true;
}

QString TDocxDocument::ImportPart(TDocxDocument &other, const QString &part, QHash<QString, QString> &imported)
{
    // The prefix keeps part names apart from the relationship ids that ImportRelationship stores
    // in the same map.
    const QString key = QStringLiteral("part:") + part;
    if (imported.contains(key))
        return imported.value(key);
    const QByteArray bytes = other.FPackage.ReadPart(part);
    QString result = part;
    // A part with the same name and the same bytes is shared and not copied again, for example a
    // picture both documents contain.
    if (!FPackage.HasPart(part) || FPackage.ReadPart(part) != bytes) {
        if (FPackage.HasPart(part)) {
            // A dot counts as the start of an extension only behind the last slash. When
            // "word/media/image1.png" is taken, the free name is built from "word/media/image1_"
            // and ".png".
            const qsizetype dot = part.lastIndexOf(u'.');
            const qsizetype slash = part.lastIndexOf(u'/');
            const QString stem = dot > slash ? part.left(dot) : part;
            const QString extension = dot > slash ? part.mid(dot) : QString();
            result = FPackage.FreePartName(stem + u'_', extension);
        }
        // Recorded before the part's links are followed. Parts that refer to each other would
        // otherwise import one another without end.
        imported.insert(key, result);
        FPackage.WritePart(result, bytes);
        const QString type = other.FPackage.ContentType(part);
        if (!type.isEmpty() && FPackage.ContentType(result) != type)
            FPackage.SetContentType(result, type);
        // The part's own links keep their ids: its content names them.
        for (const TOoxmlRelationship &relationship : other.FPackage.Relationships(part)) {
            // An external target is taken over as it stands. An internal one is imported first,
            // which may rename it, and then written relative to the new place of this part.
            const QString target = relationship.External
                ? relationship.Target
                : TOoxmlPackage::RelativeTarget(
                      result, ImportPart(other, TOoxmlPackage::ResolveTarget(part, relationship.Target), imported));
            FPackage.AddRelationship(result, relationship.Type, target, relationship.External, relationship.Id);
        }
    }
    // Also covers the shared part, which did not pass through the branch above.
    imported.insert(key, result);
    return result;
}

QString TDocxDocument::ImportRelationship(TDocxDocument &other, const QString &id, QHash<QString, QString> &imported)
{
    const QString key = QStringLiteral("id:") + id;
    if (imported.contains(key))
        return imported.value(key);
    TOoxmlRelationship found;
    for (const TOoxmlRelationship &relationship : other.FPackage.Relationships(other.FMainPart)) {
        if (relationship.Id == id)
            found = relationship;
    }
    // An attribute value that is no relationship id of the other document is handed back
    // unchanged.
    if (found.Id.isEmpty())
        return id;
    // The part is imported first, because its name here may differ from the one it had there.
    const QString target = found.External
        ? found.Target
        : ImportPart(other, TOoxmlPackage::ResolveTarget(other.FMainPart, found.Target), imported);
    QString result;
    for (const TOoxmlRelationship &relationship : FPackage.Relationships(FMainPart)) {
        // Targets are stored relative to the main part, so they are resolved before comparing. A
        // link of the same type to the same target is used again, and a picture shown ten times
        // needs one relationship.
        const QString ours =
            relationship.External ? relationship.Target : TOoxmlPackage::ResolveTarget(FMainPart, relationship.Target);
        if (relationship.Type == found.Type && relationship.External == found.External && ours == target) {
            result = relationship.Id;
            break;
        }
    }
    if (result.isEmpty())
        result = FPackage.AddRelationship(FMainPart, found.Type,
                                          found.External ? target : TOoxmlPackage::RelativeTarget(FMainPart, target),
                                          found.External);
    imported.insert(key, result);
    return result;
}

bool TDocxDocument::AppendDocument(TDocxDocument &other)
{
    auto body = Body();
    // The properties of the last section must remain the body's last element, so the new content
    // is inserted in front of them.
    const auto finalSection = body.child("w:sectPr");
    // The other document's last section is not copied. Its closing content therefore takes the
    // page setup, header and footer of this document's last section.
    const auto otherSection = other.Body().child("w:sectPr");
    std::vector<pugi::xml_node> children;
    for (auto child : other.Body().children()) {
        if (child.type() == pugi::node_element && child != otherSection)
            children.push_back(child);
    }
    if (children.empty())
        return true;

    // Both maps serve the whole appended document, so a part used by several paragraphs is
    // imported once, and a repeated paragraph id is replaced the same way throughout.
    QHash<QString, QString> imported;
    QHash<QString, QString> paragraphIds;
    bool first = true;
    for (const auto &child : children) {
        auto copy = finalSection ? body.insert_copy_before(child, finalSection) : body.append_copy(child);
        if (first) {
            // The page break: the first paragraph starts a page, so no empty line is added.
            if (Named(copy, "w:p")) {
                // The properties must lead the paragraph, so missing ones are added at its front.
                auto format = copy.child("w:pPr") ? copy.child("w:pPr") : copy.prepend_child("w:pPr");
                OoxmlChildInOrder(format, ParagraphPropertiesOrder, "w:pageBreakBefore");
            } else {
                // A table, for instance, cannot carry the page-break property, so a paragraph with
                // a break goes in front of it.
                auto paragraph = body.insert_child_before("w:p", copy);
                paragraph.append_child("w:r").append_child("w:br").append_attribute("w:type") = "page";
            }
            first = false;
        }
        // Attributes with the prefix "r:" name relationships of the other main part. In this
        // document the same id may mean something else, so each is translated, on the copied
        // element itself as well as below it.
        std::function<void(pugi::xml_node)> relink = [&](pugi::xml_node node) {
            for (auto attribute : node.attributes()) {
                if (std::strncmp(attribute.name(), "r:", 2) == 0)
                    attribute.set_value(
                        ImportRelationship(other, Utf8(attribute.value()), imported).toUtf8().constData());
            }
            for (auto element : node.children()) {
                if (element.type() == pugi::node_element)
                    relink(element);
            }
        };
        relink(copy);
        FreshenIds(copy, paragraphIds);
        // The content was added at the end of the body, so its shapes join the end of the list and
        // existing indexes stay valid.
        CollectShapes(copy, FShapes);
    }
    FChanged = true;
    return true;
}

QString TDocxDocument::Company()
{
    // The relationship belongs to the package and not to the main part, hence the empty source.
    // Without such a part, or without the element, the result is an empty string.
    const QString name = FPackage.RelatedPart({}, "extended-properties");
    TPart *part = name.isEmpty() ? nullptr : LoadPart(name);
    return part ? Utf8(part->Document.child("Properties").child("Company").text().get()) : QString();
}

void TDocxDocument::SetCompany(const QString &company)
{
    QString name = FPackage.RelatedPart({}, "extended-properties");
    TPart *part = name.isEmpty() ? nullptr : LoadPart(name);
    // Covers three cases: no relationship, a relationship whose part cannot be loaded, and a part
    // without the expected root. The relationship is added only in the first, the part object only
    // when none was loaded.
    if (!part || !part->Document.child("Properties")) {
        if (name.isEmpty()) {
            name = QStringLiteral("docProps/app.xml");
            FPackage.AddRelationship({}, QLatin1String(OoxmlRel::Base) + "extended-properties", name);
        }
        FPackage.SetContentType(name, "application/vnd.openxmlformats-officedocument.extended-properties+xml");
        if (!part) {
            FParts.push_back(std::make_unique<TPart>());
            part = FParts.back().get();
            part->Name = name;
        }
        OoxmlNewXml(part->Document, "Properties", ExtendedNamespace).append_attribute("xmlns:vt") =
            "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";
    }
    auto root = part->Document.child("Properties");
    // An existing element is reused, so the part does not end up with two. The flag below makes
    // Save write this part; the main document is unaffected.
    auto node = root.child("Company") ? root.child("Company") : root.append_child("Company");
    node.text().set(company.toUtf8().constData());
    part->Changed = true;
}
