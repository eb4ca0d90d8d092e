#include "ui/settings_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "engine/sources/shared_text_config.h"
#include "ui/window_geometry.h"

namespace orvane {
namespace {

QLabel *label(QWidget *parent, const QString &name, const QString &text, int left, int top, int width, int height)
{
    return place(new QLabel(text, parent), name, left, top, width, height);
}

} // namespace

SettingsWindow::SettingsWindow(const QString &programFolder, MessageBoxes &messages, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      settings_(programFolder, messages)
{
    setObjectName(QStringLiteral("readandset"));
    setWindowTitle(QStringLiteral("功能键与设置"));
    setFixedSize(px(7845), px(5175));

    // A picture box with a sunken two-pixel border that sizes itself to its picture.
    auto *picture = place(new QLabel(this), QStringLiteral("Picture1"), 240, 240, 855, 855);
    picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picture->setLineWidth(2);
    picture->setPixmap(builtInPicture(QStringLiteral(":/art/daisies.jpg"), QSize(53, 53), QColor(250, 240, 170)));
    picture->resize(picture->pixmap().size() + QSize(4, 4));

    label(this, QStringLiteral("Label22"), QStringLiteral("Orvane"), 1320, 240, 1695, 255);
    version_ = label(this, QStringLiteral("lblVersion"), QStringLiteral("版本"), 3120, 240, 1125, 255);

    const QString gap(7, QChar(0x3000));
    auto *keys = place(new QGroupBox(QStringLiteral("功能键说明"), this), QStringLiteral("Frame2"), 1320, 600, 6015, 1455);
    label(keys, QStringLiteral("Label14"), QStringLiteral("F1 - 临时拆字示范开关") + gap + QStringLiteral("F5～F9 - 字根分区大图"),
          240, 360, 5535, 255);
    label(keys, QStringLiteral("Label17"), QStringLiteral("F2 - 持续拆字示范开关") + gap + QStringLiteral("F10 - 打开本地练习文件"),
          240, 600, 5655, 255);
    label(keys, QStringLiteral("Label18"), QStringLiteral("F3 - 临时编码提示开关") + gap + QStringLiteral("F11 - 打开远程练习文件"),
          240, 840, 5535, 255);
    label(keys, QStringLiteral("Label19"), QStringLiteral("F4 - 持续编码提示开关") + gap + QStringLiteral("F12 - 练习内容从头开始"),
          240, 1080, 5535, 255);

    auto *remote = place(new QGroupBox(QStringLiteral("远程练习设置"), this), QStringLiteral("Frame3"), 1320, 2280, 6015, 2175);
    remote->setToolTip(QStringLiteral("为防学生乱改设置，请到安装目录编辑配置文件。"));
    label(remote, QStringLiteral("Label11"), QStringLiteral("说明：指定局域网中学生机访问统一的远程练习内容。"), 240, 360, 5295, 255);
    label(remote, QStringLiteral("Label12"), QStringLiteral("例如：") + examplePath(), 240, 600, 5655, 255);
    label(remote, QStringLiteral("Label13"), QStringLiteral("注意：每台机器都需要配置。可以复制设置好的配置文件到学生机上。"),
          240, 840, 5655, 255);
    label(remote, QStringLiteral("Label10"), QStringLiteral("Path ="), 240, 1360, 855, 255);
    sharedPath_ = place(new QLineEdit(remote), QStringLiteral("setfilename"), 840, 1320, 4815, 270);
    sharedPath_->setEnabled(false);
    place(new QPushButton(QStringLiteral("恢复到默认值"), remote), QStringLiteral("Command2"), 3240, 1680, 1455, 375)
        ->setEnabled(false);
    place(new QPushButton(QStringLiteral("修改"), remote), QStringLiteral("Command1"), 4800, 1680, 855, 375)->setEnabled(false);

    // Enter presses the default button; Esc rejects the dialog: both close it.
    auto *ok = place(new QPushButton(QStringLiteral("退出"), this), QStringLiteral("cmdOK"), 5520, 4680, 1500, 345);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    settings_.load();
    render();
}

void SettingsWindow::render()
{
    version_->setText(settings_.model().version);
    sharedPath_->setText(settings_.model().sharedPath);
    sharedPath_->setCursorPosition(0);
}

} // namespace orvane
