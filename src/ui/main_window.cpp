#include "ui/main_window.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStandardPaths>
#include <QStyleOption>
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/program_identity.h"
#include "ui/built_in_pictures.h"
#include "ui/caption_label.h"
#include "ui/fonts.h"
#include "ui/main_window_controls.h"
#include "ui/window_geometry.h"

namespace orvane {
namespace {

// Posted after an event: once its frame is on screen, what it gave the learner's record is written and
// the pictures of the character after the next are made ready.
const QEvent::Type kAfterFrame = QEvent::Type(QEvent::registerEventType());

// The input box's panel: a plain box, filled.
class FlatPanelStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
        if (element != PE_PanelLineEdit || !frame) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const QRect r = option->rect;
        painter->fillRect(r, option->palette.base());
        if (frame->lineWidth <= 0)
            return;
        const QColor edge = (option->state & State_HasFocus) ? option->palette.color(QPalette::Highlight)
                                                             : option->palette.color(QPalette::Window).darker(140);
        drawPlainBox(*painter, r, edge);
    }
};

// How many copies of its character a decomposition picture holds: one per root, side by side, copy i
// in the cell [i·w/n, (i+1)·w/n) as a square of min(h, w/n) in the cell's middle, every copy the same
// shape, each with another root filled dark (as tools/chaizi draws them). 0 when the picture is blank
// or not laid out so.
int copiesOfCharacter(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width(), h = rgb.height();
    if (w < 8 || h < 8)
        return 0;
    auto at = [w](int x, int y) { return size_t(y) * w + x; };
    // Ink down to a faint edge, so that filled and light strokes differ little in width; the filled
    // root is coloured or dark, the rest light grey. `sums` counts the ink above and left of each point.
    std::vector<char> ink(size_t(w) * h), dark(size_t(w) * h);
    std::vector<int> sums(size_t(w + 1) * (h + 1), 0);
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        int row = 0;
        for (int x = 0; x < w; ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            row += ink[at(x, y)] = qGray(line[x]) < 250;
            dark[at(x, y)] = qGray(line[x]) < 150 || std::max({r, g, b}) - std::min({r, g, b}) > 24;
            sums[size_t(y + 1) * (w + 1) + x + 1] = sums[size_t(y) * (w + 1) + x + 1] + row;
        }
    }
    const int total = sums.back();
    if (total == 0)
        return 0;
    auto inkWithin = [&](int x0, int x1, int y0, int y1) {   // inclusive, clipped to the picture
        x0 = std::max(x0, 0), x1 = std::min(x1, w - 1), y0 = std::max(y0, 0), y1 = std::min(y1, h - 1);
        if (x0 > x1 || y0 > y1)
            return 0;
        auto sum = [&](int x, int y) { return sums[size_t(y) * (w + 1) + x]; };
        return sum(x1 + 1, y1 + 1) - sum(x0, y1 + 1) - sum(x1 + 1, y0) + sum(x0, y0);
    };
    // A mask widened by a pixel each way: copies lie at fractional offsets, so they are compared to
    // within a pixel. Made only for a layout that passes the counts.
    auto widened = [&](const std::vector<char> &mask) {
        std::vector<char> across(mask.size()), near(mask.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                across[at(x, y)] = mask[at(x, y)] || (x > 0 && mask[at(x - 1, y)])
                                   || (x + 1 < w && mask[at(x + 1, y)]);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                near[at(x, y)] = across[at(x, y)] || (y > 0 && across[at(x, y - 1)])
                                 || (y + 1 < h && across[at(x, y + 1)]);
        return near;
    };
    std::vector<char> nearInk, nearDark;

    for (int n = std::min(16, w / 8); n >= 1; --n) {
        const double cell = double(w) / n, side = std::min<double>(h, cell), top = (h - side) / 2;
        auto copyOf = [&](int x) { return std::min(n - 1, int((x + 0.5) / cell)); };
        // All ink inside the copies' squares, and some in each.
        std::vector<int> inCopy(size_t(n), 0);
        int inside = 0;
        for (int i = 0; i < n; ++i) {
            // The columns of the cell (those copyOf gives i) and of the square, to within a pixel.
            const double left = i * cell + (cell - side) / 2;
            const int cellFirst = int(std::ceil(i * cell - 0.5));
            const int cellLast = i + 1 == n ? w - 1 : int(std::ceil((i + 1) * cell - 0.5)) - 1;
            inCopy[size_t(i)] = inkWithin(std::max(cellFirst, int(std::ceil(left - 1))),
                                          std::min(cellLast, int(std::floor(left + side))), int(std::ceil(top - 1)),
                                          int(std::floor(top + side)));
            inside += inCopy[size_t(i)];
        }
        const auto [least, most] = std::minmax_element(inCopy.begin(), inCopy.end());
        if (total - inside > total / 50 || *least < *most / 2)
            continue;
        if (n == 1)
            return 1;
        if (nearInk.empty()) {
            nearInk = widened(ink);
            nearDark = widened(dark);
        }
        // Every copy the shape of the first (and the first that of the second), each with a dark part,
        // and some copy dark elsewhere than the first: each fills another root, where a pattern repeats.
        int differ = 0;
        std::vector<int> darkIn(size_t(n), 0), darkAsFirst(size_t(n), 0), firstDarkAsIt(size_t(n), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (!ink[at(x, y)])
                    continue;
                const int i = copyOf(x);
                const int other = int(std::lround(x + ((i == 0 ? 1 : 0) - i) * cell));
                const bool within = other >= 0 && other < w;
                differ += !within || !nearInk[at(other, y)];
                if (!dark[at(x, y)])
                    continue;
                ++darkIn[size_t(i)];
                if (i > 0)
                    darkAsFirst[size_t(i)] += within && nearDark[at(other, y)];
                for (int k = 1; i == 0 && k < n; ++k) {
                    const int there = int(std::lround(x + k * cell));
                    firstDarkAsIt[size_t(k)] += there < w && nearDark[at(there, y)];
                }
            }
        bool fillsAnother = false, eachDark = darkIn[0] > 0;
        for (int k = 1; k < n; ++k) {
            eachDark = eachDark && darkIn[size_t(k)] > 0;
            fillsAnother = fillsAnother || darkAsFirst[size_t(k)] < darkIn[size_t(k)] * 9 / 10
                           || firstDarkAsIt[size_t(k)] < darkIn[0] * 9 / 10;
        }
        if (differ <= total / 20 && eachDark && fillsAnother)
            return n;
    }
    return 0;
}

