#pragma once
// The lookup window's behaviour without its widgets: the code letters, the picture and the
// not-found notice of the last character typed into it.
#include <QString>
#include <array>

namespace orvane {

class MainWindow;

struct FinditModel {
    std::array<QString, 4> lbbm = {QStringLiteral("R"), QStringLiteral("R"), QStringLiteral("Y"), QStringLiteral("Y")};
    QString imgfind;   // a picture file; empty = the built-in example of 拆
    bool imgfindVisible = true;
    bool lbnotfindVisible = false;
};

class FinditCore {
public:
    explicit FinditCore(MainWindow &main) : main_(main) {}

    // Every change of the text box looks up its last character.
    void txtfinditChange(const QString &text);
    const FinditModel &model() const { return model_; }

private:
    MainWindow &main_;
    FinditModel model_;
};

} // namespace orvane
