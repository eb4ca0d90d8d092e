#include "practice/conversion.h"

#include "shell/main_window.h"

namespace orvane {

bool leftOut(QChar c)
{
    return c == u'"' || c == u'\'' || c == QChar(0xFF07);
}

QChar toPracticeChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u == u' ')
        return QChar(0x3000);
    if (u >= 0x21 && u <= 0x7E)
        return QChar(char16_t(u + 0xFEE0));
    return c;
}

bool keptOffLineStart(QChar c)
{
    static const QString marks = QStringLiteral("，。？、；：”｝］～！’…》");
    return marks.contains(c);
}

void PracticeLineBuilder::feed(QStringView text)
{
    for (QChar c : text) {
        if (leftOut(c))
            continue;   // tested apart: U+0000 is a character like any other and stays
        const QChar out = toPracticeChar(c);
        if (line_.isEmpty() && keptOffLineStart(out))
            continue;
        if (out.isHighSurrogate() && line_.size() == kLineLength - 1) {
            // A character beyond the BMP is never cut in two: it starts the next line whole.
            onFullLine_(line_);
            line_.clear();
        }
        line_.append(out);
        if (line_.size() == kLineLength) {
            onFullLine_(line_);
            line_.clear();
        }
    }
}

// Converts the whole text in channel 1 into channel 2, then opens the new file for practice.
void MainWindow::newmakefile()
{
    PracticeLineBuilder builder([this](const QString &line) { ch2_.writeLine(line); });
    const QString source = ch1_.path();
    for (;;) {
        if (ch1_.atEnd()) {
            ch2_.writeLine(builder.pending());
            const bool readOk = !ch1_.failed();
            const bool written = readOk ? ch2_.close() : (ch2_.discard(), false);
            ch1_.close();
            if (!written) {
                // Nothing half-written is left behind; the learner goes on with the original text.
                const QString target = Fname;
                Fname = source;
                message(QStringLiteral("\r文件转换失败！\r\r无法完整%1 %2 。　　　")
                            .arg(readOk ? QStringLiteral("写入") : QStringLiteral("读取"),
                                 readOk ? target : source),
                        MsgIcon::Exclamation);
                model_.CD1.fileName = source;
                OpenLocalPracticeFile();
                return;
            }
            message(QStringLiteral("\r文件转换完毕!\r\r新文件保存为 ") + Fname
                        + QStringLiteral(" 。　　　\r\r\r单击“确定”后进入练习。"),
                    MsgIcon::Exclamation);
            model_.CD1.fileName = Fname;
            Jindu = 1;
            JinduNow = 1;
            if (isLianxi == QStringLiteral("T"))
                writeProgress(Jindu);
            OpenLocalPracticeFile();
            return;
        }
        ch1_.readField([&](QStringView piece) { builder.feed(piece); });
    }
}

} // namespace orvane
