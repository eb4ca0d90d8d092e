#include "engine/text/practice_format.h"

#include <iterator>
#include <string>

namespace orvane {

bool keptOffLineStart(QChar c)
{
    static constexpr char16_t marks[] = u"，。？、；：”｝］～！’…》";
    return std::char_traits<char16_t>::find(marks, std::size(marks) - 1, c.unicode()) != nullptr;
}

void PracticeLineBuilder::feed(QStringView text)
{
    QChar *line = line_.data();
    for (QChar c : text) {
        if (leftOut(c))
            continue;   // tested apart: U+0000 is a character like any other and stays
        const QChar out = toPracticeChar(c);
        if (size_ == 0 && keptOffLineStart(out))
            continue;
        if (out.isHighSurrogate() && size_ == kLineLength - 1) {
            // A character beyond the BMP is never cut in two: it starts the next line whole.
            finishLine();
            line = line_.data();
        }
        line[size_++] = out;
        if (size_ == kLineLength) {
            finishLine();
            line = line_.data();
        }
    }
}

void PracticeLineBuilder::finishLine()
{
    line_.resize(size_);
    onFullLine_(line_);
    line_.resize(kLineLength);   // a copy the sink kept is left alone: the next write detaches
    size_ = 0;
}

} // namespace orvane
