#include "tools/chaizi/split_data.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

namespace orvane::chaizi {

namespace {

// Roots whose long fold counts as their last stroke when they end a character (男 llb, 分 wvb, 仿 wyn, 仍 wen).
const QStringList kFoldLast = {QStringLiteral("力"), QStringLiteral("刀"), QStringLiteral("九"),
                               QStringLiteral("匕"), QStringLiteral("方"), QStringLiteral("乃")};
// Roots whose dot is written last: a character ending on them is identified by their 撇 (找 rat).
const QStringList kLateDot = {QStringLiteral("戈"), QStringLiteral("戋"), QStringLiteral("弋")};
// Enclosures written last: the identification follows the part they enclose (边 lpv).
const QStringList kLastEnclosure = {QStringLiteral("辶"), QStringLiteral("廴")};
// The parts after ナ whose next stroke, the dot of 尤, 龙 or 犮, no code reads (尤 dnv, 聋 dxbf, 茇 adcu).
const QStringList kUnreadDotBefore = {QStringLiteral("乙"), QStringLiteral("匕"), QStringLiteral("又")};

// Calls `row` with the number and the tab-separated fields of each line that is neither empty nor a
// comment, and a `bad` that records an error against that line of the file.
template <typename Row>
void forEachRow(const QString &text, const QString &fileName, QStringList *errors, Row row)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int no = 1; no <= lines.size(); ++no) {
        QString line = lines[no - 1];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const auto bad = [&](const QString &why) {
            errors->append(QStringLiteral("%1:%2: %3").arg(fileName).arg(no).arg(why));
        };
        row(no, line.split(QLatin1Char('\t')), bad);
    }
}

QString regionOf(QChar kind)
{
    switch (kind.unicode()) {
    case 'h': return QStringLiteral("gfdsa");
    case 's': return QStringLiteral("hjklm");
    case 'p': return QStringLiteral("trewq");
    case 'd': return QStringLiteral("yuiop");
    case 'z': return QStringLiteral("nbvcx");
    default: return {};
    }
}

bool readText(const QString &path, QString *text, QStringList *errors)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        errors->append(QStringLiteral("%1: cannot read (%2)").arg(path, f.errorString()));
        return false;
    }
    *text = QString::fromUtf8(f.readAll());
    return true;
}

// A data file read whole and handed to its parser; a file that cannot be read is the one error.
template <typename T>
Loaded<T> readAndParse(const QString &path, Loaded<T> (*parse)(const QString &, const QString &))
{
    QString text;
    Loaded<T> out;
    if (!readText(path, &text, &out.errors))
        return out;
    return parse(text, path);
}

QList<int> range(int n)
{
    QList<int> out;
    for (int i = 0; i < n; ++i)
        out.append(i);
    return out;
}

// The stroke kind the identification letter follows: the last stroke of the last root, by the rules.
QChar identificationKind(const QList<const Root *> &rs)
{
    const Root *target = rs.last();
    if (kLastEnclosure.contains(target->name) && rs.size() > 1)
        target = rs[rs.size() - 2];
    if (kFoldLast.contains(target->name))
        return QLatin1Char('z');
    if (kLateDot.contains(target->name) && target->kinds.contains(QLatin1Char('p')))
        return QLatin1Char('p');
    return target->kinds.back();
}

// Where the dot of a 尤, 龙 or 犮 is in `split`: the stroke right after the 乙, 匕 or 又 that follows a ナ.
// No code reads that dot, so it belongs to no root and is drawn in none.
QList<int> unreadDots(const Split &split)
{
    QList<int> out;
    for (int i = 1; i < split.roots.size(); ++i)
        if (split.roots[i - 1] == QStringLiteral("ナ") && kUnreadDotBefore.contains(split.roots[i])
            && !split.groups[i].isEmpty())
            out.append(split.groups[i].last() + 1);
    return out;
}

} // namespace

