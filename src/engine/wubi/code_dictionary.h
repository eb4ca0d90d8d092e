#pragma once
// The code dictionary: the Wubi 86 code of each character and two-character word, kept in table ppl
// (name, email) of an SQLite file that is opened read only. Records keep a fixed order (rowid).
#include <QHash>
#include <QString>
#include <array>

#include <memory>

class QSqlQuery;

namespace orvane {

enum class LookupOutcome { Found, Absent, NearOnly };

// The answer of an exact look-up. ok is false when the store is not open or its query failed: the caller then
// takes its fallback, and error says why. code is the found record's code (column email) exactly as stored.
struct LookupResult {
    bool ok = false;
    LookupOutcome outcome = LookupOutcome::Absent;
    QString code;
    QString error;
};

// A code as the windows show it: up to four capital letters, one a box; the boxes after the code stay empty.
std::array<QString, 4> codeLetters(const QString &code);

class CodeDictionary {
public:
    CodeDictionary();
    ~CodeDictionary();
    CodeDictionary(const CodeDictionary &) = delete;
    CodeDictionary &operator=(const CodeDictionary &) = delete;

    // Opens the file read only and checks that it holds table ppl; false with errorString() when it cannot.
    bool open(const QString &path);
    void close();
    bool isOpen() const { return candidates_ != nullptr; }
    QString errorString() const { return error_; }

    // Candidates are the records whose name equals q without regard to ASCII letter case, trailing blanks on
    // either side not counting, in record order. The first candidate equal to q code unit by code unit is found;
    // candidates without such a one are near-only; no candidate is absent. The file is opened read only and
    // does not change under the program, so answers are kept (up to kRemembered of them): the hints ask for the
    // same few characters of a line on every key.
    LookupResult lookup(const QString &q) const;

private:
    QString connection_;
    QString error_;
    std::unique_ptr<QSqlQuery> candidates_;   // prepared once; destroyed before its connection is removed
    static constexpr int kRemembered = 4096;
    mutable QHash<QString, LookupResult> remembered_;   // answers read without error, by query
};

} // namespace orvane