// A word picture as the word view shows it: its first two copies (the roots of a word's code), each
// scaled whole into one half of the `uncovered` pixels at the box's left. Null for any other picture.
QImage firstTwoRoots(const QImage &picture, QSize box, int uncovered, qreal ratio)
{
    const int copies = copiesOfCharacter(picture);
    if (copies == 0)
        return {};
    const double cell = double(picture.width()) / copies, side = std::min<double>(picture.height(), cell);
    const double half = uncovered / 2.0, drawn = std::min<double>(half, box.height());
    QImage shown((QSizeF(box) * ratio).toSize(), QImage::Format_RGB32);
    shown.setDevicePixelRatio(ratio);
    shown.fill(Qt::white);
    QPainter painter(&shown);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int twoOrOne = std::min(copies, 2);
    for (int i = 0; i < twoOrOne; ++i) {
        const QRectF source(i * cell + (cell - side) / 2, (picture.height() - side) / 2, side, side);
        const double slot = twoOrOne == 1 ? uncovered / 2.0 : half * (2 * i + 1) / 2;   // the copy's centre
        painter.drawImage(QRectF(slot - drawn / 2, (box.height() - drawn) / 2, drawn, drawn), picture, source);
    }
    return shown;
}

// In the word view (`wordView`: the word panel shown) the panel covers the first word picture right of its
// left edge, and the white patch the second: the width each leaves uncovered, or 0 for a picture shown whole.
int uncoveredWidth(bool wordView, const MainWindowModel &m, const PictureModel *picture, const QWidget *box,
                   const QHash<QString, QLabel *> &byName)
{
    if (!wordView)
        return 0;
    const QLabel *cover = picture == &m.characterPicture         ? byName.value(QStringLiteral("img_ci"))
                          : picture == &m.secondCharacterPicture ? byName.value(QStringLiteral("imgbai"))
                                                                 : nullptr;
    return cover ? cover->x() - box->x() : 0;
}

// What a picture control shows, to keep it and compare it by: the source, and the part it is drawn into.
QString shownAs(const QString &source, int uncovered)
{
    return uncovered > 0 ? source + QStringLiteral("\n") + QString::number(uncovered) : source;
}

} // namespace

