/*
 * Builds the lookup dialog's fixed layout, placed by twip coordinates: a picture, a hidden
 * not-found notice, four boxed code letters, the input line and an exit button. Each text change
 * goes first to FinditCore, which updates its model, and then render copies that model into the
 * widgets. render only decodes a picture again when the model names a different file from the one
 * shown.
 */
#include "wubi/findit.h"

#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "shell/built_in_pictures.h"
#include "shell/fonts.h"
#include "shell/main_window.h"

namespace orvane {
namespace {

QRect twips(int left, int top, int width, int height)
{
    // Converts at 15 twips per pixel with rounding, so the dialog's 6120 by 5055 twips become 408
    // by 337 pixels.
    auto px = [](int t) { return static_cast<int>(std::lround(t / 15.0)); };
    return QRect(px(left), px(top), px(width), px(height));
}

QPixmap decoded(const QString &path)
{
    QImageReader reader(path);
    // The format is taken from the file's bytes rather than its suffix. A read that fails gives a
    // null image and so an empty pixmap.
    reader.setDecideFormatFromContent(true);
    return QPixmap::fromImage(reader.read());
}

} // namespace

Findit::Findit(MainWindow &core, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      core_(core)
{
    setObjectName(QStringLiteral("findit"));
    // This call comes before the first resource picture is decoded below.
    initBuiltInPictures();
    setWindowTitle(QStringLiteral("汉字拆分方法与编码查询（2500常用字/1000次常用字）"));
    setFixedSize(twips(0, 0, 6120, 5055).size());

    imgfind_ = new QLabel(this);
    imgfind_->setObjectName(QStringLiteral("imgfind"));
    imgfind_->setGeometry(twips(1320, 840, 3285, 810));
    imgfind_->setScaledContents(true);
    // The dialog starts with the example picture, which matches the model's default of an empty
    // imgfind. render keeps it until the model names a real path.
    imgfind_->setPixmap(decoded(QStringLiteral(":/generated/chai_example.gif")));

    lbnotfind_ = new QLabel(QStringLiteral("拆字图未找到"), this);
    lbnotfind_->setObjectName(QStringLiteral("lbnotfind"));
    lbnotfind_->setGeometry(twips(2400, 1080, 1335, 255));
    lbnotfind_->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); background: transparent;"));
    lbnotfind_->hide();

    // The four letter boxes sit 840 twips (56 pixels) apart.
    const int lefts[4] = {1560, 2400, 3240, 4080};
    for (int k = 0; k < 4; ++k) {
        QLabel *l = new QLabel(this);
        l->setObjectName(QStringLiteral("lbbm%1").arg(k + 1));
        l->setGeometry(twips(lefts[k], 1883, 495, 615));
        l->setFont(programFont(QStringLiteral("Arial Black"), 15.75));
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); background: transparent;"));
        lbbm_[k] = l;
    }

    auto *label1 = new QLabel(QStringLiteral("输入汉字　即时查询"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->move(twips(2160, 2760, 0, 0).topLeft());

    txtfindit_ = new QLineEdit(this);
    txtfindit_->setObjectName(QStringLiteral("txtfindit"));
    txtfindit_->setGeometry(twips(840, 3120, 4335, 375));
    txtfindit_->setFont(programFont(QStringLiteral("宋体"), 15.75));
    // The core runs first so that render reads the model it has just updated.
    connect(txtfindit_, &QLineEdit::textChanged, this, [this](const QString &text) {
        core_.txtfinditChange(text);
        render();
    });

    for (const auto &[y, colour] : {std::pair{4370, QStringLiteral("#808080")}, std::pair{4385, QStringLiteral("#ffffff")}}) {
        auto *line = new QFrame(this);
        line->setGeometry(twips(120, y, 5880, 15));
        line->setStyleSheet(QStringLiteral("background: %1;").arg(colour));
    }
    auto *disclaimer = new QLabel(QStringLiteral("提示:做人要厚道..."), this);
    disclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    disclaimer->move(twips(360, 4560, 0, 0).topLeft());

    auto *ok = new QPushButton(QStringLiteral("退出"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(twips(4320, 4560, 1500, 345));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::reject);   // Esc presses it too
    setTabOrder(txtfindit_, ok);

    // One second after opening, the text box takes the focus once.
    timer1_.setInterval(1000);
    // It is single-shot, so later focus changes are never overridden.
    timer1_.setSingleShot(true);
    connect(&timer1_, &QTimer::timeout, this, [this] { txtfindit_->setFocus(); });
    timer1_.start();
    render();
}

QLabel *Findit::label(const QString &name) const
{
    return findChild<QLabel *>(name);
}

void Findit::render()
{
    const FinditModel &m = core_.model();
    for (int k = 0; k < 4; ++k)
        lbbm_[k]->setText(m.lbbm[k]);
    // An empty imgfind keeps the current picture, and an unchanged path avoids decoding again. A
    // failed lookup does not clear imgfind; only the visibility flags below hide the picture.
    if (!m.imgfind.isEmpty() && m.imgfind != shownPicture_) {
        imgfind_->setPixmap(decoded(m.imgfind));
        shownPicture_ = m.imgfind;
    }
    imgfind_->setVisible(m.imgfindVisible);
    lbnotfind_->setVisible(m.lbnotfindVisible);
}

} // namespace orvane
