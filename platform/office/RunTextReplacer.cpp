/*
 * Joins the runs into one text, finds every marker in a case-folded copy of it, then deals the
 * result back out to the same number of runs. The constructor folds the markers once, and Replace
 * can then be called for many lists of runs, adding to the same counts. Runs without a match are
 * left untouched.
 */
#include "platform/office/RunTextReplacer.h"

#include <algorithm>

// Folding goes one UTF-16 unit at a time, so an offset found in the folded text is valid in the
// original too.
QString FoldCase(const QString &text)
{
    QString folded = text;
    for (QChar &character : folded)
        character = character.toCaseFolded();
    return folded;
}

TRunTextReplacer::TRunTextReplacer(const QList<TTextReplacement> &replacements)
    : FReplacements(replacements)
{
    for (const TTextReplacement &replacement : replacements)
        FFolded.append(FoldCase(replacement.Find));
    FCounts.fill(0, replacements.size());
}

bool TRunTextReplacer::Replace(QList<QString> &runs)
{
    QString joined;
    for (const QString &run : runs)
        joined += run;
    if (joined.isEmpty())
        return false;
    const QString folded = FoldCase(joined);

    struct TMatch
    {
        qsizetype Start;
        qsizetype End;
        qsizetype Replacement;
    };
    QList<TMatch> found;
    for (qsizetype i = 0; i < FFolded.size(); ++i) {
        const QString &marker = FFolded[i];
        if (marker.isEmpty())
            continue;
        // Moving on by one also collects overlapping matches; the rebuilding pass drops those that
        // start inside an accepted one.
        for (qsizetype at = folded.indexOf(marker); at >= 0; at = folded.indexOf(marker, at + 1))
            found.append({ at, at + marker.size(), i });
    }
    if (found.isEmpty())
        return false;
    // At equal starts the earlier entry in the list wins, even over a longer marker.
    std::sort(found.begin(), found.end(), [](const TMatch &a, const TMatch &b) {
        return a.Start != b.Start ? a.Start < b.Start : a.Replacement < b.Replacement;
    });

    // Rebuild the runs: text outside the matches stays in its own run, each value goes
    // into the run where its match starts.
    QList<qsizetype> ends;
    qsizetype total = 0;
    for (const QString &run : runs)
        ends.append(total += run.size());
    QList<QString> rebuilt(runs.size());
    qsizetype run = 0;
    auto copyUpTo = [&](qsizetype from, qsizetype to) {
        while (from < to) {
            // Empty runs are stepped over as well. The index only moves forward, which works
            // because matches are taken in order of start.
            while (ends[run] <= from)
                ++run;
            const qsizetype stop = std::min(to, ends[run]);
            rebuilt[run] += QStringView(joined).mid(from, stop - from);
            from = stop;
        }
    };
    qsizetype position = 0;
    for (const TMatch &match : found) {
        if (match.Start < position)
            continue; // inside a match already replaced
        copyUpTo(position, match.Start);
        while (ends[run] <= match.Start)
            ++run;
        // With runs "x{N" and "}y", marker "{N}" and value "7", the result is "x7" and "y".
        rebuilt[run] += FReplacements[match.Replacement].Value;
        ++FCounts[match.Replacement];
        position = match.End;
    }
    copyUpTo(position, joined.size());
    runs = rebuilt;
    return true;
}
