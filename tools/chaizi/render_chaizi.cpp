// Build-time generator of the decomposition pictures (拆字图): one GIF per character whose split passes
// the code check, the lookup window's example picture of 拆, coverage figures and a report of the
// characters left without a picture.
#include "tools/chaizi/chaizi_picture.h"
#include "tools/chaizi/split_data.h"
#include "tools/common/gif_writer.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QSet>
#include <QTextStream>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

using namespace orvane::chaizi;

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "chaizi: %s\n", qPrintable(message));
    return 1;
}

int failAll(const QStringList &messages)
{
    for (const QString &m : messages)
        std::fprintf(stderr, "chaizi: %s\n", qPrintable(m));
    return 1;
}

QStringList readCharList(const QString &path, QStringList *errors)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        errors->append(QStringLiteral("%1: cannot read (%2)").arg(path, f.errorString()));
        return {};
    }
    QStringList out;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('#')))
            continue;
        for (QChar c : line)
            if (!c.isSpace())
                out.append(QString(c));
    }
    return out;
}

struct Job {
    QString character;
    const Split *split = nullptr;
    const SplitException *exception = nullptr;
    QString problem;  // why there is no picture
    bool exceptionUnneeded = false;  // the split passes without its exception
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Renders the decomposition pictures"));
    cli.addHelpOption();
    const QList<QCommandLineOption> opts = {
        {QStringLiteral("hanzi"), QStringLiteral("hanzi-writer-data folder"), QStringLiteral("dir")},
        {QStringLiteral("roots"), QStringLiteral("roots.tsv"), QStringLiteral("file")},
        {QStringLiteral("splits"), QStringLiteral("decompositions.tsv"), QStringLiteral("file")},
        {QStringLiteral("rime"), QStringLiteral("rime wubi86.dict.yaml"), QStringLiteral("file")},
        {QStringLiteral("common"), QStringLiteral("list of the 3,500 common characters"), QStringLiteral("file")},
        {QStringLiteral("out"), QStringLiteral("picture folder"), QStringLiteral("dir")},
        {QStringLiteral("example"), QStringLiteral("example picture of 拆"), QStringLiteral("file")},
        {QStringLiteral("report"), QStringLiteral("report of characters without a picture"), QStringLiteral("file")},
        {QStringLiteral("jobs"), QStringLiteral("worker threads"), QStringLiteral("n"), QStringLiteral("2")},
        {QStringLiteral("rejected"), QStringLiteral("characters refused on review, with the reason (optional)"),
         QStringLiteral("file")},
        {QStringLiteral("exceptions"), QStringLiteral("reviewed exceptions to the code check (optional)"),
         QStringLiteral("file")},
    };
    cli.addOptions(opts);
    cli.process(app);
    for (const char *name : {"hanzi", "roots", "splits", "rime", "common", "out", "example", "report"})
        if (!cli.isSet(QLatin1String(name)))
            return fail(QStringLiteral("--%1 is required").arg(QLatin1String(name)));

    QElapsedTimer clock;
    clock.start();
    const auto roots = loadRoots(cli.value(QStringLiteral("roots")));
    if (!roots.ok())
        return failAll(roots.errors);
    const auto splits = loadSplits(cli.value(QStringLiteral("splits")));
    if (!splits.ok())
        return failAll(splits.errors);
    const auto codes = loadRimeCodes(cli.value(QStringLiteral("rime")));
    if (!codes.ok())
        return failAll(codes.errors);
    QStringList listErrors;
    const QStringList common = readCharList(cli.value(QStringLiteral("common")), &listErrors);
    if (!listErrors.isEmpty())
        return failAll(listErrors);
    const auto rejected = cli.isSet(QStringLiteral("rejected")) ? loadRejected(cli.value(QStringLiteral("rejected")))
                                                                : Loaded<QHash<QString, QString>>();
    if (!rejected.ok())
        return failAll(rejected.errors);
    const auto exceptions = cli.isSet(QStringLiteral("exceptions"))
                                ? loadExceptions(cli.value(QStringLiteral("exceptions")))
                                : Loaded<QHash<QString, SplitException>>();
    if (!exceptions.ok())
        return failAll(exceptions.errors);
    if (common.size() != 3500)
        return fail(QStringLiteral("%1 lists %2 characters, expected 3500").arg(cli.value(QStringLiteral("common"))).arg(common.size()));

