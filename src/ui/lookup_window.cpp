/*
 * Builds a fixed-size lookup dialog laid out in twips and keeps it in step with a CharacterLookup.
 * Each edit of the text box goes to the lookup, then render copies the lookup's model into the
 * four code-letter labels, the split picture and the not-found label. A notice the lookup returns
 * is shown through messages_ after that render. One second after construction a single-shot timer
 * moves the focus to the text box.
 */
#include "ui/lookup_window.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/fonts.h"
#include "ui/window_geometry.h"

namespace orvane {
LookupWindow::LookupWindow(CharacterLookup lookup, QtPictureLoader &pictures, MessageBoxes *messages, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      lookup_(std::move(lookup)),
      pictures_(pictures),
      ownMessages_([this] { return this; }),
      messages_(messages ? *messages : ownMessages_)
{
    setObjectName(QStringLiteral("findit"));
    setWindowTitle(QStringLiteral("汉字拆分方法与编码查询（2500常用字/1000次常用字）"));
    setFixedSize(twipsRect(0, 0, 6120, 5055).size());

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("imgfind"));
    picture_->setGeometry(twipsRect(1320, 840, 3285, 810));
    picture_->setScaledContents(true);
    // The built-in example stays until the model names a picture, because shownPicture_ starts
    // empty and render skips an empty name.
    picture_->setPixmap(builtInPicture(QStringLiteral(":/generated/chai_example.gif"), picture_->size(), Qt::white));

    notFound_ = new QLabel(QStringLiteral("拆字图未找到"), this);
    notFound_->setObjectName(QStringLiteral("lbnotfind"));
    notFound_->setGeometry(twipsRect(2400, 1080, 1335, 255));
    notFound_->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); background: transparent;"));
    notFound_->hide();

    // Four boxes 840 twips apart, named lbbm1 to lbbm4, filled from the model's codeLetters in
    // render.
    const int lefts[4] = {1560, 2400, 3240, 4080};
    for (int k = 0; k < 4; ++k) {
        QLabel *l = new QLabel(this);
        l->setObjectName(QStringLiteral("lbbm%1").arg(k + 1));
        l->setGeometry(twipsRect(lefts[k], 1883, 495, 615));
        l->setFont(programFont(QStringLiteral("Arial Black"), 15.75));
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); background: transparent;"));
        codeLetters_[k] = l;
    }

    auto *label1 = new QLabel(QStringLiteral("输入汉字　即时查询"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->move(twipsRect(2160, 2760, 0, 0).topLeft());

    characterBox_ = new QLineEdit(this);
    characterBox_->setObjectName(QStringLiteral("txtfindit"));
    characterBox_->setGeometry(twipsRect(840, 3120, 4335, 375));
    characterBox_->setFont(programFont(QStringLiteral("宋体"), 15.75));
    // render runs before the notice is shown, so the new code and picture are already on screen
    // when the message appears.
    connect(characterBox_, &QLineEdit::textChanged, this, [this](const QString &text) {
        const std::optional<Notice> notice = lookup_.textChanged(text);
        render();
        if (notice)
            messages_.show(notice->text, notice->icon, MsgButtons::Ok);
    });

    // A grey line and a white one 15 twips below it form the separator above the disclaimer and
    // button.
    for (const auto &[y, colour] : {std::pair{4370, QStringLiteral("#808080")}, std::pair{4385, QStringLiteral("#ffffff")}}) {
        auto *line = new QFrame(this);
        line->setGeometry(twipsRect(120, y, 5880, 15));
        line->setStyleSheet(QStringLiteral("background: %1;").arg(colour));
    }
    auto *disclaimer = new QLabel(QStringLiteral("提示:做人要厚道..."), this);
    disclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    disclaimer->move(twipsRect(360, 4560, 0, 0).topLeft());

    auto *ok = new QPushButton(QStringLiteral("退出"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(twipsRect(4320, 4560, 1500, 345));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::reject);   // Esc presses it too
    setTabOrder(characterBox_, ok);

    // One second after opening, the text box takes the focus once.
    focusTimer_.setInterval(1000);
    focusTimer_.setSingleShot(true);
    connect(&focusTimer_, &QTimer::timeout, this, [this] { characterBox_->setFocus(); });
    focusTimer_.start();
    // Fills the labels from the lookup's starting model before any text is typed.
    render();
}

QLabel *LookupWindow::label(const QString &name) const
{
    // Finds a child by the object names set in the constructor, such as "lbbm2"; null when no
    // label has that name.
    return findChild<QLabel *>(name);
}

void LookupWindow::render()
{
    const CharacterLookupModel &m = lookup_.model();
    for (int k = 0; k < 4; ++k)
        codeLetters_[k]->setText(m.codeLetters[k]);
    // A picture is decoded only when its name changes; an empty name keeps the last pixmap, and
    // visibility is set separately below.
    if (!m.picture.isEmpty() && m.picture != shownPicture_) {
        picture_->setPixmap(QPixmap::fromImage(pictures_.image(m.picture)));
        shownPicture_ = m.picture;
    }
    picture_->setVisible(m.pictureVisible);
    notFound_->setVisible(m.notFoundVisible);
}

} // namespace orvane