const Root *RootTable::find(const QString &name) const
{
    auto it = byName.constFind(name);
    return it == byName.constEnd() ? nullptr : &roots[*it];
}

bool parseGroups(const QString &text, QList<QList<int>> *groups, QList<int> *shared)
{
    groups->clear();
    QSet<int> marked, unmarked;
    const QStringList tokens = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &tok : tokens) {
        QList<int> g;
        for (QString part : tok.split(QLatin1Char(','))) {
            bool ok1 = false, ok2 = false;
            const bool isShared = part.endsWith(QLatin1Char('*'));
            if (isShared)
                part.chop(1);
            const int dash = part.indexOf(QLatin1Char('-'));
            if (dash < 0) {
                const int v = part.toInt(&ok1);
                if (!ok1 || v < 0 || (isShared && !shared))
                    return false;
                (isShared ? marked : unmarked).insert(v);
                g.append(v);
                continue;
            }
            const int a = part.left(dash).toInt(&ok1);
            const int b = part.mid(dash + 1).toInt(&ok2);
            // A shared stroke is written alone ("4*"), never as the end of a run.
            if (!ok1 || !ok2 || isShared || a < 0 || b < a || b - a > 64)
                return false;
            for (int i = a; i <= b; ++i) {
                unmarked.insert(i);
                g.append(i);
            }
        }
        groups->append(g);
    }
    if (marked.intersects(unmarked))
        return false;
    if (shared) {
        *shared = QList<int>(marked.begin(), marked.end());
        std::sort(shared->begin(), shared->end());
    }
    return !groups->isEmpty();
}

Loaded<RootTable> parseRoots(const QString &text, const QString &fileName)
{
    Loaded<RootTable> out;
    forEachRow(text, fileName, &out.errors, [&](int, const QStringList &f, const auto &bad) {
        if (f.size() < 5) {
            bad(QStringLiteral("expected at least 5 tab-separated columns"));
            return;
        }
        Root r;
        r.name = f[0];
        if (f[1].size() != 1 || f[1][0] < QLatin1Char('a') || f[1][0] > QLatin1Char('y')) {
            bad(QStringLiteral("key must be one letter a-y, not \"%1\"").arg(f[1]));
            return;
        }
        r.key = f[1][0];
        if (f[2] == QLatin1String("key"))
            r.kind = RootKind::Key;
        else if (f[2] == QLatin1String("char"))
            r.kind = RootKind::Char;
        else if (f[2] == QLatin1String("part"))
            r.kind = RootKind::Part;
        else {
            bad(QStringLiteral("kind must be key, char or part, not \"%1\"").arg(f[2]));
            return;
        }
        bool ok = false;
        r.strokes = f[3].toInt(&ok);
        r.kinds = f[4];
        const bool kindsOk = std::all_of(r.kinds.begin(), r.kinds.end(),
                                         [](QChar c) { return QStringLiteral("hspdz").contains(c); });
        if (!ok || r.strokes <= 0 || r.kinds.size() != r.strokes || !kindsOk) {
            bad(QStringLiteral("stroke kinds \"%1\" do not match the stroke count \"%2\"").arg(f[4], f[3]));
            return;
        }
        if (f.size() > 6 && !f[6].isEmpty()) {
            for (const QString &s : f[6].split(QLatin1Char(','))) {
                const int v = s.toInt(&ok);
                if (!ok || v < 0 || v >= r.strokes) {
                    ok = false;
                    break;
                }
                r.coded.append(v);
            }
            if (!ok || r.coded.size() != std::min(r.strokes, 3)) {
                bad(QStringLiteral("coded strokes \"%1\" are not valid stroke indices").arg(f[6]));
                return;
            }
        }
        if (out.value.byName.contains(r.name)) {
            bad(QStringLiteral("root %1 appears twice").arg(r.name));
            return;
        }
        out.value.byName.insert(r.name, out.value.roots.size());
        out.value.roots.append(r);
    });
    return out;
}