    QHash<QString, const Split *> byChar;
    for (const Split &s : splits.value)
        byChar.insert(s.character, &s);
    for (const SplitException &e : exceptions.value)
        if (!byChar.contains(e.character))
            return fail(QStringLiteral("%1 has an exception but no split").arg(e.character));

    // Every GB2312 character, then any common character outside it (啰 瞭), then the rest of the data.
    QStringList chars = gb2312Characters();
    QSet<QString> wanted(chars.begin(), chars.end());
    for (const QString &c : common)
        if (!wanted.contains(c)) {
            chars.append(c);
            wanted.insert(c);
        }
    for (const Split &s : splits.value)
        if (!wanted.contains(s.character)) {
            chars.append(s.character);
            wanted.insert(s.character);
        }

    const QDir hanzi(cli.value(QStringLiteral("hanzi")));
    if (!hanzi.exists())
        return fail(QStringLiteral("%1: no such folder (run scripts/setup.sh to install hanzi-writer-data)").arg(hanzi.path()));
    const QString outDir = cli.value(QStringLiteral("out"));
    QDir().mkpath(outDir);
    // Pictures of an earlier run whose split is gone or now fails must not stay behind.
    for (const QString &old : QDir(outDir).entryList({QStringLiteral("*.gif")}, QDir::Files))
        QFile::remove(QDir(outDir).filePath(old));

    std::vector<Job> jobs;
    for (const QString &c : chars) {
        const auto exception = exceptions.value.constFind(c);
        jobs.push_back({c, byChar.value(c, nullptr), exception == exceptions.value.constEnd() ? nullptr : &*exception,
                        {}, false});
    }

