/*
 * Tests the logic behind the template check without its dialog: cutting markers out of a label,
 * comparing them with the table's captions, planning replacements and deletions, and saving the
 * plans. A scan fills the list of bad markers, Replace and Delete move entries from it into the
 * plans, Restore brings a deletion back, and Save passes the plans to the office. A fake office
 * supplies the label and the answers, while a recorder collects the message boxes, so a test can
 * tell both what was changed and what the user was told.
 */
#include "plugins/office/TemplateFieldCheck.h"

#include "foundation/LibMessageBox.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

namespace {

// An office that answers as told and writes down what it was asked to change.
class TFakeLabelOffice : public TTemplateLabelOffice
{
public:
    TTemplateAccess ReadAnswer = TTemplateAccess::Done;
    QString Label;
    TTemplateAccess ChangeAnswer = TTemplateAccess::Done;
    int Changes = 0;
    QStringList Deleted;
    QList<TMarkerReplacement> Replaced;
    int NoOfficeBoxes = 0;

    TTemplateAccess ReadLabel(const QString &, QString &text) override
    {
        // The text is filled in even when the answer is a failure, which lets a case prove that a
        // failed read is not searched for markers.
        text = Label;
        return ReadAnswer;
    }
    TTemplateAccess ChangeLabel(const QString &, const QStringList &deleted,
                                const QList<TMarkerReplacement> &replaced) override
    {
        ++Changes;
        // Overwritten by each call, so after several attempts these hold what the last one was
        // given.
        Deleted = deleted;
        Replaced = replaced;
        return ChangeAnswer;
    }
    void ShowNoOffice(QWidget *) override { ++NoOfficeBoxes; }
};

QStringList Texts(const TScriptedMessageBoxes &boxes)
{
    QStringList texts;
    for (const TMessageBoxRequest &box : boxes.Shown)
        texts.append(box.Text);
    return texts;
}

// "a<b" holds a bracket of its own, so matching it depends on the name being cut at the marker's
// first "<" and not at its last.
const QStringList Captions { "Товар", "Цена", "a<b" };

} // namespace

TEST(TemplateFieldCheck, MarkersAreCutByTheOneScannerAndNamedByTheirFirstBrackets)
{
    // A marker runs from a "<" to the next ">". A second "<" on the way belongs to it, as in
    // "<a<b>", and the unclosed "<d" gives nothing.
    EXPECT_EQ(LabelMarkers("x <Товар> y\n<b;c>z<a<b> <d"), QStringList({ "<Товар>", "<b;c>", "<a<b>" }));
    EXPECT_EQ(LabelMarkers("no markers > at all <"), QStringList());
    EXPECT_EQ(MarkerFieldName("<a<b>"), "a<b");
    EXPECT_EQ(MarkerFieldName("<>"), "");
    EXPECT_EQ(MarkerFieldName("<Цена>"), "Цена");
}

TEST(TemplateFieldCheck, MarkersMatchCaptionsWithoutRegardToCaseAndDuplicatesStayListed)
{
    // "<Страна>" and "<страна>" differ in case alone, yet both are listed, as are the two "<Вес>":
    // one entry for each occurrence, in label order.
    const QStringList markers { "<цена>", "<ТОВАР>", "<a<b>", "<Страна>", "<Вес>", "<страна>", "<Вес>" };
    EXPECT_EQ(MarkersNamingNoCaption(markers, Captions), QStringList({ "<Страна>", "<Вес>", "<страна>", "<Вес>" }));
    // With no captions to match, all markers come back.
    EXPECT_EQ(MarkersNamingNoCaption(markers, {}), markers);
}

TEST(TemplateFieldCheck, CaptionsComeFromTheHostUnlessTheListHasLines)
{
    TRecordingHost::Reset({ "Товар", "Цена" });
    const TMassProc &host = TRecordingHost::Sparse;
    EXPECT_EQ(CheckCaptions(&host, ""), QStringList({ "Товар", "Цена" }));
    // A list with lines wins over the host's columns. Neither the "\r" nor the empty piece after
    // the last line break ends up in a caption.
    EXPECT_EQ(CheckCaptions(&host, "Артикул\r\nЦена\r\n"), QStringList({ "Артикул", "Цена" }));
    // The host may be null; without lines in the list the result is then empty.
    EXPECT_EQ(CheckCaptions(nullptr, "Вес\n"), QStringList({ "Вес" }));
    EXPECT_EQ(CheckCaptions(nullptr, ""), QStringList());
    EXPECT_EQ(CheckCaptions(&host, "")[0], "Товар"); // read again from index 1
}