InputBox::InputBox(QWidget *parent, std::function<bool(QKeyEvent *)> onKey)
    : QLineEdit(parent), onKey_(std::move(onKey))
{
    auto *style = new FlatPanelStyle;
    style->setParent(this);
    setStyle(style);
    setAttribute(Qt::WA_OpaquePaintEvent);   // the panel covers the whole box: nothing under it is drawn first
}

void InputBox::keyPressEvent(QKeyEvent *event)
{
    if (!onKey_(event))
        QLineEdit::keyPressEvent(event);
    event->accept();   // never handed on to the window: each press acts once
}

WindowBackground::WindowBackground(QWidget *parent, QPixmap picture) : QWidget(parent), picture_(std::move(picture))
{
    const bool covers = !picture_.hasAlphaChannel() && picture_.deviceIndependentSize().toSize() == QSize(797, 607);
    setAttribute(Qt::WA_OpaquePaintEvent, covers);   // nothing under it needs drawing first
}

void WindowBackground::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const qreal ratio = picture_.devicePixelRatio();
    const QRect pictureRect(QPoint(0, 0), picture_.deviceIndependentSize().toSize());
    for (const QRect &dirty : event->region()) {
        const QRect part = dirty & pictureRect;
        if (!part.isEmpty())
            painter.drawPixmap(part, picture_, QRectF(part.topLeft() * ratio, part.size() * ratio));
    }
}

Key MainWindow::keyOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Backspace: return Key::Backspace;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Key::Enter;
    case Qt::Key_Escape: return Key::Esc;
    case Qt::Key_PageDown: return Key::PageDown;
    case Qt::Key_Insert: return Key::Insert;
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Down: return Key::Down;
    default:
        if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
            return Key(int(Key::F1) + (qtKey - Qt::Key_F1));
        return Key::Other;
    }
}

MainWindow::MainWindow(const QString &programFolder, MainWindowServices services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint),
      messages_([this] { return this; }, [this] { render(); }),
      dialogs_([this] { return this; }, [this] { render(); })
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(mainWindowTitle());
    initBuiltInPictures();
    tutor_ = std::make_unique<Tutor>(
        programFolder,
        Platform{services.messages ? *services.messages : messages_, services.dialogs ? *services.dialogs : dialogs_,
                 services.sounds ? *services.sounds : sounds_, services.clock ? *services.clock : dayClock_, pictures_},
        services.dataFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                        : services.dataFolder);
    tutor_->writeRecordsAfterFrames();
    const MainWindowModel &m = tutor_->model();
    setFixedSize(794, 568);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    QPixmap icon = pixmapFor(QStringLiteral(":/art/icon.png"), QSize(32, 32));
    setWindowIcon(QIcon(icon));

    background_ = new WindowBackground(this, pixmapFor(QStringLiteral(":/art/background.jpg"), QSize(797, 607)));
    background_->setGeometry(0, 0, 797, 607);
    background_->setMouseTracking(true);
    background_->installEventFilter(this);
    spots_.insert(background_, Spot::Background);
    for (const ControlPlace &control : mainWindowControls(m))
        addControl(control);

    inputBox_ = new InputBox(this, [this](QKeyEvent *e) { return handleKey(e, true); });
    inputBox_->setObjectName(QStringLiteral("txtInput"));
    inputBox_->setGeometry(twipsRect(1080, 3000, 9855, 615));
    inputBox_->setFont(programFont(QStringLiteral("宋体"), 20.25));
    inputBox_->setMaxLength(m.inputBox.maxLength);
    inputBox_->setAttribute(Qt::WA_InputMethodEnabled, true);
    inputBox_->setMouseTracking(true);
    inputBox_->installEventFilter(this);
    spots_.insert(inputBox_, Spot::Other);
    connect(inputBox_, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (rendering_)
            return;
        tutor_->inputChanged(text);
        afterEvent();
    });

    clock_.setInterval(1000);
    connect(&clock_, &QTimer::timeout, this, [this] {
        tutor_->clockTick();
        afterEvent();
    });
    render();
}

MainWindow::~MainWindow() = default;

QLabel *MainWindow::label(const QString &name) const
{
    return byName_.value(name);
}

