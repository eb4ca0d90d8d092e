/*
 * Shows the learner's mistake book in a dialog: a table of weak characters, buttons to take one
 * out, undo that, practise the book and export it, a spin box for the book's leave-after setting,
 * and a chart of daily speed and accuracy per text. MistakeBookTable adapts the book to the table
 * view and caches the scaled pictures. Every change to the book's rows goes through its change(),
 * whose model reset triggers render(). render() reads everything from the book each time, and the
 * window reloads when it becomes active again after losing activation.
 */
#include "ui/mistake_book_window.h"

#include <QAbstractTableModel>
#include <QBoxLayout>
#include <QCache>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>

#include "ui/fonts.h"
#include "ui/progress_chart.h"

namespace orvane {
namespace {

// The main window's face and colours, as its labels and background picture have them
// (tools/art/art_style.h): 宋体, the grey frame, the white panels and their edge, and the dark and
// light blue of its course buttons.
QString look(const QFont &face)
{
    // The caller's face goes into one QWidget rule ahead of the colour rules, so every child
    // inherits its family and pixel size. The object-name selectors match the names the
    // constructor sets, such as frmCuozi and lblUnavailable.
    const QString font = QStringLiteral("QWidget { font-family: \"%1\"; font-size: %2px; }").arg(face.family()).arg(face.pixelSize());
    return font + QStringLiteral(
        "QDialog#frmCuozi { background: rgb(232, 235, 240); }"
        "QLabel { color: black; }"
        "QLabel#lblUnavailable { color: rgb(200, 0, 0); }"
        "QTableView { background: white; border: 1px solid rgb(196, 204, 214); gridline-color: rgb(225, 228, 234);"
        " selection-background-color: rgb(176, 212, 250); selection-color: black; }"
        "QHeaderView::section { background: rgb(46, 104, 180); color: white; border: none;"
        " border-right: 1px solid rgb(90, 140, 205); padding: 3px 4px; }"
        "QPushButton { color: white; border: 1px solid rgb(15, 40, 100); border-radius: 11px; padding: 3px 14px;"
        " min-height: 16px; background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgb(50, 100, 185),"
        " stop: 1 rgb(20, 60, 140)); }"
        "QPushButton:hover { border-color: rgb(50, 120, 200); background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,"
        " stop: 0 rgb(140, 200, 250), stop: 1 rgb(70, 150, 230)); }"
        "QPushButton:disabled { color: rgb(235, 238, 242); border-color: rgb(170, 176, 186); background: rgb(190, 196, 206); }");
}

} // namespace

// The rows of the book for the table view, which asks only for the rows it shows: the pictures and
// codes of the others are never looked up.
class MistakeBookTable : public QAbstractTableModel {
public:
    // ColumnCount is last, so it equals the number of columns (7) and sizes the title and width
    // arrays.
    enum Column { Picture, Character, Code, Keys, Wrong, Right, LastWrong, ColumnCount };
    // The picture size is used to scale the pictures, as the view's icon size, for the row height
    // and for the first column's width.
    static constexpr QSize kPictureSize{150, 36};

    MistakeBookTable(MistakeBook &book, QtPictureLoader &pictures, QObject *parent)
        : QAbstractTableModel(parent),
          book_(book),
          pictures_(pictures),
          brush_(programFont(QStringLiteral("楷体_GB2312"), 21)),
          print_(programFont(QStringLiteral("宋体"), 15.75))
    {
    }

