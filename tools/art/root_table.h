#pragma once
// The Wubi 86 root table (data/wubi/roots.tsv): one root a line, tab-separated
// text, key letter, kind (key / char / part), stroke count, stroke kinds; '#' starts a comment.
#include <QList>
#include <QString>
#include <QStringList>

namespace orvane::art {

struct Root {
    QString text;        // the root's character, or a short name when it has none
    QChar key;           // a..y
    QString kind;        // "key", "char" or "part"
    int strokes = 0;
    QString strokeKinds;
};

struct RootTable {
    QList<Root> roots;
    QStringList skipped; // lines that could not be read, with their line number
    QString error;       // set when the file itself could not be read

    // The roots of one key: its key-name root first, the others in the table's order.
    QList<Root> ofKey(QChar key) const;
};

RootTable readRootTable(const QString &path);
RootTable parseRootTable(const QString &text);

} // namespace orvane::art