    std::atomic<size_t> next{0};
    auto work = [&]() {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            Job &job = jobs[i];
            if (!job.split) {
                const QString why = rejected.value.value(job.character);
                job.problem = why.isEmpty() ? QStringLiteral("no split in the data")
                                            : QStringLiteral("refused on review: %1").arg(why);
                continue;
            }
            const StrokeOutlines outlines = loadStrokeOutlines(hanzi.filePath(job.character + QStringLiteral(".json")));
            if (!outlines.error.isEmpty()) {
                job.problem = outlines.error;
                continue;
            }
            const QString code = codes.value.value(job.character);
            const int strokeCount = int(outlines.strokes.size());
            const QString why = checkSplit(*job.split, roots.value, code, strokeCount, job.exception);
            if (!why.isEmpty()) {
                job.problem = QStringLiteral("line %1: %2").arg(job.split->line).arg(why);
                continue;
            }
            job.exceptionUnneeded = job.exception && checkSplit(*job.split, roots.value, code, strokeCount).isEmpty();
            QString error;
            const QImage picture = renderSplitPicture(outlines, job.split->groups);
            if (!orvane::tools::writeGif(picture, QDir(outDir).filePath(job.character + QStringLiteral(".gif")), &error))
                job.problem = QStringLiteral("cannot write the picture: %1").arg(error);
        }
    };
    const int threads = std::max(1, cli.value(QStringLiteral("jobs")).toInt());
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(work);
    for (auto &t : pool)
        t.join();

    // The lookup window's example: 拆 as its split gives it.
    {
        const QString example = QStringLiteral("拆");
        const Split *s = byChar.value(example, nullptr);
        const StrokeOutlines outlines = loadStrokeOutlines(hanzi.filePath(example + QStringLiteral(".json")));
        if (!s || !outlines.error.isEmpty())
            return fail(QStringLiteral("the example picture needs the split and strokes of 拆 %1").arg(outlines.error));
        const auto exception = exceptions.value.constFind(example);
        const QString why = checkSplit(*s, roots.value, codes.value.value(example), int(outlines.strokes.size()),
                                       exception == exceptions.value.constEnd() ? nullptr : &*exception);
        if (!why.isEmpty())
            return fail(QStringLiteral("the split of 拆 fails its code: %1").arg(why));
        QString error;
        const QString path = cli.value(QStringLiteral("example"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!orvane::tools::writeGif(renderSplitPicture(outlines, s->groups), path, &error))
            return fail(QStringLiteral("%1: %2").arg(path, error));
    }

    QHash<QString, const Job *> jobOf;
    for (const Job &j : jobs)
        jobOf.insert(j.character, &j);
    auto covered = [&](const QStringList &set) {
        int n = 0;
        for (const QString &c : set)
            n += jobOf.value(c)->problem.isEmpty() ? 1 : 0;
        return n;
    };
    const QStringList gb = gb2312Characters();
    const int commonOk = covered(common), gbOk = covered(gb);
    QMap<QString, int> hows;
    int shipped = 0, refused = 0;
    for (const Job &j : jobs)
        refused += (j.split && !j.problem.isEmpty()) ? 1 : 0;
    for (const Job &j : jobs)
        if (j.problem.isEmpty()) {
            ++shipped;
            ++hows[j.split->how];
        }

    QFile report(cli.value(QStringLiteral("report")));
    if (!report.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(QStringLiteral("%1: cannot write").arg(report.fileName()));
    QTextStream rs(&report);
    rs << "# Characters without a decomposition picture (the program shows its notice for them).\n";
    rs << "# character<TAB>common (3500) or GB2312<TAB>reason\n";
    QSet<QString> commonSet(common.begin(), common.end());
    for (const Job &j : jobs) {
        if (j.problem.isEmpty())
            continue;
        const bool isGb = gb.contains(j.character);
        if (!commonSet.contains(j.character) && !isGb)
            continue;
        rs << j.character << '\t' << (commonSet.contains(j.character) ? "common" : "GB2312") << '\t' << j.problem << '\n';
    }

    std::printf("chaizi: %d pictures in %.1f s\n", shipped, clock.elapsed() / 1000.0);
    std::printf("chaizi: common 3500: %d pictures (%.1f %%); GB2312: %d of %d (%.1f %%)\n", commonOk,
                100.0 * commonOk / common.size(), gbOk, int(gb.size()), 100.0 * gbOk / gb.size());
    QStringList shares;
    for (auto it = hows.cbegin(); it != hows.cend(); ++it)
        shares << QStringLiteral("%1 %2 (%3 %)").arg(it.key()).arg(it.value()).arg(100.0 * it.value() / std::max(1, shipped), 0, 'f', 1);
    std::printf("chaizi: how the shipped splits were made: %s\n", qPrintable(shares.join(QStringLiteral(", "))));
    if (refused > 0)
        std::printf("chaizi: warning: %d splits in the data were not drawn (failed code check or unreadable strokes)\n", refused);
    QStringList byException, unneeded;
    for (const Job &j : jobs) {
        if (j.exception && j.problem.isEmpty())
            byException << j.character;
        if (j.exceptionUnneeded)
            unneeded << j.character;
    }
    if (!byException.isEmpty())
        std::printf("chaizi: drawn by a reviewed exception to the code check: %s\n", qPrintable(byException.join(QLatin1Char(' '))));
    if (!unneeded.isEmpty())
        std::printf("chaizi: warning: these splits pass without their exception, remove it: %s\n",
                    qPrintable(unneeded.join(QLatin1Char(' '))));
    // The GB2312 characters left out, with the reason, while they are few enough to read here.
    QStringList leftOut;
    for (const Job &j : jobs)
        if (!j.problem.isEmpty() && gb.contains(j.character))
            leftOut << QStringLiteral("chaizi:   %1 %2").arg(j.character, j.problem);
    if (!leftOut.isEmpty() && leftOut.size() <= 40)
        std::printf("chaizi: GB2312 characters without a picture:\n%s\n", qPrintable(leftOut.join(QLatin1Char('\n'))));
    std::printf("chaizi: characters without a picture are listed in %s\n", qPrintable(report.fileName()));
    return 0;
}