    // A valid parent gets no rows, which keeps the model a flat table.
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : book_.size(); }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : ColumnCount; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const QString titles[ColumnCount] = {QStringLiteral("拆字图"), QStringLiteral("字"),
                                                    QStringLiteral("编码"),   QStringLiteral("按键"),
                                                    QStringLiteral("打错"),   QStringLiteral("打对"),
                                                    QStringLiteral("最近打错")};
        // Only horizontal display titles are given. The vertical header is hidden, and other roles
        // get an empty value.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
            return titles[section];
        return {};
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // A row at or past the book's size gets an empty value instead of reaching into the book.
        if (!index.isValid() || index.row() >= book_.size())
            return {};
        const WeakCharacter &weak = book_.character(index.row());
        switch (index.column()) {
        case Picture: {
            // The decomposition picture, or the character itself in the brush face where there is none.
            const WeakCharacterDetails &details = book_.details(index.row());
            // With no picture file, the cell shows the character as centred brush-face text. With
            // a picture, it shows only a decoration.
            if (details.picture.isEmpty()) {
                if (role == Qt::DisplayRole)
                    return weak.character;
                if (role == Qt::FontRole)
                    return brush_;
                if (role == Qt::TextAlignmentRole)
                    return int(Qt::AlignCenter);
                return {};
            }
            if (role == Qt::DecorationRole)
                return picture(details.picture);
            return {};
        }
        case Character:
            if (role == Qt::FontRole)
                return print_;
            if (role == Qt::TextAlignmentRole)
                return int(Qt::AlignCenter);
            return role == Qt::DisplayRole ? QVariant(weak.character) : QVariant();
        // Code and Keys look up details only for the display role, so other roles ask nothing of
        // the book.
        case Code:
            return role == Qt::DisplayRole ? QVariant(book_.details(index.row()).code) : QVariant();
        case Keys:
            return role == Qt::DisplayRole ? QVariant(MistakeBook::keysCaption(book_.details(index.row()))) : QVariant();
        // Wrong and Right share the right alignment, and the column picks which count is shown.
        case Wrong:
        case Right:
            if (role == Qt::TextAlignmentRole)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return role == Qt::DisplayRole ? QVariant(index.column() == Wrong ? weak.wrong : weak.right) : QVariant();
        case LastWrong:
            return role == Qt::DisplayRole ? QVariant(MistakeBook::lastWrongCaption(weak)) : QVariant();
        default:
            return {};
        }
    }

    // Both go through change(), so the view sees a reset around every change to the book's rows.
    void reload() { change([this] { book_.reload(); }); }
    void takeOut(int row) { change([this, row] { book_.takeOut(row); }); }
    template <typename F>
    void change(F f)
    {
        // The reset must begin before the book changes and end after it, so the view drops its old
        // rows and selection and re-reads. endResetModel also emits modelReset, which the window
        // uses to re-render.
        beginResetModel();
        f();
        endResetModel();
    }