TEST(TemplateFieldCheck, ScanShowsOneBoxForEachOutcome)
{
    // A label without markers counts as matching and gets the same box as one whose markers all
    // fit. The "reader failed" case expects no box and no bad markers, although its text holds
    // "<Вес>", a marker that names no caption.
    struct Case
    {
        const char *name;
        TTemplateAccess read;
        QString label;
        TTemplateFieldCheck::TScan scan;
        QStringList boxes;
        int noOffice;
    } cases[] = {
        { "bad markers", TTemplateAccess::Done, "<Товар> <Вес>", TTemplateFieldCheck::TScan::Mismatch, {}, 0 },
        { "all match", TTemplateAccess::Done, "<товар><ЦЕНА>", TTemplateFieldCheck::TScan::Matching,
          { "Поля шаблона ценника соответствуют полям таблицы!" }, 0 },
        { "no label", TTemplateAccess::Done, "", TTemplateFieldCheck::TScan::Matching,
          { "Поля шаблона ценника соответствуют полям таблицы!" }, 0 },
        { "not opened", TTemplateAccess::NotOpened, "", TTemplateFieldCheck::TScan::Failed,
          { "Не удалось открыть шаблон ценника: /t/Ценник.docx" }, 0 },
        { "reader failed", TTemplateAccess::ReadFailed, "<Вес>", TTemplateFieldCheck::TScan::Failed, {}, 0 },
        { "no office", TTemplateAccess::NoOffice, "", TTemplateFieldCheck::TScan::NoOffice, {}, 1 },
    };
    // A fresh recorder and office for each case keep the boxes and counts from adding up.
    for (const Case &c : cases) {
        TScriptedMessageBoxes boxes;
        TFakeLabelOffice office;
        office.ReadAnswer = c.read;
        office.Label = c.label;
        TTemplateFieldCheck check(office, "/t/Ценник.docx", Captions);
        EXPECT_EQ(check.Caption(), "Настройка полей шаблона ценника - /t/Ценник.docx");
        EXPECT_EQ(check.Scan(nullptr), c.scan) << c.name;
        EXPECT_EQ(Texts(boxes), c.boxes) << c.name;
        EXPECT_EQ(office.NoOfficeBoxes, c.noOffice) << c.name;
        if (c.read == TTemplateAccess::NotOpened) {
            EXPECT_EQ(boxes.Shown[0].Flags, MbOk | MbIconError);
        }
        // Bad markers exist exactly when the scan reports a mismatch.
        EXPECT_EQ(check.BadMarkers().isEmpty(), c.scan != TTemplateFieldCheck::TScan::Mismatch) << c.name;
    }
}