Loaded<RootTable> loadRoots(const QString &path)
{
    return readAndParse(path, parseRoots);
}

Loaded<QList<Split>> parseSplits(const QString &text, const QString &fileName)
{
    Loaded<QList<Split>> out;
    QSet<QString> seen;
    forEachRow(text, fileName, &out.errors, [&](int no, const QStringList &f, const auto &bad) {
        if (f.size() != 4) {
            bad(QStringLiteral("expected 4 tab-separated columns, found %1").arg(f.size()));
            return;
        }
        Split s;
        s.character = f[0];
        s.roots = f[1].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        s.how = f[3];
        s.line = no;
        if (s.character.isEmpty()) {
            bad(QStringLiteral("no character"));
            return;
        }
        if (!parseGroups(f[2], &s.groups, &s.sharedStrokes)) {
            bad(QStringLiteral("stroke groups \"%1\" are malformed").arg(f[2]));
            return;
        }
        if (s.groups.size() != s.roots.size()) {
            bad(QStringLiteral("%1 roots but %2 stroke groups").arg(s.roots.size()).arg(s.groups.size()));
            return;
        }
        if (seen.contains(s.character)) {
            bad(QStringLiteral("%1 is split twice").arg(s.character));
            return;
        }
        seen.insert(s.character);
        out.value.append(s);
    });
    return out;
}

Loaded<QList<Split>> loadSplits(const QString &path)
{
    return readAndParse(path, parseSplits);
}

Loaded<QHash<QString, QString>> parseRejected(const QString &text, const QString &fileName)
{
    Loaded<QHash<QString, QString>> out;
    forEachRow(text, fileName, &out.errors, [&](int, const QStringList &f, const auto &bad) {
        if (f.size() < 2 || f[0].isEmpty() || f[1].trimmed().isEmpty())
            bad(QStringLiteral("expected a character and the reason"));
        else
            out.value.insert(f[0], f[1].trimmed());
    });
    return out;
}

Loaded<QHash<QString, QString>> loadRejected(const QString &path)
{
    return readAndParse(path, parseRejected);
}

Loaded<QHash<QString, SplitException>> parseExceptions(const QString &text, const QString &fileName)
{
    Loaded<QHash<QString, SplitException>> out;
    forEachRow(text, fileName, &out.errors, [&](int, const QStringList &f, const auto &bad) {
        if (f.size() != 4 || f[0].isEmpty() || f[3].trimmed().isEmpty()) {
            bad(QStringLiteral("expected a character, the exception, what it allows and the reason"));
            return;
        }
        SplitException e;
        e.character = f[0];
        e.reason = f[3].trimmed();
        const QStringList what = f[2].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok = false;
        if (f[1] == QLatin1String("merged") && what.size() == 2) {
            e.kind = ExceptionKind::MergedStroke;
            e.root = what[0];
            e.stroke = what[1].toInt(&ok);
            ok = ok && e.stroke >= 0;
        } else if (f[1] == QLatin1String("rule-code") && what.size() == 1) {
            e.kind = ExceptionKind::RuleCode;
            e.ruleCode = what[0];
            ok = std::all_of(e.ruleCode.begin(), e.ruleCode.end(),
                             [](QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('y'); })
                 && e.ruleCode.size() >= 2 && e.ruleCode.size() <= 4;
        }
        if (!ok) {
            bad(QStringLiteral("\"%1\" \"%2\" is not an exception (merged ROOT STROKE, rule-code CODE)").arg(f[1], f[2]));
            return;
        }
        if (out.value.contains(e.character)) {
            bad(QStringLiteral("%1 has two exceptions").arg(e.character));
            return;
        }
        out.value.insert(e.character, e);
    });
    return out;
}

Loaded<QHash<QString, SplitException>> loadExceptions(const QString &path)
{
    return readAndParse(path, parseExceptions);
}