private:

    // Checks the cache first. On a miss it loads the image and scales it to fit 150×36 while
    // keeping its aspect ratio; for example, 300×36 becomes 150×18. The result is then cached,
    // including a null pixmap for an unreadable image, so that image is not loaded again while it
    // stays cached.
    QPixmap picture(const QString &path) const
    {
        if (QPixmap *kept = pixmaps_.object(path))
            return *kept;
        const QImage image = pictures_.image(path);
        QPixmap scaled = image.isNull() ? QPixmap()
                                        : QPixmap::fromImage(image.scaled(kPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        pixmaps_.insert(path, new QPixmap(scaled));
        return scaled;
    }

    MistakeBook &book_;
    QtPictureLoader &pictures_;
    QFont brush_, print_;
    // It is mutable because the const data() fills it. Each entry has the default cost of 1, so
    // about 200 pictures are kept.
    mutable QCache<QString, QPixmap> pixmaps_{200};   // the rows scrolled past, ready when they come back
};

// A null service falls back to the window's own message boxes and file dialogs, each built around
// a function that gives this window.
MistakeBookWindow::MistakeBookWindow(MistakeBook book, QtPictureLoader &pictures, std::function<void(bool)> showPractice,
                                     MistakeBookServices services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint),
      book_(std::move(book)),
      ownMessages_([this] { return this; }),
      ownDialogs_([this] { return this; }),
      messages_(services.messages ? *services.messages : ownMessages_),
      dialogs_(services.dialogs ? *services.dialogs : ownDialogs_),
      showPractice_(std::move(showPractice))
{
    // This name is the selector of the dialog's background rule in look().
    setObjectName(QStringLiteral("frmCuozi"));
    setWindowTitle(QStringLiteral("错字本"));
    setStyleSheet(look(programFont(QStringLiteral("宋体"), 10.5)));   // the face of the main window's labels
    resize(720, 560);   // over the main window (794 × 568), on a screen of 1024 × 600

    // The helper returns the widget with the type it was given, so each member keeps its concrete
    // type.
    auto named = [](auto *widget, const char *name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    unavailable_ = named(new QLabel(this), "lblUnavailable");
    unavailable_->setWordWrap(true);
    count_ = named(new QLabel(this), "lblCount");

    // The table model takes book_, the window's own copy, by reference, not the parameter that was
    // moved from.
    rows_ = new MistakeBookTable(book_, pictures, this);
    table_ = named(new QTableView(this), "tblBook");
    table_->setModel(rows_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setIconSize(MistakeBookTable::kPictureSize);
    table_->setWordWrap(false);
    // Fixed sizes: sizing to contents would ask for every row of the book.
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are 4 pixels taller than the picture, so 40 pixels.
    table_->verticalHeader()->setDefaultSectionSize(MistakeBookTable::kPictureSize.height() + 4);
    // The picture column is 8 pixels wider than the picture (158), and the last width becomes a
    // minimum once the last section stretches.
    const int widths[MistakeBookTable::ColumnCount] = {MistakeBookTable::kPictureSize.width() + 8, 44, 64, 120, 52, 52, 130};
    for (int column = 0; column < MistakeBookTable::ColumnCount; ++column)
        table_->setColumnWidth(column, widths[column]);
    table_->horizontalHeader()->setStretchLastSection(true);

    takeOut_ = named(new QPushButton(QStringLiteral("移出错字本(&D)"), this), "cmdTakeOut");
    undo_ = named(new QPushButton(QStringLiteral("撤销移出(&U)"), this), "cmdUndo");
    practise_ = named(new QPushButton(QStringLiteral("练习错字(&P)"), this), "cmdPractise");
    export_ = named(new QPushButton(QStringLiteral("导出 CSV(&E)"), this), "cmdExport");
    leaveAfter_ = named(new QSpinBox(this), "spnLeaveAfter");
    leaveAfter_->setRange(MistakeBook::kFewestToLeave, MistakeBook::kMostToLeave);
    leaveAfter_->setPrefix(QStringLiteral("连续打对 "));
    leaveAfter_->setSuffix(QStringLiteral(" 次自动移出"));
    // With keyboard tracking off, typing "12" changes the value only when editing finishes, not on
    // the way through 1.
    leaveAfter_->setKeyboardTracking(false);
    text_ = named(new QComboBox(this), "cboText");
    text_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    chart_ = named(new ProgressChart(this), "picProgress");
    chart_->setMinimumHeight(170);
    // The close button is the default button and rejects the dialog.
    auto *close = named(new QPushButton(QStringLiteral("关闭(&C)"), this), "cmdOK");
    close->setDefault(true);

    auto *bookButtons = new QHBoxLayout;
    bookButtons->addWidget(takeOut_);
    bookButtons->addWidget(undo_);
    bookButtons->addWidget(practise_);
    bookButtons->addSpacing(12);
    bookButtons->addWidget(leaveAfter_);
    bookButtons->addStretch();
    bookButtons->addWidget(export_);
    auto *chartChoice = new QHBoxLayout;
    chartChoice->addWidget(new QLabel(QStringLiteral("每天的速度和正确率："), this));
    chartChoice->addWidget(text_);
    chartChoice->addStretch();
    auto *closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(unavailable_);
    layout->addWidget(count_);
    // The table gets 3 parts of the spare height and the chart 2.
    layout->addWidget(table_, 3);
    layout->addLayout(bookButtons);
    layout->addSpacing(6);
    layout->addLayout(chartChoice);
    layout->addWidget(chart_, 2);
    layout->addLayout(closing);

    // A selection change re-renders so the take-out button follows the selection.
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { render(); });
    // Every change() ends in this reset, so each book change is rendered once more.
    connect(rows_, &QAbstractItemModel::modelReset, this, [this] { render(); });
    connect(takeOut_, &QPushButton::clicked, this, [this] {
        const QModelIndexList chosen = table_->selectionModel()->selectedRows();
        if (chosen.isEmpty())
            return;
        const int row = chosen.front().row();
        rows_->takeOut(row);
        // This selects the row that moved up into the gap. For example, taking out row 4 of 5
        // selects row 3. Taking out the only row gives min(0, -1) = -1, which select() turns into
        // clearing the selection.
        select(std::min(row, book_.size() - 1));   // the next one, ready to be taken out too
        render();
    });
    connect(undo_, &QPushButton::clicked, this, [this] {
        // The model is reset around it, as for taking out: the rows change under the view.
        int row = -1;
        // The undo runs inside change() like a take-out. The row it returns is selected, and a
        // negative row clears the selection.
        rows_->change([this, &row] { row = book_.undoTakeOut(); });
        select(row);
        render();
    });
    connect(practise_, &QPushButton::clicked, this, [this] {
        // The practice hook is optional, and a notice is shown only when the book returns one.
        const MistakePractice practice = book_.practise();
        if (showPractice_)
            showPractice_(practice.opened);
        if (practice.notice)
            messages_.show(practice.notice->text, practice.notice->icon, MsgButtons::Ok);
    });
    connect(export_, &QPushButton::clicked, this, [this] {
        // The save dialog starts in the documents folder. An empty path exports nothing, but the
        // window still re-renders.
        const QString path =
            dialogs_.showSave(MistakeBook::exportDialog(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
        if (!path.isEmpty()) {
            const Notice said = book_.exportRecord(path);
            messages_.show(said.text, said.icon, MsgButtons::Ok);
        }
        render();
    });
    connect(leaveAfter_, &QSpinBox::valueChanged, this, [this](int times) {
        // The book may not keep the value. render() then sets the spin box back to the book's
        // figure.
        book_.setLeaveAfter(times);
        render();   // back to the record's figure when it could not be kept
    });
    // Choosing another text redraws only the chart; the table does not change.
    connect(text_, &QComboBox::currentIndexChanged, this, [this] { showChosenText(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    reload();
    table_->setFocus();
}

MistakeBookWindow::~MistakeBookWindow() = default;

// Finds a child by object name, such as "cmdTakeOut". findChild gives null when no child has that
// name.
QWidget *MistakeBookWindow::control(const QString &name) const
{
    return findChild<QWidget *>(name);
}

void MistakeBookWindow::reload()
{
    // The character is remembered rather than the row, because a reload can move it. select()
    // clears the selection when the row found is outside the book.
    const QString selected = selectedCharacter();
    rows_->reload();
    select(book_.rowOf(selected));

    // The chosen text is kept by its data. Signals are blocked while the list is refilled, so
    // showChosenText runs once below instead of for each passing index. findData gives -1 when the
    // text is gone, and max turns that into the first entry, whose data is an empty string.
    const QString chosen = text_->currentData().toString();
    {
        const QSignalBlocker quiet(text_);
        text_->clear();
        text_->addItem(QStringLiteral("全部文本"), QString());
        for (const QString &name : book_.texts())
            text_->addItem(name, name);
        text_->setCurrentIndex(std::max(0, text_->findData(chosen)));
    }
    showChosenText();
    render();
}

void MistakeBookWindow::showChosenText()
{
    // The first entry's empty string is passed as the text when no single text is chosen.
    chart_->setRecordAvailable(book_.available());
    chart_->setDays(book_.days(text_->currentData().toString()));
}

QString MistakeBookWindow::selectedCharacter() const
{
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    // A selected row at or past the book's size gives an empty string instead of a character.
    return rows.isEmpty() || rows.front().row() >= book_.size() ? QString() : book_.character(rows.front().row()).character;
}

void MistakeBookWindow::select(int row)
{
    // A negative or out-of-range row clears the selection, so callers can pass a "no row" result
    // straight in.
    if (row < 0 || row >= book_.size()) {
        table_->clearSelection();
        return;
    }
    table_->selectRow(row);
}

void MistakeBookWindow::render()
{
    // An empty reason means the record is available. Otherwise the reason replaces the count and
    // the table, and the controls that need the record are disabled.
    const QString reason = book_.unavailableReason();
    const bool available = reason.isEmpty();
    unavailable_->setText(reason);
    unavailable_->setVisible(!available);
    count_->setVisible(available);
    table_->setVisible(available);
    // The title says how many, so that the window list of the desktop shows it too.
    setWindowTitle(available && book_.size() > 0 ? QStringLiteral("错字本（%1 个字）").arg(book_.size())
                                                 : QStringLiteral("错字本"));
    // The count text is set even while it is hidden, so it is already current when the record
    // becomes available.
    count_->setText(book_.size() == 0 ? QStringLiteral("错字本里还没有字。练习中打错的字会自动收进来。")
                                      : QStringLiteral("错字本里有 %1 个字，最需要练的在前。").arg(book_.size()));
    // Taking out needs an available record and a selected row.
    takeOut_->setEnabled(available && table_->selectionModel()->hasSelection());
    const QString undoable = book_.undoableTakeOut();
    undo_->setToolTip(undoable.isEmpty() ? QString() : QStringLiteral("把“%1”放回错字本，次数不变").arg(undoable));
    undo_->setEnabled(available && !undoable.isEmpty());
    practise_->setEnabled(available && book_.size() > 0);
    export_->setEnabled(available);
    leaveAfter_->setEnabled(available);
    text_->setEnabled(available);
    // The spin box is written only when it differs. Its signals are blocked so the write does not
    // call setLeaveAfter back.
    if (leaveAfter_->value() != book_.leaveAfter()) {
        const QSignalBlocker quiet(leaveAfter_);
        leaveAfter_->setValue(book_.leaveAfter());
    }
}

// The learner practises in the main window while this one stays open: coming back to it shows the
// book as it stands now.
void MistakeBookWindow::changeEvent(QEvent *event)
{
    // Losing activation marks the book stale, and only the next activation with that mark reloads
    // and clears it. Activations without a departure in between do not re-read the book.
    if (event->type() == QEvent::ActivationChange) {
        if (!isActiveWindow())
            staleWhileAway_ = true;
        else if (staleWhileAway_) {
            staleWhileAway_ = false;
            reload();
        }
    }
    // The base class sees every change event, including activation changes.
    QDialog::changeEvent(event);
}

} // namespace orvane