TEST(TemplateFieldCheck, PlansMoveMarkersBetweenTheListsAndNothingChosenIsTold)
{
    TScriptedMessageBoxes boxes;
    TFakeLabelOffice office;
    // "<Вес>" stands twice so that the moves below show that a row is moved, not all markers of
    // that text. "<Цена>" names a caption and never enters the list.
    office.Label = "<Вес><Цена><Сорт><Вес><Код>";
    TTemplateFieldCheck check(office, "/t/a.doc", Captions);
    ASSERT_EQ(check.Scan(nullptr), TTemplateFieldCheck::TScan::Mismatch);
    EXPECT_EQ(check.BadMarkers(), QStringList({ "<Вес>", "<Сорт>", "<Вес>", "<Код>" }));
    EXPECT_EQ(check.Captions(), Captions);
    EXPECT_FALSE(check.HasPlans());

    // Nothing chosen in one of the lists: the box, and nothing moves.
    EXPECT_FALSE(check.Replace(-1, 0, nullptr));
    EXPECT_FALSE(check.Replace(0, -1, nullptr));
    EXPECT_FALSE(check.Delete(-1, nullptr));
    // Row 0 exists in no list of deletions yet, so this too counts as nothing chosen.
    EXPECT_FALSE(check.Restore(0, nullptr));
    EXPECT_EQ(Texts(boxes), QStringList(4, "Выберите необходимую строку!"));
    EXPECT_FALSE(check.HasPlans());

    // Rows shift up as markers leave. From Вес, Сорт, Вес, Код the first step takes row 0 and
    // leaves Сорт, Вес, Код; the next leaves Вес, Код; the third leaves Код.
    EXPECT_TRUE(check.Replace(0, 1, nullptr));
    EXPECT_TRUE(check.Delete(0, nullptr)); // "<Сорт>"
    EXPECT_TRUE(check.Replace(0, 0, nullptr)); // the second "<Вес>"
    EXPECT_EQ(check.BadMarkers(), QStringList({ "<Код>" }));
    EXPECT_EQ(check.ReplacedMarkers(), QStringList({ "<Вес>", "<Вес>" }));
    EXPECT_EQ(check.ReplacingCaptions(), QStringList({ "Цена", "Товар" }));
    EXPECT_EQ(check.DeletedMarkers(), QStringList({ "<Сорт>" }));
    EXPECT_TRUE(check.HasPlans());

    // Taking the deletion back leaves the replacements planned; "Очистить" drops all.
    EXPECT_TRUE(check.Restore(0, nullptr));
    // The restored marker is added at the end, not put back at its old place.
    EXPECT_EQ(check.BadMarkers(), QStringList({ "<Код>", "<Сорт>" }));
    EXPECT_TRUE(check.HasPlans());
    // A new scan reads the label again and forgets the plans, so all four bad markers return.
    check.Scan(nullptr);
    EXPECT_FALSE(check.HasPlans());
    EXPECT_EQ(check.BadMarkers().size(), 4);

    // Row 3 is "<Код>". With its deletion taken back no plan is left.
    EXPECT_TRUE(check.Delete(3, nullptr));
    EXPECT_TRUE(check.HasPlans());
    EXPECT_TRUE(check.Restore(0, nullptr));
    EXPECT_FALSE(check.HasPlans());
}

TEST(TemplateFieldCheck, SaveHandsThePlansToTheOfficeAndKeepsThemWhenItFails)
{
    TScriptedMessageBoxes boxes;
    TFakeLabelOffice office;
    office.Label = "<Вес> <Сорт>";
    TTemplateFieldCheck check(office, "/t/a.doc", Captions);
    check.Scan(nullptr);
    EXPECT_TRUE(check.Save(nullptr)); // nothing planned: the template is left alone
    EXPECT_EQ(office.Changes, 0);

    // Plans "<Вес>" to become caption 1, "Цена", and then deletes "<Сорт>", which has moved up to
    // row 0.
    check.Replace(0, 1, nullptr);
    check.Delete(0, nullptr);
    // Both failures give the same box and keep the plans, so the user can try again without
    // choosing anew.
    for (const TTemplateAccess failure : { TTemplateAccess::NotOpened, TTemplateAccess::NotSaved }) {
        boxes.Shown.clear();
        office.ChangeAnswer = failure;
        EXPECT_FALSE(check.Save(nullptr));
        EXPECT_EQ(Texts(boxes), QStringList({ "Не удалось сохранить изменения!" }));
        EXPECT_TRUE(check.HasPlans());
    }
    // A missing office is told through the office's own notice, not through the box for a failed
    // save.
    boxes.Shown.clear();
    office.ChangeAnswer = TTemplateAccess::NoOffice;
    EXPECT_FALSE(check.Save(nullptr));
    EXPECT_EQ(office.NoOfficeBoxes, 1);
    EXPECT_TRUE(boxes.Shown.isEmpty());

    office.ChangeAnswer = TTemplateAccess::Done;
    EXPECT_TRUE(check.Save(nullptr));
    EXPECT_EQ(office.Deleted, QStringList({ "<Сорт>" }));
    ASSERT_EQ(office.Replaced.size(), 1);
    // The plan holds the bare caption "Цена"; the office is given it in brackets, so the
    // replacement is a marker again.
    EXPECT_EQ(office.Replaced[0], TMarkerReplacement("<Вес>", "<Цена>"));
}
