// An office package (.docx, .xlsx): a zip archive of parts, read into memory, changed
// part by part and written back whole, with its content types and relationships kept
// right. Parts nobody changed are copied as they were.
//
//   TOoxmlPackage p;  p.Open(path)           false and LastError() when it is no package
//   p.PartNames(), HasPart, ReadPart, WritePart (adds or replaces), RemovePart
//   p.ReadXml(part, doc) / p.WriteXml(part, doc)   the same through pugixml
//   p.ContentType(part), SetContentType(part, type), EnsureDefaultContentType(ext, type)
//   p.Relationships(source), FindRelationship, RelatedPart, AddRelationship,
//     RemoveRelationship: source "" is the package itself; typeName is the last
//     word of the type ("officeDocument", "image"), so both URI families match
//   p.ResolveTarget(source, target)          a relationship's target as a part name
//   p.FreePartName("word/media/image", ".png")   the first name not taken
//   p.Save(path)                             atomic: on failure the old file is whole
//
// Part names carry no leading "/" ("word/document.xml") and compare without regard to
// letter case, as the package format defines them.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <vector>

struct zip;
struct zip_source;

struct TOoxmlRelationship
{
    QString Id;
    QString Type;
    QString Target;
    bool External = false;
};

// Relationship type URIs of the transitional family, as producers write them.
namespace OoxmlRel {
inline constexpr const char *Base = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
inline constexpr const char *PackageBase = "http://schemas.openxmlformats.org/package/2006/relationships/";
} // namespace OoxmlRel

// How parts are parsed and written: whitespace that is the only text of an element
// (a lone blank in a run of text) is kept, indentation between elements is not.
inline constexpr unsigned OoxmlParseFlags =
    pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

// The child of that name, made at its place when missing: order lists the children
// the schema allows in their order, ending with nullptr; unknown children are passed over.
pugi::xml_node OoxmlChildInOrder(pugi::xml_node parent, const char *const *order, const char *name);

// Empties the document and gives it the declaration and a root element in the namespace
// (xmlns, or xmlns:prefix when the root's name has one); returns the root.
pugi::xml_node OoxmlNewXml(pugi::xml_document &document, const char *root, const char *namespaceUri);

class TOoxmlPackage
{
public:
    TOoxmlPackage();
    ~TOoxmlPackage();
    TOoxmlPackage(const TOoxmlPackage &) = delete;
    TOoxmlPackage &operator=(const TOoxmlPackage &) = delete;

    // Reads the archive at path; any earlier content is dropped.
    bool Open(const QString &path);
    // An empty package with only its content types, for building one from parts.
    void Create();
    // Writes the package to path through a temporary file and a rename.
    bool Save(const QString &path);
    QString LastError() const { return FLastError; }

    QStringList PartNames() const;
    bool HasPart(const QString &part) const;
    // Empty with LastError() set when the part is missing or cannot be read.
    QByteArray ReadPart(const QString &part);
    bool ReadXml(const QString &part, pugi::xml_document &document);
    void WritePart(const QString &part, const QByteArray &data);
    void WriteXml(const QString &part, const pugi::xml_document &document);
    // Removes the part, its content-type override and its own relationships.
    void RemovePart(const QString &part);

    // The override for the part, else the default for its extension; empty if neither.
    QString ContentType(const QString &part) const;
    void SetContentType(const QString &part, const QString &type);
    void EnsureDefaultContentType(const QString &extension, const QString &type);

    QList<TOoxmlRelationship> Relationships(const QString &source);
    // The first relationship of the source whose type ends in "/" + typeName.
    TOoxmlRelationship FindRelationship(const QString &source, const QString &typeName);
    // The target part of that relationship, empty when there is none.
    QString RelatedPart(const QString &source, const QString &typeName);
    // Returns the new relationship's id; target is as written (relative to the source).
    // A given id is kept when free (for a part copied whole from another package).
    QString AddRelationship(const QString &source, const QString &type, const QString &target, bool external = false,
                            const QString &id = {});
    void RemoveRelationship(const QString &source, const QString &id);
    // The part name a target written in source's relationships points at.
    static QString ResolveTarget(const QString &source, const QString &target);
    // target as a relative reference from source's folder.
    static QString RelativeTarget(const QString &source, const QString &targetPart);
    // stem + n + extension for the least n from 1 that no part has.
    QString FreePartName(const QString &stem, const QString &extension) const;
    // The relationships part of a part ("word/_rels/document.xml.rels"; "_rels/.rels" for "").
    static QString RelationshipsPartName(const QString &source);

private:
    struct TEntry
    {
        QString Name;
        long long SourceIndex = -1; // in the archive read, -1 for a part written since
        QByteArray Data; // the part's content once written
        bool Written = false;
    };
    struct TRelationships
    {
        QString Source;
        pugi::xml_document Document;
        bool Changed = false;
    };

    void Close();
    int EntryIndex(const QString &part) const;
    TRelationships *RelationshipsOf(const QString &source);
    void StoreChangedXml();
    bool Fail(const QString &text);

    std::vector<TEntry> FEntries;
    QHash<QString, int> FIndex; // lower-case name -> entry
    pugi::xml_document FContentTypes;
    bool FContentTypesChanged = false;
    std::map<QString, std::unique_ptr<TRelationships>> FRelationships; // by lower-case source
    QByteArray FArchiveBytes;
    zip_source *FSource = nullptr;
    zip *FArchive = nullptr;
    QString FLastError;
};
