// Find and replace over text that a document stores in runs (pieces with their own
// formatting): a marker split over several runs is still found, and its value is
// written into the first run it touches, so that the value keeps that run's format.
#pragma once

#include <QList>
#include <QString>

struct TTextReplacement
{
    QString Find;
    QString Value;
};

class TRunTextReplacer
{
public:
    // The markers are matched without regard to letter case (Cyrillic too).
    explicit TRunTextReplacer(const QList<TTextReplacement> &replacements);

    // One left-to-right pass over the text the runs make together: at each place the
    // first marker of the list that starts there is replaced, and the search goes on
    // after it, so a value is never searched again. True when a run changed.
    bool Replace(QList<QString> &runs);

    // How many times each replacement was made, in the order given, over all calls.
    const QList<int> &Counts() const { return FCounts; }

private:
    QList<TTextReplacement> FReplacements;
    QList<QString> FFolded;
    QList<int> FCounts;
};

// The text with each character folded to its case-free form; the length stays.
QString FoldCase(const QString &text);
