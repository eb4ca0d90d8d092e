#include "tools/art/root_table.h"

#include <QFile>

namespace orvane::art {

RootTable parseRootTable(const QString &text)
{
    RootTable table;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines.at(n);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        Root r;
        r.text = f.value(0).trimmed();
        const QString key = f.value(1).trimmed().toLower();
        r.kind = f.value(2).trimmed().toLower();
        r.strokes = f.value(3).trimmed().toInt();
        r.strokeKinds = f.value(4).trimmed();
        const bool keyOk = key.size() == 1 && key.at(0) >= QLatin1Char('a') && key.at(0) <= QLatin1Char('y');
        const bool kindOk = r.kind == QLatin1String("key") || r.kind == QLatin1String("char")
                            || r.kind == QLatin1String("part");
        if (r.text.isEmpty() || !keyOk || !kindOk) {
            table.skipped.append(QStringLiteral("line %1: %2").arg(n + 1).arg(line));
            continue;
        }
        r.key = key.at(0);
        table.roots.append(r);
    }
    return table;
}

RootTable readRootTable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        RootTable t;
        t.error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return t;
    }
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return parseRootTable(QString::fromUtf8(bytes));
}

QList<Root> RootTable::ofKey(QChar key) const
{
    QList<Root> head, rest;
    for (const Root &r : roots) {
        if (r.key != key)
            continue;
        (r.kind == QLatin1String("key") && head.isEmpty() ? head : rest).append(r);
    }
    return head + rest;
}

} // namespace orvane::art