void MainWindow::addControl(const ControlPlace &control)
{
    QLabel *l = nullptr;
    if (control.kind == ControlPlace::Kind::Picture) {
        l = new QLabel(this);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        pictureBindings_.push_back({.control = control, .widget = l});
    } else {
        l = new CaptionLabel(this);
        l->setFixedSize(twipsRect(0, 0, control.twips.width(), control.twips.height()).size());   // a new caption then asks the window for no new layout
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->setAutoFillBackground(false);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(control.alignment);
        l->setFont(programFont(control.font, control.points));
        if (control.framed)
            l->setFrameShape(QFrame::Box);
        if (control.kind == ControlPlace::Kind::Cell) {
            l->setText(QStringLiteral("█"));
            cellBindings_.push_back({.cell = control.cell, .widget = l});
        } else {
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, control.colour);
            l->setPalette(pal);
            labelBindings_.push_back({.model = control.label, .widget = l});
        }
    }
    l->setObjectName(control.name);
    l->setGeometry(twipsRect(control.twips.x(), control.twips.y(), control.twips.width(), control.twips.height()));
    l->setMouseTracking(true);
    l->installEventFilter(this);
    if (!control.toolTip.isEmpty())
        l->setToolTip(control.toolTip);
    spots_.insert(l, control.spot);
    byName_.insert(control.name, l);
}

