#include "ui/about_box.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "engine/base/program_identity.h"
#include "ui/window_geometry.h"

namespace orvane {
namespace {

QLabel *label(QWidget *parent, const QString &name, const QString &text, int left, int top, int width, int height)
{
    auto *l = place(new QLabel(text, parent), name, left, top, width, height);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(pal);
    return l;
}

} // namespace

AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setFixedSize(px(6885), px(4545));

    auto *picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picIcon->setLineWidth(2);
    picIcon->setPixmap(builtInPicture(QStringLiteral(":/art/livingroom.jpg"), QSize(112, 233), QColor(214, 196, 168)));
    picIcon->setGeometry(px(192), px(174), picIcon->pixmap().width() + 4, picIcon->pixmap().height() + 4);

    QLabel *lblTitle = label(this, QStringLiteral("lblTitle"), QString(), 2160, 240, 3885, 240);
    QLabel *lblVersion = label(this, QStringLiteral("lblVersion"), QString(), 2160, 480, 3885, 225);
    label(this, QStringLiteral("Label9"), QStringLiteral("更新 2026-12-12"), 2160, 720, 3885, 225);
    label(this, QStringLiteral("Label1"), QStringLiteral("本程序是免费的，无任何功能限制。"), 2160, 1200, 3885, 240);
    label(this, QStringLiteral("Label2"), QStringLiteral("如果你觉得此软件还可以，请向有需要的朋友推荐。"), 2160, 1440, 4245, 225);
    label(this, QStringLiteral("Label4"), QStringLiteral("谢谢每一位把它带进课堂、分享给学生的老师。"), 2160, 1920, 4725, 225);
    label(this, QStringLiteral("Label3"), QStringLiteral("你的一句建议，就是给我们最好的谢礼。"), 2160, 2160, 4365, 240);
    label(this, QStringLiteral("Label5"), QStringLiteral("不想写信也没关系，多打几篇课文就好。"), 2160, 2400, 4725, 240);
    label(this, QStringLiteral("Label6"), QStringLiteral("学校和个人均可免费使用、复制和分发。"), 2160, 2880, 4725, 225);
    label(this, QStringLiteral("Label7"), QStringLiteral("联系：Orvane 项目组"), 2160, 3120, 3885, 240);
    label(this, QStringLiteral("Label8"), QStringLiteral("电子邮件：orvane@example.org"), 2160, 3360, 4485, 225);
    label(this, QStringLiteral("lblDisclaimer"), QStringLiteral("学好五笔，从每一个字根开始。"), 240, 4080, 4575, 345);

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(px(4920), px(4080), px(1500), px(345));
    ok->setDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    setWindowTitle(QStringLiteral("关于 ") + programTitle());
    lblVersion->setText(versionText());
    lblTitle->setText(programTitle());
}

// The etched separator: a grey line with a white one just below it.
void AboutBox::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    painter.drawLine(px(120), px(3946), px(6720) - 1, px(3946));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(px(120), px(3960) + 1, px(6735) - 1, px(3960) + 1);
}

} // namespace orvane
