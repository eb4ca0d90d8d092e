// The GB18030 tables of the Windows build against Qt's own converter (ICU), which they stand in for:
// every character and sequence, and broken input of every shape, must come out the same.
#include "engine/text/gb18030_tables.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// Checks Gb18030Tables against Qt's GB18030 converter and skips where Qt has none.
class Gb18030TablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QStringDecoder("GB18030").isValid())
            GTEST_SKIP() << "this Qt has no GB18030 converter to compare with (Qt for Windows has no ICU)";
        const std::optional<Gb18030Tables> read = Gb18030Tables::fromConverter();
        ASSERT_TRUE(read);
        // What the Windows build carries: the tables written out and read back.
        tables = Gb18030Tables::fromBytes(read->toBytes());
        ASSERT_TRUE(tables);
    }
    static QString qtDecode(QByteArrayView bytes)
    {
        // Stateless makes each call decode its bytes on their own, so an incomplete sequence at
        // the end is settled within the call rather than held for a later one.
        return QStringDecoder("GB18030", QStringConverter::Flag::Stateless).decode(bytes);
    }
    static QByteArray qtEncode(QStringView text)
    {
        return QStringEncoder("GB18030", QStringConverter::Flag::Stateless).encode(text);
    }
    // Each UTF-16 unit is written as hex followed by a blank, so a mismatch shows which code unit
    // differs instead of printing unreadable characters.
    static QString codes(const QString &s)
    {
        QString out;
        for (QChar c : s)
            out += QString::number(c.unicode(), 16) + u' ';
        return out;
    }
    std::optional<Gb18030Tables> tables;
};

TEST_F(Gb18030TablesTest, EveryCharacterEncodesAsQtEncodesIt)
{
    QString all;
    // Every BMP code point except surrogates, plus four beyond U+FFFF. Qt's encoding of all of
    // them must also decode back to the same text.
    for (char32_t c = 0; c < 0x10000; ++c)
        if (!QChar::isSurrogate(c))
            all.append(QChar(char16_t(c)));
    for (char32_t c : {0x10000u, 0x20000u, 0x2A6D6u, 0x10FFFFu})
        all.append(QString::fromUcs4(&c, 1));
    EXPECT_EQ(tables->encode(all), qtEncode(all));
    EXPECT_EQ(tables->decode(qtEncode(all)), all);
}

TEST_F(Gb18030TablesTest, EveryTwoAndFourByteSequenceDecodesAsQtDecodesIt)
{
    QByteArray pairs;
    // Every first byte 81–FE paired with every second byte 40–FE, 7F among them. The whole run is
    // decoded at once, so a pair that does not form a character also affects the bytes after it.
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int second = 0x40; second <= 0xFE; ++second)
            pairs.append(char(lead)).append(char(second));
    EXPECT_EQ(codes(tables->decode(pairs)), codes(qtDecode(pairs)));
    QByteArray fours;
    // Four-byte sequences take digits 30–39 in the second and fourth places and 81–FE in the
    // third, over a chosen set of first bytes.
    for (int b1 : {0x81, 0x82, 0x84, 0x85, 0x8F, 0x90, 0x95, 0xE3, 0xE4, 0xFE})
        for (int b2 = 0x30; b2 <= 0x39; ++b2)
            for (int b3 = 0x81; b3 <= 0xFE; ++b3)
                for (int b4 = 0x30; b4 <= 0x39; ++b4)
                    fours.append(char(b1)).append(char(b2)).append(char(b3)).append(char(b4));
    EXPECT_EQ(codes(tables->decode(fours)), codes(qtDecode(fours)));
}

TEST_F(Gb18030TablesTest, BrokenInputComesOutAsQtMakesIt)
{
    struct Case { const char *name; QByteArray bytes; };
    const std::vector<Case> cases = {
        {"80 and FF alone", "\x80 \xFF"},
        {"a first byte at the end", "A\x81"},
        {"a first byte and a digit at the end", "A\x81\x30"},
        {"three of four at the end", "A\x81\x30\x81"},
        {"a blank after a first byte", "\x81 x"},
        {"7F after a first byte", "\x81\x7F" "x"},
        {"FF after a first byte", "\x81\xFF" "x"},
        {"a colon after a first byte", "\x81:"},
        {"a letter where the third byte belongs", "\x81\x30" "A"},
        {"FF where the third byte belongs", "\x81\x30\xFF\x30"},
        {"a letter where the fourth byte belongs", "\x81\x30\x81" "A"},
        {"FF where the fourth byte belongs", "\x81\x30\x81\xFF"},
        {"four bytes past the BMP, before U+10000", "\x84\x31\xA5\x30\x8F\x39\xFE\x39"},
        {"four bytes past U+10FFFF", "\xE3\x32\x9A\x36\xFE\x39\xFE\x39"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codes(tables->decode(c.bytes)), codes(qtDecode(c.bytes)));
    }
    // Random bytes from the ones that matter to the sequences' shapes.
    const QByteArray alphabet("\x00\x20\x30\x35\x39\x3A\x40\x41\x7E\x7F\x80\x81\x84\x8F\x90\xA1\xB0\xE3\xE4\xFE\xFF", 21);
    // The fixed seed makes every run repeatable. Each input is 1 to 12 bytes: one byte in four is
    // fully random, and the rest come from the alphabet. On a mismatch the hex of the bytes is
    // printed so the input can be replayed.
    QRandomGenerator random(18030);
    for (int run = 0; run < 20000; ++run) {
        QByteArray bytes;
        for (int n = 1 + random.bounded(12); n > 0; --n)
            bytes.append(random.bounded(4) == 0 ? char(random.bounded(256)) : alphabet[random.bounded(alphabet.size())]);
        ASSERT_EQ(codes(tables->decode(bytes)), codes(qtDecode(bytes))) << bytes.toHex(' ').constData();
    }
}

TEST_F(Gb18030TablesTest, SurrogatesThatAreNotPairsEncodeAsQtEncodesThem)
{
    // Lone surrogates at the start, middle and end, and pairs in the wrong order. The encodings
    // are compared as hex.
    const char16_t high = 0xD800, low = 0xDC00;
    const std::vector<std::u16string> cases = {
        {high, u'A'}, {low, u'A'}, {u'A', high}, {high}, {low}, {low, high, u'A'}, {high, high, low}, {u'中', low, u'0'},
    };
    for (const std::u16string &c : cases) {
        const QStringView text(c.data(), qsizetype(c.size()));
        EXPECT_EQ(tables->encode(text).toHex(' '), qtEncode(text).toHex(' ')) << codes(text.toString()).toStdString();
    }
}

TEST(Gb18030TablesBytes, AnythingButTablesIsRefused)
{
    // An empty array, a long run of one letter, and a header-like prefix followed by zeros must
    // each give an empty optional.
    EXPECT_FALSE(Gb18030Tables::fromBytes(QByteArray()));
    EXPECT_FALSE(Gb18030Tables::fromBytes(QByteArray(126987, 'x')));
    EXPECT_FALSE(Gb18030Tables::fromBytes(QByteArrayLiteral("OrvaneGB18030v1") + QByteArray(100, '\0')));
}

} // namespace
} // namespace orvane::test