Loaded<QHash<QString, QString>> loadRimeCodes(const QString &path)
{
    Loaded<QHash<QString, QString>> out;
    QString text;
    if (!readText(path, &text, &out.errors))
        return out;
    bool started = false;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!started) {
            started = line == QLatin1String("...");
            continue;
        }
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const int tab = line.indexOf(QLatin1Char('\t'));
        if (tab <= 0)
            continue;
        const QStringView word = line.left(tab);
        if (word.size() > 2 || (word.size() == 2 && !word[0].isHighSurrogate()))
            continue;
        QStringView code = line.mid(tab + 1);
        const int tab2 = code.indexOf(QLatin1Char('\t'));
        if (tab2 >= 0)
            code = code.left(tab2);
        if (code.isEmpty() || code.startsWith(QLatin1Char('z')))
            continue;
        QString &best = out.value[word.toString()];
        if (code.size() > best.size())
            best = code.toString();
    }
    if (!started)
        out.errors.append(QStringLiteral("%1: no \"...\" line, not a rime dictionary").arg(path));
    return out;
}

QChar strokeLetter(QChar kind)
{
    const QString region = regionOf(kind);
    return region.isEmpty() ? QChar() : region[0];
}

QString strokeRoot(QChar kind)
{
    switch (kind.unicode()) {
    case 'h': return QStringLiteral("一");
    case 's': return QStringLiteral("丨");
    case 'p': return QStringLiteral("丿");
    case 'd': return QStringLiteral("丶");
    case 'z': return QStringLiteral("乙");
    default: return {};
    }
}

Split singleRootSplit(const Root &root)
{
    Split s;
    s.character = root.name;
    s.roots = {root.name};
    s.groups = {range(root.strokes)};
    if (root.kind == RootKind::Key || root.strokes == 1)
        return s;
    QList<int> picks = root.coded;
    if (picks.isEmpty())
        picks = root.strokes == 2 ? QList<int>{0, 1} : QList<int>{0, 1, root.strokes - 1};
    for (int i : picks) {
        s.roots.append(strokeRoot(root.kinds[i]));
        s.groups.append(QList<int>{i});
    }
    return s;
}

