#pragma once
// The Wubi root table, the split data and the check that a split reproduces its character's full code.
// QtCore only: the picture generator and the tests share it. tools/chaizi/wubi_rules.py applies the
// same rules in the offline split tool; keep the two in step.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace orvane::chaizi {

enum class RootKind { Key, Char, Part };

struct Root {
    QString name;
    QChar key;            // a..y
    RootKind kind = RootKind::Part;
    int strokes = 0;
    QString kinds;        // one of h s p d z per stroke, in writing order
    QList<int> coded;     // first, second, last strokes as the root's own code counts them; empty = writing order
};

struct RootTable {
    QList<Root> roots;
    QHash<QString, int> byName;
    const Root *find(const QString &name) const;
};

struct Split {
    QString character;
    QStringList roots;
    QList<QList<int>> groups;
    QList<int> sharedStrokes;  // strokes that belong to two roots ("4*" in both groups), ascending
    QString how;
    int line = 0;
};

// A split accepted although it breaks one rule of the code check, reviewed by hand (split_exceptions.tsv).
enum class ExceptionKind {
    MergedStroke,  // `stroke` stands for two strokes of `root`, which the standard form writes as one
    RuleCode,      // the dictionary's code breaks the rules: the split must give `ruleCode` by them
};

struct SplitException {
    QString character;
    ExceptionKind kind = ExceptionKind::MergedStroke;
    QString root;
    int stroke = -1;
    QString ruleCode;
    QString reason;
};

// What a reader took and what it refused, with file and line in each message.
template <typename T> struct Loaded {
    T value;
    QStringList errors;
    bool ok() const { return errors.isEmpty(); }
};

Loaded<RootTable> parseRoots(const QString &text, const QString &fileName);
Loaded<RootTable> loadRoots(const QString &path);
Loaded<QList<Split>> parseSplits(const QString &text, const QString &fileName);
Loaded<QList<Split>> loadSplits(const QString &path);
// "0-2 3,5 7" -> {{0,1,2},{3,5},{7}}; false on a malformed group. A stroke written "4*" belongs to two
// roots: it must carry the mark wherever it appears, and is listed in `shared` (refused when that is null).
bool parseGroups(const QString &text, QList<QList<int>> *groups, QList<int> *shared = nullptr);

// Full codes from a rime Wubi table: the longest code of each single character, placeholders (z...) left out.
Loaded<QHash<QString, QString>> loadRimeCodes(const QString &path);
// Characters refused on review (rejected.tsv): character -> why.
Loaded<QHash<QString, QString>> parseRejected(const QString &text, const QString &fileName);
Loaded<QHash<QString, QString>> loadRejected(const QString &path);
// Reviewed exceptions to the code check (split_exceptions.tsv): character -> exception.
Loaded<QHash<QString, SplitException>> parseExceptions(const QString &text, const QString &fileName);
Loaded<QHash<QString, SplitException>> loadExceptions(const QString &path);

// The letter a stroke kind gives (h g, s h, p t, d y, z n) and the single-stroke root of a kind.
QChar strokeLetter(QChar kind);
QString strokeRoot(QChar kind);

// Empty when `split` gives `code` by the Wubi rules for a character of `strokeCount` strokes, else why not.
// An `exception` relaxes exactly the rule it names; every other rule still applies.
QString checkSplit(const Split &split, const RootTable &roots, const QString &code, int strokeCount,
                   const SplitException *exception = nullptr);

// The split a single-root character gets: the root whole, then its first, second and last strokes.
Split singleRootSplit(const Root &root);

// All 6,763 GB2312 characters in code order.
QStringList gb2312Characters();

} // namespace orvane::chaizi
