#include "tools/chaizi/chaizi_picture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

namespace orvane::chaizi {

namespace {

const QColor kStrong(0xC0, 0x10, 0x10);
const QColor kLight(0xCC, 0xCC, 0xCC);

// Reads the numbers of an SVG path one by one ("M 330 568 Q 349 575 ...", also "M330,568").
class PathLexer {
public:
    explicit PathLexer(const QString &s) : s_(s) {}
    void skipSpace()
    {
        while (pos_ < s_.size() && (s_[pos_].isSpace() || s_[pos_] == QLatin1Char(',')))
            ++pos_;
    }
    bool atEnd() { skipSpace(); return pos_ >= s_.size(); }
    bool atCommand() { skipSpace(); return pos_ < s_.size() && s_[pos_].isLetter(); }
    QChar command() { return s_[pos_++]; }
    bool number(double *v)
    {
        skipSpace();
        int start = pos_;
        if (pos_ < s_.size() && (s_[pos_] == QLatin1Char('-') || s_[pos_] == QLatin1Char('+')))
            ++pos_;
        while (pos_ < s_.size() && (s_[pos_].isDigit() || s_[pos_] == QLatin1Char('.')))
            ++pos_;
        if (pos_ < s_.size() && (s_[pos_] == QLatin1Char('e') || s_[pos_] == QLatin1Char('E'))) {
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == QLatin1Char('-') || s_[pos_] == QLatin1Char('+')))
                ++pos_;
            while (pos_ < s_.size() && s_[pos_].isDigit())
                ++pos_;
        }
        bool ok = false;
        *v = QStringView(s_).mid(start, pos_ - start).toDouble(&ok);
        return ok;
    }

private:
    const QString &s_;
    int pos_ = 0;
};

} // namespace

bool parseSvgPath(const QString &data, QPainterPath *path)
{
    PathLexer lex(data);
    QPointF cur, start;
    QChar cmd;
    auto pt = [&](bool rel, QPointF *p) {
        double x, y;
        if (!lex.number(&x) || !lex.number(&y))
            return false;
        *p = rel ? cur + QPointF(x, y) : QPointF(x, y);
        return true;
    };
    while (!lex.atEnd()) {
        if (lex.atCommand())
            cmd = lex.command();
        else if (cmd.isNull())
            return false;
        const bool rel = cmd.isLower();
        switch (cmd.toUpper().unicode()) {
        case 'M': {
            QPointF p;
            if (!pt(rel, &p))
                return false;
            path->moveTo(p);
            cur = start = p;
            cmd = rel ? QLatin1Char('l') : QLatin1Char('L');  // further pairs are lines
            break;
        }
        case 'L': {
            QPointF p;
            if (!pt(rel, &p))
                return false;
            path->lineTo(p);
            cur = p;
            break;
        }
        case 'H':
        case 'V': {
            double v;
            if (!lex.number(&v))
                return false;
            QPointF p = cur;
            if (cmd.toUpper() == QLatin1Char('H'))
                p.setX(rel ? cur.x() + v : v);
            else
                p.setY(rel ? cur.y() + v : v);
            path->lineTo(p);
            cur = p;
            break;
        }
        case 'Q': {
            QPointF c, p;
            if (!pt(rel, &c) || !pt(rel, &p))
                return false;
            path->quadTo(c, p);
            cur = p;
            break;
        }
        case 'C': {
            QPointF c1, c2, p;
            if (!pt(rel, &c1) || !pt(rel, &c2) || !pt(rel, &p))
                return false;
            path->cubicTo(c1, c2, p);
            cur = p;
            break;
        }
        case 'Z':
            path->closeSubpath();
            cur = start;
            cmd = QChar();
            break;
        default:
            return false;
        }
    }
    return true;
}

StrokeOutlines parseStrokeJson(const QByteArray &json)
{
    StrokeOutlines out;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (doc.isNull()) {
        out.error = QStringLiteral("not JSON: %1").arg(err.errorString());
        return out;
    }
    const QJsonArray strokes = doc.object().value(QLatin1String("strokes")).toArray();
    if (strokes.isEmpty()) {
        out.error = QStringLiteral("no \"strokes\" list");
        return out;
    }
    for (int i = 0; i < strokes.size(); ++i) {
        QPainterPath p;
        if (!strokes[i].isString() || !parseSvgPath(strokes[i].toString(), &p)) {
            out.error = QStringLiteral("stroke %1 is not a path").arg(i);
            out.strokes.clear();
            return out;
        }
        out.strokes.append(p);
    }
    for (const QJsonValue &median : doc.object().value(QLatin1String("medians")).toArray()) {
        const QJsonArray first = median.toArray().first().toArray();
        out.starts.append(QPointF(first.at(0).toDouble(), first.at(1).toDouble()));
    }
    return out;
}

StrokeOutlines loadStrokeOutlines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        StrokeOutlines out;
        out.error = QStringLiteral("cannot read %1 (%2)").arg(path, f.errorString());
        return out;
    }
    StrokeOutlines out = parseStrokeJson(f.readAll());
    if (!out.error.isEmpty())
        out.error = path + QStringLiteral(": ") + out.error;
    return out;
}

QTransform glyphTransform(QPointF topLeft, double side)
{
    QTransform t;
    t.translate(topLeft.x(), topLeft.y());
    t.scale(side / 1024.0, side / 1024.0);
    t.translate(0, 900);
    t.scale(1, -1);
    return t;
}

QImage renderSplitPicture(const StrokeOutlines &outlines, const QList<QList<int>> &groups)
{
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int n = int(groups.size());
    if (n == 0)
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double cell = double(kPictureWidth) / n;
    const double side = std::min<double>(kPictureHeight, cell);
    for (int i = 0; i < n; ++i) {
        painter.setTransform(glyphTransform(QPointF(i * cell + (cell - side) / 2, (kPictureHeight - side) / 2), side));
        for (int s = 0; s < outlines.strokes.size(); ++s)
            painter.fillPath(outlines.strokes[s], groups[i].contains(s) ? kStrong : kLight);
    }
    return image;
}

} // namespace orvane::chaizi