QPixmap MainWindow::pixmapFor(const QString &source, QSize size)
{
    if (source.startsWith(QStringLiteral(":/")))
        return builtInPicture(source, size,
                              source.contains(QStringLiteral("background")) ? QColor(236, 236, 236) : QColor(250, 250, 250));
    const QImage image = pictures_.image(source);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

// What a picture control shows now: its decomposition picture, or its own art.
const QString &MainWindow::sourceOf(const PictureBinding &binding)
{
    const ControlPlace &c = binding.control;
    return c.hintPicture && !c.picture->picture.isEmpty() ? c.picture->picture : c.art;
}

QPixmap MainWindow::readyPixmap(PictureBinding &binding, const QString &source, const QString &key, int uncovered)
{
    if (const QPixmap *ready = binding.ready->object(key))
        return *ready;
    const qreal ratio = binding.widget->devicePixelRatio();
    QImage roots;
    if (uncovered > 0 && !source.startsWith(QStringLiteral(":/")))
        roots = firstTwoRoots(pictures_.image(source), binding.widget->contentsRect().size(), uncovered, ratio);
    QPixmap pixmap = roots.isNull() ? pixmapFor(source, binding.widget->size()) : QPixmap::fromImage(roots);
    if (binding.control.stretch && !pixmap.isNull() && roots.isNull()) {
        // Scaled as QLabel scales its contents, once for this control rather than at every paint.
        pixmap = QPixmap::fromImage(pixmap.toImage().scaled(binding.widget->contentsRect().size() * ratio,
                                                            Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        pixmap.setDevicePixelRatio(ratio);
    }
    binding.ready->insert(key, new QPixmap(pixmap));
    return pixmap;
}

// What the look-ahead depends on: the line, the typing position (the box's text) and the hint switches. A
// mouse move or a tick of the clock changes none of them, and looks nothing up again.
QString MainWindow::lookAheadKey() const
{
    const MainWindowModel &m = tutor_->model();
    const HintModes &h = tutor_->hintModes();
    return m.practiceLine.caption + QChar(u'\n') + m.inputBox.text + QChar(u'\n')
           + QChar(u'0' + (h.hintsShown ? 4 : 0) + (h.picturesAlways ? 2 : 0) + (h.codesShown ? 1 : 0));
}

// The hint pictures of the character after the next, scaled into their controls' caches.
void MainWindow::prepareNextPictures()
{
    const std::optional<HintView> view = tutor_->hintsAfterNext();
    if (!view || view->showsLargeCharacter)
        return;
    const MainWindowModel &m = tutor_->model();
    const bool wordView = view->wordLayout.value_or(m.wordPanel.visible);
    const bool word = !view->secondPicture.isEmpty();
    for (PictureBinding &b : pictureBindings_) {
        const PictureModel *p = b.control.picture;
        const QString source = p == &m.characterPicture                 ? view->firstPicture
                               : word && p == &m.firstCharacterPicture  ? view->firstPicture
                               : word && p == &m.secondCharacterPicture ? view->secondPicture
                                                                        : QString();
        if (source.isEmpty())
            continue;
        const int uncovered = uncoveredWidth(wordView, m, p, b.widget, byName_);
        readyPixmap(b, source, shownAs(source, uncovered), uncovered);
    }
}

// Touches a control only where what it shows has changed since the last render.
void MainWindow::render()
{
    if (!tutor_)
        return;   // a message box while the tutor is still being built
    rendering_ = true;
    const MainWindowModel &m = tutor_->model();
    for (LabelBinding &b : labelBindings_) {
        QLabel *w = b.widget;
        const LabelModel &now = *b.model;
        // The first time, against what the fresh control shows; then against what was rendered.
        if (b.rendered ? b.shown.caption != now.caption : w->text() != now.caption)
            w->setText(now.caption);
        if (!b.rendered || b.shown.enabled != now.enabled)
            w->setEnabled(now.enabled);
        if (!b.rendered || b.shown.visible != now.visible)
            w->setVisible(now.visible);
        b.shown = now;
        b.rendered = true;
    }
    for (CellBinding &b : cellBindings_) {
        const CellState now = m.cell(b.cell);
        if (b.rendered && b.shown == now)
            continue;
        QPalette pal = b.widget->palette();
        pal.setColor(QPalette::WindowText, cellColour(now));
        b.widget->setPalette(pal);
        b.shown = now;
        b.rendered = true;
    }
    for (PictureBinding &b : pictureBindings_) {
        const bool visible = b.control.picture->visible;
        // Decoded when first shown: the charts and markers may never be needed in a run.
        if (visible) {
            const int uncovered = uncoveredWidth(m.wordPanel.visible, m, b.control.picture, b.widget, byName_);
            const QString &source = sourceOf(b);
            const QString shown = shownAs(source, uncovered);
            if (b.shown != shown) {
                b.widget->setPixmap(readyPixmap(b, source, shown, uncovered));
                b.shown = shown;
            }
        }
        if (!b.rendered || b.visible != visible) {
            b.widget->setVisible(visible);
            b.visible = visible;
            b.rendered = true;
        }
    }
    if (inputBox_->text() != m.inputBox.text)
        inputBox_->setText(m.inputBox.text);
    if (inputBox_->isEnabled() != m.inputBox.enabled)
        inputBox_->setEnabled(m.inputBox.enabled);
    if (inputBox_->isVisibleTo(this) != m.inputBox.visible)
        inputBox_->setVisible(m.inputBox.visible);
    if (focusRequestsSeen_ != m.inputBox.focusRequests) {
        focusRequestsSeen_ = m.inputBox.focusRequests;
        if (inputBox_->isEnabled())
            inputBox_->setFocus();
    }
    if (m.clockRunning && !clock_.isActive())
        clock_.start();
    else if (!m.clockRunning && clock_.isActive())
        clock_.stop();
    rendering_ = false;
}

void MainWindow::afterEvent(SecondaryWindow request)
{
    render();
    const bool lookAhead = lookAheadKey() != lookedAheadFor_;
    if ((tutor_->hasRecordsToWrite() || lookAhead) && !std::exchange(afterFramePosted_, true)) {
        // Below the repaint's own priority: the frame is painted and flushed first.
        QCoreApplication::postEvent(this, new QEvent(kAfterFrame), Qt::LowEventPriority - 1);
    }
    if (request != SecondaryWindow::None && showSecondary)
        showSecondary(request);
}

bool MainWindow::handleKey(QKeyEvent *event, bool fromInputBox)
{
    const bool consumed = tutor_->keyPress(keyOf(event->key()), fromInputBox && inputBox_->hasFocus());
    afterEvent(tutor_->takeWindowRequest());
    return consumed;
}

bool MainWindow::event(QEvent *event)
{
    if (event->type() == kAfterFrame) {
        afterFramePosted_ = false;
        if (tutor_->hasRecordsToWrite()) {
            tutor_->writeRecords();
            render();   // a record that failed says so
        }
        if (const QString key = lookAheadKey(); key != lookedAheadFor_) {
            lookedAheadFor_ = key;
            prepareNextPictures();
        }
        return true;
    }
    return QWidget::event(event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (std::exchange(shownOnce_, true))
        return;
    // Once the window is on screen: what could not be used at start is said over it, not before it.
    QTimer::singleShot(0, this, [this] {
        tutor_->windowShown();
        afterEvent();
    });
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    tutor_->windowClosed();
    render();
    QWidget::closeEvent(event);
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    handleKey(event, false);
    event->accept();
}

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    tutor_->mouseMove(Spot::Background);
    afterEvent();
    QWidget::mouseMoveEvent(event);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    const auto found = spots_.constFind(watched);
    if (found != spots_.constEnd()) {
        // Handled here and never passed on, so that a move over a control is not taken for a
        // move over the window's background.
        if (event->type() == QEvent::MouseMove) {
            tutor_->mouseMove(*found);
            afterEvent();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                afterEvent(tutor_->click(*found));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orvane
