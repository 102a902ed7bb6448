/*
 * Holds an office document, a zip archive of named parts, in memory and lets its parts be read,
 * replaced, added and removed before it is written out again. Each entry takes its bytes either
 * from the opened archive or, once written, from its own buffer, and reads and saving both follow
 * that choice. The content types and the relationships are kept as parsed trees with change flags
 * and become parts only when saving starts. Open or Create has to come first, since the content
 * type methods need the root element these set up. Saving builds the complete new archive in
 * memory before it touches the target file.
 */
#include "platform/office/OoxmlPackage.h"

#include "platform/AtomicFile.h"

#include <QFile>
#include <QSet>
#include <QUrl>

#include <zip.h>

#include <cstring>

namespace {

// Handled as an ordinary entry, so PartNames lists it too; in a document made by Create it appears
// there only after the first Save.
const QString ContentTypesPart = QStringLiteral("[Content_Types].xml");
const char *const ContentTypesNamespace = "http://schemas.openxmlformats.org/package/2006/content-types";
const char *const RelationshipsNamespace = "http://schemas.openxmlformats.org/package/2006/relationships";
const char *const RelationshipsContentType = "application/vnd.openxmlformats-package.relationships+xml";

// A part that big is no XML part of a price-tag template: refuse it rather than fill memory.
constexpr zip_uint64_t MaxPartSize = 512ull * 1024 * 1024;

// Documents land in the user's folders, readable as the user's other files are.
constexpr unsigned PackageFileMode = 0644;

// Part names are compared without regard to case, so every lookup in FIndex and FRelationships
// goes through this; the entries keep the spelling they came with.
QString Key(const QString &part)
{
    return part.toLower();
}

// Keeps the closing slash so that a file name can be appended directly: "word/document.xml" gives
// "word/", and a part at the root gives an empty string.
QString Folder(const QString &part)
{
    const int slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

// Collects what pugixml saves; the output may come in several pieces, so each call appends.
struct TByteWriter : pugi::xml_writer
{
    QByteArray Bytes;
    void write(const void *data, size_t size) override
    {
        Bytes.append(static_cast<const char *>(data), qsizetype(size));
    }
};

QString ZipErrorText(zip_error_t *error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

// The list must end with a null pointer, which is what stops the loop. A name that is not listed
// gives -1.
int OrderOf(const char *const *order, const char *name)
{
    for (int i = 0; order[i]; ++i) {
        if (std::strcmp(order[i], name) == 0)
            return i;
    }
    return -1;
}

} // namespace

// Returns the child of that name, or makes it where the order list wants it: before the first
// sibling of a later rank, else at the end. With the order a, b, c and a parent holding a and c,
// asking for b (rank 1) passes a (0) and inserts before c (2). A name missing from the list has
// rank -1 and so lands before the first listed sibling.
pugi::xml_node OoxmlChildInOrder(pugi::xml_node parent, const char *const *order, const char *name)
{
    if (auto existing = parent.child(name))
        return existing;
    const int rank = OrderOf(order, name);
    for (auto child : parent.children()) {
        // Text, comments and unlisted elements count as -1, which is never above the rank, so
        // nothing is inserted on their account.
        const int other = child.type() == pugi::node_element ? OrderOf(order, child.name()) : -1;
        if (other > rank)
            return parent.insert_child_before(name, child);
    }
    return parent.append_child(name);
}

// Replaces all content of the document, so nodes taken from it earlier are no longer valid. The
// returned root belongs to the document and lives only as long as its content.
pugi::xml_node OoxmlNewXml(pugi::xml_document &document, const char *root, const char *namespaceUri)
{
    document.reset();
    auto declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    declaration.append_attribute("standalone") = "yes";
    auto element = document.append_child(root);
    // The namespace is bound to the root's own prefix: "w:document" gets the attribute "xmlns:w",
    // while a plain "Types" gets "xmlns".
    const char *colon = std::strchr(root, ':');
    const std::string attribute = colon ? "xmlns:" + std::string(root, size_t(colon - root)) : std::string("xmlns");
    element.append_attribute(attribute.c_str()) = namespaceUri;
    return element;
}

TOoxmlPackage::TOoxmlPackage() = default;

TOoxmlPackage::~TOoxmlPackage()
{
    Close();
}

// Returns the package to its empty state and may be called repeatedly. FLastError stays as it is.
void TOoxmlPackage::Close()
{
    if (FArchive)
        zip_discard(FArchive); // frees the source too
    else if (FSource)
        zip_source_free(FSource);
    FArchive = nullptr;
    FSource = nullptr;
    // Only now may the bytes go: the source reads straight from this buffer, so it has to be
    // released first.
    FArchiveBytes.clear();
    FEntries.clear();
    FIndex.clear();
    FRelationships.clear();
    FContentTypes.reset();
    FContentTypesChanged = false;
}

// Returns false so that a bool method can record its error and leave in one statement; methods
// with other results ignore the value.
bool TOoxmlPackage::Fail(const QString &text)
{
    FLastError = text;
    return false;
}

// Drops whatever the package held, even if the new file then fails to open; after a failure the
// package is empty. The file is read whole and closed at once, so later reads and a Save to the
// same path do not depend on it.
bool TOoxmlPackage::Open(const QString &path)
{
    Close();
    FLastError.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
    FArchiveBytes = file.readAll();
    file.close();

    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer, which stays ours. It is not copied either, so
    // FArchiveBytes must not change while the archive is open.
    FSource = zip_source_buffer_create(FArchiveBytes.constData(), zip_uint64_t(FArchiveBytes.size()), 0, &error);
    if (FSource)
        FArchive = zip_open_from_source(FSource, ZIP_RDONLY, &error);
    // A failed zip_open_from_source leaves the source with us, and Close then frees it through its
    // second branch.
    if (!FArchive) {
        // Copied before zip_error_fini, which may release the text.
        const QString text = ZipErrorText(&error);
        zip_error_fini(&error);
        Close();
        return Fail(QStringLiteral("%1 is no office document: %2").arg(path, text));
    }
    zip_error_fini(&error);

    const zip_int64_t count = zip_get_num_entries(FArchive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *name = zip_get_name(FArchive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!name)
            continue;
        TEntry entry;
        entry.Name = QString::fromUtf8(name);
        // Folder entries are no parts, and of names that differ only in case the first wins.
        // Entries skipped here are not carried over by Save.
        if (entry.Name.isEmpty() || entry.Name.endsWith(u'/') || FIndex.contains(Key(entry.Name)))
            continue;
        // The position in the archive, which falls out of step with the position in FEntries as
        // soon as an entry is skipped, removed or moved.
        entry.SourceIndex = i;
        FIndex.insert(Key(entry.Name), int(FEntries.size()));
        FEntries.push_back(std::move(entry));
    }
    if (!ReadXml(ContentTypesPart, FContentTypes) || !FContentTypes.child("Types")) {
        Close();
        return Fail(QStringLiteral("%1 is no office document: it has no content types").arg(path));
    }
    return true;
}

// Starts a document without an archive, so every part in it must come from WritePart. The root
// element has to be made before the default types can be added under it.
void TOoxmlPackage::Create()
{
    Close();
    FLastError.clear();
    OoxmlNewXml(FContentTypes, "Types", ContentTypesNamespace);
    FContentTypesChanged = true;
    EnsureDefaultContentType("rels", RelationshipsContentType);
    EnsureDefaultContentType("xml", "application/xml");
}

// Gives -1 for an unknown part. The position holds only until RemovePart or StoreChangedXml
// rearranges the entries.
int TOoxmlPackage::EntryIndex(const QString &part) const
{
    return FIndex.value(Key(part), -1);
}

QStringList TOoxmlPackage::PartNames() const
{
    QStringList names;
    for (const TEntry &entry : FEntries)
        names.append(entry.Name);
    return names;
}

bool TOoxmlPackage::HasPart(const QString &part) const
{
    return EntryIndex(part) >= 0;
}

// Returns the current bytes of a part, including those not saved yet. An empty array stands both
// for a failure, which sets FLastError, and for a part without bytes.
QByteArray TOoxmlPackage::ReadPart(const QString &part)
{
    const int index = EntryIndex(part);
    if (index < 0) {
        Fail(QStringLiteral("the document has no part %1").arg(part));
        return {};
    }
    const TEntry &entry = FEntries[size_t(index)];
    // Checked before the archive is touched: a new part has no place in it, and after Create there
    // is no archive at all.
    if (entry.Written)
        return entry.Data;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(FArchive, zip_uint64_t(entry.SourceIndex), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        Fail(QStringLiteral("cannot read part %1").arg(part));
        return {};
    }
    // The stated size is checked before it is used to allocate the buffer.
    if (stat.size > MaxPartSize) {
        Fail(QStringLiteral("part %1 is too large").arg(part));
        return {};
    }
    zip_file_t *file = zip_fopen_index(FArchive, zip_uint64_t(entry.SourceIndex), 0);
    if (!file) {
        Fail(QStringLiteral("cannot read part %1: %2").arg(part, QString::fromUtf8(zip_strerror(FArchive))));
        return {};
    }
    QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
    zip_int64_t done = 0;
    // One zip_fread may deliver less than was asked for, so reading goes on until the stated size
    // is reached, or stops at an error or an early end.
    while (done < zip_int64_t(stat.size)) {
        const zip_int64_t got = zip_fread(file, data.data() + done, stat.size - zip_uint64_t(done));
        if (got <= 0)
            break;
        done += got;
    }
    // A part that came up short is dropped altogether rather than returned cut off. Its error text
    // must be fetched before zip_fclose releases the handle.
    const bool whole = done == zip_int64_t(stat.size);
    if (!whole)
        Fail(QStringLiteral("cannot read part %1: %2").arg(part, QString::fromUtf8(zip_file_strerror(file))));
    zip_fclose(file);
    return whole ? data : QByteArray();
}

// The document is emptied first, so its earlier content does not outlive a failed read.
bool TOoxmlPackage::ReadXml(const QString &part, pugi::xml_document &document)
{
    document.reset();
    if (!HasPart(part))
        return Fail(QStringLiteral("the document has no part %1").arg(part));
    const QByteArray data = ReadPart(part);
    if (data.isEmpty())
        return false;
    const pugi::xml_parse_result result = document.load_buffer(data.constData(), size_t(data.size()), OoxmlParseFlags);
    if (!result)
        return Fail(QStringLiteral("part %1 is damaged: %2").arg(part, QString::fromUtf8(result.description())));
    return true;
}

// Changes memory only; the disk waits for Save. An existing part keeps its place and the spelling
// of its name, a new one goes to the end. The content type is not set here, so a new part whose
// extension has no fitting default needs SetContentType as well.
void TOoxmlPackage::WritePart(const QString &part, const QByteArray &data)
{
    int index = EntryIndex(part);
    if (index < 0) {
        TEntry entry;
        entry.Name = part;
        index = int(FEntries.size());
        FIndex.insert(Key(part), index);
        FEntries.push_back(std::move(entry));
    }
    TEntry &entry = FEntries[size_t(index)];
    entry.Data = data;
    entry.Written = true;
}

void TOoxmlPackage::WriteXml(const QString &part, const pugi::xml_document &document)
{
    TByteWriter writer;
    // Raw format adds no indentation or line breaks, which could otherwise become part of the
    // document's text.
    document.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    WritePart(part, writer.Bytes);
}

// Removes the part together with its content type override and its own relationships part.
// Relationships of other parts that point to it remain and are for the caller to remove.
void TOoxmlPackage::RemovePart(const QString &part)
{
    const int index = EntryIndex(part);
    if (index >= 0) {
        FEntries.erase(FEntries.begin() + index);
        // Every entry behind the erased one has moved down by one, so the index is built anew.
        FIndex.clear();
        for (size_t i = 0; i < FEntries.size(); ++i)
            FIndex.insert(Key(FEntries[i].Name), int(i));
    }
    // Overrides name parts with a leading slash, the entries here without one.
    const QString partName = u'/' + part;
    for (auto node : FContentTypes.child("Types").children("Override")) {
        if (QString::fromUtf8(node.attribute("PartName").value()).compare(partName, Qt::CaseInsensitive) == 0) {
            FContentTypes.child("Types").remove_child(node);
            FContentTypesChanged = true;
            // Leaves at once because the loop stands on the node just removed.
            break;
        }
    }
    const QString rels = RelationshipsPartName(part);
    // The cached tree must go too; if it had been changed, StoreChangedXml would write the
    // relationships part back.
    FRelationships.erase(Key(part));
    // Goes one level deeper for the relationships part itself and ends there unless that part has
    // relationships of its own.
    if (HasPart(rels))
        RemovePart(rels);
}

// An override for the exact part wins over the default for its extension; empty when neither
// exists.
QString TOoxmlPackage::ContentType(const QString &part) const
{
    const auto types = FContentTypes.child("Types");
    const QString partName = u'/' + part;
    for (auto node : types.children("Override")) {
        if (QString::fromUtf8(node.attribute("PartName").value()).compare(partName, Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(node.attribute("ContentType").value());
    }
    const int dot = part.lastIndexOf(u'.');
    // A dot before the last slash belongs to a folder: in "a.b/c" the dot is at 1 and the slash at
    // 3, so the part has no extension.
    if (dot < 0 || dot < part.lastIndexOf(u'/'))
        return {};
    const QString extension = part.mid(dot + 1);
    for (auto node : types.children("Default")) {
        if (QString::fromUtf8(node.attribute("Extension").value()).compare(extension, Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(node.attribute("ContentType").value());
    }
    return {};
}

// Writes an override even where the extension's default already gives the same type.
void TOoxmlPackage::SetContentType(const QString &part, const QString &type)
{
    auto types = FContentTypes.child("Types");
    const QString partName = u'/' + part;
    FContentTypesChanged = true;
    for (auto node : types.children("Override")) {
        if (QString::fromUtf8(node.attribute("PartName").value()).compare(partName, Qt::CaseInsensitive) == 0) {
            node.attribute("ContentType").set_value(type.toUtf8().constData());
            return;
        }
    }
    auto node = types.append_child("Override");
    node.append_attribute("PartName") = partName.toUtf8().constData();
    node.append_attribute("ContentType") = type.toUtf8().constData();
}

// An extension that already has a default keeps it, even when its type differs from the one asked
// for.
void TOoxmlPackage::EnsureDefaultContentType(const QString &extension, const QString &type)
{
    auto types = FContentTypes.child("Types");
    for (auto node : types.children("Default")) {
        if (QString::fromUtf8(node.attribute("Extension").value()).compare(extension, Qt::CaseInsensitive) == 0)
            return;
    }
    // Defaults come before the overrides, as producers write them.
    auto node = types.child("Override") ? types.insert_child_before("Default", types.child("Override"))
                                        : types.append_child("Default");
    node.append_attribute("Extension") = extension.toUtf8().constData();
    node.append_attribute("ContentType") = type.toUtf8().constData();
    FContentTypesChanged = true;
}

// Puts "_rels/" before the file name and ".rels" after it: "word/document.xml" gives
// "word/_rels/document.xml.rels". An empty source stands for the package itself and gives
// "_rels/.rels".
QString TOoxmlPackage::RelationshipsPartName(const QString &source)
{
    const int slash = source.lastIndexOf(u'/');
    return source.left(slash + 1) + QStringLiteral("_rels/") + source.mid(slash + 1) + QStringLiteral(".rels");
}

// Parses the relationships of a source at first use and caches them; never returns null. The
// pointer stays valid while others are added, since the map holds them by unique_ptr, but not
// after RemovePart of that source or Close.
TOoxmlPackage::TRelationships *TOoxmlPackage::RelationshipsOf(const QString &source)
{
    auto found = FRelationships.find(Key(source));
    if (found != FRelationships.end())
        return found->second.get();
    auto relationships = std::make_unique<TRelationships>();
    relationships->Source = source;
    const QString part = RelationshipsPartName(source);
    // Having no relationships is no error, so the message a failed read may leave is replaced by
    // the earlier one.
    const QString error = FLastError;
    if (!HasPart(part) || !ReadXml(part, relationships->Document) || !relationships->Document.child("Relationships")) {
        // A damaged relationships part reads as none; writing one replaces it.
        FLastError = error;
        // The new tree is not marked as changed, so merely asking for relationships adds no part
        // on Save.
        OoxmlNewXml(relationships->Document, "Relationships", RelationshipsNamespace);
    }
    auto *result = relationships.get();
    FRelationships.emplace(Key(source), std::move(relationships));
    return result;
}

QList<TOoxmlRelationship> TOoxmlPackage::Relationships(const QString &source)
{
    QList<TOoxmlRelationship> list;
    for (auto node : RelationshipsOf(source)->Document.child("Relationships").children("Relationship")) {
        TOoxmlRelationship relationship;
        relationship.Id = QString::fromUtf8(node.attribute("Id").value());
        relationship.Type = QString::fromUtf8(node.attribute("Type").value());
        relationship.Target = QString::fromUtf8(node.attribute("Target").value());
        // A missing TargetMode counts as internal.
        relationship.External = QString::fromUtf8(node.attribute("TargetMode").value()) == u"External";
        list.append(relationship);
    }
    return list;
}

// Compares only the end of the type, so "image" matches whatever namespace stands before "/image";
// the slash keeps longer names that merely end in "image" out. The first match wins, and an empty
// Id means there was none.
TOoxmlRelationship TOoxmlPackage::FindRelationship(const QString &source, const QString &typeName)
{
    const QString ending = u'/' + typeName;
    for (const TOoxmlRelationship &relationship : Relationships(source)) {
        if (relationship.Type.endsWith(ending))
            return relationship;
    }
    return {};
}

// Empty when there is no such relationship or when it leads outside the package. The part named is
// not checked for existence.
QString TOoxmlPackage::RelatedPart(const QString &source, const QString &typeName)
{
    const TOoxmlRelationship relationship = FindRelationship(source, typeName);
    if (relationship.Id.isEmpty() || relationship.External)
        return {};
    return ResolveTarget(source, relationship.Target);
}

// Adds a relationship and returns its id, which can differ from givenId when that is already
// taken, so callers must use the returned one. The target is stored as given; RelativeTarget makes
// one from a part name.
QString TOoxmlPackage::AddRelationship(const QString &source, const QString &type, const QString &target, bool external,
                                       const QString &givenId)
{
    TRelationships *relationships = RelationshipsOf(source);
    auto root = relationships->Document.child("Relationships");
    QSet<QString> taken;
    for (auto node : root.children("Relationship"))
        taken.insert(QString::fromUtf8(node.attribute("Id").value()));
    QString id = givenId;
    if (id.isEmpty() || taken.contains(id)) {
        // Counting starts just past the number of ids in use and skips taken ones: with rId1 and
        // rId3 present it starts at 3, finds that taken and settles on rId4.
        qsizetype number = taken.size() + 1;
        while (taken.contains(QStringLiteral("rId%1").arg(number)))
            ++number;
        id = QStringLiteral("rId%1").arg(number);
    }
    auto node = root.append_child("Relationship");
    node.append_attribute("Id") = id.toUtf8().constData();
    node.append_attribute("Type") = type.toUtf8().constData();
    node.append_attribute("Target") = target.toUtf8().constData();
    if (external)
        node.append_attribute("TargetMode") = "External";
    relationships->Changed = true;
    EnsureDefaultContentType("rels", RelationshipsContentType);
    return id;
}

// Only the link goes, the target part stays. An unknown id changes nothing.
void TOoxmlPackage::RemoveRelationship(const QString &source, const QString &id)
{
    TRelationships *relationships = RelationshipsOf(source);
    auto root = relationships->Document.child("Relationships");
    const QByteArray wanted = id.toUtf8();
    for (auto node : root.children("Relationship")) {
        if (wanted == node.attribute("Id").value()) {
            root.remove_child(node);
            relationships->Changed = true;
            return;
        }
    }
}

// Turns a relationship's target into a part name: from "word/document.xml", "../media/image1.png"
// becomes "word/../media/image1.png" and then "media/image1.png".
QString TOoxmlPackage::ResolveTarget(const QString &source, const QString &target)
{
    QString path = QUrl::fromPercentEncoding(target.toUtf8());
    const int query = path.indexOf(u'#');
    if (query >= 0)
        path.truncate(query);
    // A leading slash means the root of the package; anything else is relative to the folder of
    // the source part.
    path = path.startsWith(u'/') ? path.mid(1) : Folder(source) + path;
    QStringList parts;
    for (const QString &segment : path.split(u'/')) {
        if (segment.isEmpty() || segment == u".")
            continue;
        if (segment == u"..") {
            // A ".." at the root has nothing to remove and is ignored, so the result never climbs
            // out of the package.
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(segment);
    }
    return parts.join(u'/');
}

// The reverse of ResolveTarget: shared leading folders are dropped and each folder left in the
// source becomes "../". From "xl/worksheets/sheet1.xml" to "xl/drawings/drawing1.xml", "xl" is
// dropped, "worksheets" remains, and the result is "../drawings/drawing1.xml".
QString TOoxmlPackage::RelativeTarget(const QString &source, const QString &targetPart)
{
    QStringList from = Folder(source).split(u'/', Qt::SkipEmptyParts);
    QStringList to = targetPart.split(u'/', Qt::SkipEmptyParts);
    // The size check keeps the last segment of the target, its file name, from being taken for a
    // shared folder.
    while (!from.isEmpty() && to.size() > 1 && from.first() == to.first()) {
        from.removeFirst();
        to.removeFirst();
    }
    QString result;
    for (qsizetype i = 0; i < from.size(); ++i)
        result += QStringLiteral("../");
    return result + to.join(u'/');
}

// Tries numbers from 1 upwards. The name is not reserved: a second call before WritePart gives the
// same one.
QString TOoxmlPackage::FreePartName(const QString &stem, const QString &extension) const
{
    for (int number = 1;; ++number) {
        const QString name = stem + QString::number(number) + extension;
        if (!HasPart(name))
            return name;
    }
}

// Turns the changed trees into parts, so it must run before Save walks the entries. Clearing the
// flags keeps the next Save from writing them again.
void TOoxmlPackage::StoreChangedXml()
{
    if (FContentTypesChanged) {
        // Must be asked before WriteXml, which adds the entry at the end. The rotation then turns
        // a, b, types into types, a, b.
        const bool isNew = !HasPart(ContentTypesPart);
        WriteXml(ContentTypesPart, FContentTypes);
        if (isNew) {
            // The content types lead the archive, as every producer puts them.
            std::rotate(FEntries.begin(), FEntries.end() - 1, FEntries.end());
            // The rotation moved every entry, so all positions are renewed.
            FIndex.clear();
            for (size_t i = 0; i < FEntries.size(); ++i)
                FIndex.insert(Key(FEntries[i].Name), int(i));
        }
        FContentTypesChanged = false;
    }
    for (auto &[key, relationships] : FRelationships) {
        Q_UNUSED(key);
        if (!relationships->Changed)
            continue;
        WriteXml(RelationshipsPartName(relationships->Source), relationships->Document);
        relationships->Changed = false;
    }
}

// Builds the archive anew from all entries, in their order. The package stays open with its source
// archive, so it can be edited and saved again afterwards.
bool TOoxmlPackage::Save(const QString &path)
{
    FLastError.clear();
    StoreChangedXml();

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t *target = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    if (!target) {
        const QString text = ZipErrorText(&error);
        // The archive takes over the buffer only when it opens, so here it is still ours to free.
        if (buffer)
            zip_source_free(buffer);
        zip_error_fini(&error);
        return Fail(QStringLiteral("cannot make the document: %1").arg(text));
    }
    zip_error_fini(&error);
    // zip_close gives up the archive's hold on the buffer; this second one keeps the finished
    // bytes readable afterwards.
    zip_source_keep(buffer);

    // Releases both holds on the buffer, the archive's through zip_discard and our own. Usable
    // only while the target is still open.
    auto abandon = [&](const QString &text) {
        zip_discard(target);
        zip_source_free(buffer);
        return Fail(QStringLiteral("cannot make the document: %1").arg(text));
    };
    for (const TEntry &entry : FEntries) {
        // Neither kind of source copies its data here: libzip reads entry.Data and FArchive during
        // zip_close, so both must stay unchanged until then.
        zip_source_t *source = entry.Written
            ? zip_source_buffer(target, entry.Data.constData(), zip_uint64_t(entry.Data.size()), 0)
            : zip_source_zip(target, FArchive, zip_uint64_t(entry.SourceIndex), 0, 0, -1);
        if (!source)
            return abandon(QString::fromUtf8(zip_strerror(target)));
        const zip_int64_t index = zip_file_add(target, entry.Name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // Only a successful zip_file_add takes over the source.
            zip_source_free(source);
            return abandon(QString::fromUtf8(zip_strerror(target)));
        }
        // The fastest level: a document of a thousand tags is mostly repeated markup,
        // which even that packs tightly, and its saving is waited for.
        if (entry.Written)
            zip_set_file_compression(target, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    }
    // The actual reading, packing and writing happens here, so errors of single parts can surface
    // this late. On failure the archive remains open, and abandon still has to discard it.
    if (zip_close(target) != 0)
        return abandon(QString::fromUtf8(zip_strerror(target)));

    QByteArray bytes;
    zip_stat_t stat;
    zip_stat_init(&stat);
    bool read = zip_source_open(buffer) == 0;
    if (read) {
        read = zip_source_stat(buffer, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE);
        if (read) {
            bytes.resize(qsizetype(stat.size));
            // A failed read gives -1 and a short one a smaller count; neither equals the size, so
            // both are caught.
            read = zip_source_read(buffer, bytes.data(), stat.size) == zip_int64_t(stat.size);
        }
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    if (!read)
        return Fail(QStringLiteral("cannot make the document"));

    QString writeError;
    // The first step that touches the disk: any earlier failure leaves the file at path as it was.
    if (!WriteFileAtomically(path, bytes, &writeError, PackageFileMode))
        return Fail(QStringLiteral("cannot save %1: %2").arg(path, writeError));
    return true;
}