QString checkSplit(const Split &split, const RootTable &table, const QString &dictionaryCode, int strokeCount,
                   const SplitException *exception)
{
    if (dictionaryCode.isEmpty())
        return QStringLiteral("no code for %1").arg(split.character);
    // A code that breaks the rules is checked against the one the rules give for the taught split.
    const bool ruleCode = exception && exception->kind == ExceptionKind::RuleCode;
    const QString code = ruleCode ? exception->ruleCode : dictionaryCode;
    if (split.roots.isEmpty() || split.roots.size() != split.groups.size())
        return QStringLiteral("roots and stroke groups differ in number");
    // The code names only the first three roots and the last: a split found by the stroke search
    // alone with more roots has middle roots that nothing confirms, so it is not shipped.
    if (split.how == QStringLiteral("search") && split.roots.size() > 4)
        return QStringLiteral("%1 roots found by the stroke search alone: the middle ones are unconfirmed")
            .arg(split.roots.size());
    QList<const Root *> rs;
    for (const QString &name : split.roots) {
        const Root *r = table.find(name);
        if (!r)
            return QStringLiteral("unknown root %1").arg(name);
        rs.append(r);
    }
    const Root &first = *rs[0];
    if (split.roots[0] == split.character) {
        // A character that is a root: drawn whole, then the strokes its code spells.
        if (!split.sharedStrokes.isEmpty())
            return QStringLiteral("a root character shares no stroke");
        if (first.strokes != strokeCount)
            return QStringLiteral("root %1 has %2 strokes, the character %3").arg(first.name).arg(first.strokes).arg(strokeCount);
        const Split want = singleRootSplit(first);
        if (split.roots != want.roots || split.groups != want.groups)
            return QStringLiteral("a root character is drawn whole, then its first, second and last strokes");
        QString got = QString(first.key);
        if (first.kind == RootKind::Key)
            got = got.repeated(4);
        else if (first.strokes == 1)
            got = got.repeated(2) + QStringLiteral("ll");
        else
            for (int i = 1; i < rs.size(); ++i)
                got += rs[i]->key;
        return got == code ? QString() : QStringLiteral("the root gives %1, the code is %2").arg(got, code);
    }
    const bool merged = exception && exception->kind == ExceptionKind::MergedStroke;
    QList<int> all;
    for (int i = 0; i < rs.size(); ++i) {
        const QList<int> &g = split.groups[i];
        const bool holdsMerged = merged && rs[i]->name == exception->root && g.contains(exception->stroke);
        if (g.size() + (holdsMerged ? 1 : 0) != rs[i]->strokes || !std::is_sorted(g.begin(), g.end()))
            return QStringLiteral("root %1 needs %2 strokes in writing order").arg(rs[i]->name).arg(rs[i]->strokes);
        all += g;
    }
    QList<int> expected = range(strokeCount) + split.sharedStrokes;
    for (int dot : unreadDots(split)) {
        // After 尢 in 尬 尴 尥 that stroke begins another part: only a dot there is the unread one.
        for (int i = 0; i < split.groups.size(); ++i)
            if (split.roots[i] == QStringLiteral("丶") && split.groups[i].contains(dot))
                return QStringLiteral("stroke %1, the dot of 尤, 龙 or 犮, is read by no code and is no root").arg(dot);
        if (!all.contains(dot))
            expected.removeOne(dot);
    }
    std::sort(all.begin(), all.end());
    std::sort(expected.begin(), expected.end());
    if (all != expected)
        return QStringLiteral("the stroke groups do not cover the %1 strokes once each (a shared stroke twice)").arg(strokeCount);
    // A stroke two roots share is where one root ends and the next begins (象: the 一 closing 日 opens 豕).
    for (int shared : split.sharedStrokes) {
        QList<int> holders;
        for (int i = 0; i < split.groups.size(); ++i)
            if (split.groups[i].contains(shared))
                holders.append(i);
        if (holders.size() != 2 || holders[1] != holders[0] + 1 || split.groups[holders[0]].last() != shared
            || split.groups[holders[1]].first() != shared)
            return QStringLiteral("shared stroke %1 must close one root and open the next").arg(shared);
    }
    if (rs.size() == 1)
        return QStringLiteral("one root that is not the character itself");
    // The code reads the roots as drawn: no root is skipped or read in another place.
    QString keys;
    for (const Root *r : rs)
        keys += r->key;
    if (rs.size() >= 4) {
        const QString got = keys.left(3) + keys.back();
        return got == code ? QString() : QStringLiteral("the roots give %1, the code is %2").arg(got, code);
    }
    if (code.size() != rs.size() + 1 || !code.startsWith(keys))
        return QStringLiteral("the roots give %1 and an identification letter, the code is %2").arg(keys, code);
    const QChar kind = identificationKind(rs);
    if (!regionOf(kind).left(3).contains(code.back()))
        return QStringLiteral("identification letter %1 does not follow the last stroke (%2)").arg(code.back()).arg(kind);
    return {};
}

QStringList gb2312Characters()
{
    QStringList out;
    QStringDecoder decoder("GB2312");
    for (int hi = 0xB0; hi <= 0xF7; ++hi) {
        for (int lo = 0xA1; lo <= 0xFE; ++lo) {
            if (hi == 0xD7 && lo > 0xF9)
                continue;
            const char bytes[2] = {char(hi), char(lo)};
            const QString s = decoder.decode(QByteArrayView(bytes, 2));
            if (s.size() == 1 && s[0] != QChar::ReplacementCharacter)
                out.append(s);
        }
    }
    return out;
}

} // namespace orvane::chaizi
