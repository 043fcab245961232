/*
 * Shows one message in a modal, always-on-top dialog: a light frame with selectable text and an OK
 * button, laid out once from the label's measured size. Once shown, the dialog centres itself on
 * the primary screen. A moment later it raises itself and starts a repeating timer whose ticks
 * repaint its outer background in the glow's colour. MessageWindowMessages blocks on one such
 * window per message and hands both kinds of question to the shared message boxes.
 */
#include "apps/Tessel/mapwindow/MessageWindow.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "widgets/MessageBoxes.h"
#include "widgets/Text.h"

namespace mapwindow {

namespace {
constexpr int kPulseMs = 5;
constexpr int kArrangeMs = 1;
const QColor kFrameGrey(224, 224, 224);
const QColor kStartGrey(64, 64, 64);

void setBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
}  // namespace

MessageWindow::MessageWindow(const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      frame_(new QFrame(this)),
      label_(new QLabel(frame_)),
      ok_(new QPushButton(QStringLiteral("OK"), frame_)) {
    // No caption: a blank one, since an empty title makes some window
    // systems show the program's name instead.
    setWindowTitle(QStringLiteral(" "));
    setModal(true);
    // The outer background is the one the glow later repaints; the frame, label and button keep
    // the fixed frame grey.
    setBackground(this, kStartGrey);
    setBackground(frame_, kFrameGrey);
    // The label shares the frame's colour.
    label_->setTextFormat(Qt::PlainText);
    label_->setText(widgets::WithLineFeeds(text));
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setBackground(label_, kFrameGrey);
    // Default, so Enter presses OK, whose click accepts the dialog and ends exec().
    ok_->setDefault(true);
    setBackground(ok_, kFrameGrey);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(&pulseTimer_, &QTimer::timeout, this, &MessageWindow::pulse);
    arrange();
}

void MessageWindow::arrange() {
    // The label must fit its text first, because its size is the only input to the computed
    // geometry; the fixed size keeps the user from resizing that layout.
    label_->adjustSize();
    const MessageGeometry g = ArrangeMessage({label_->width(), label_->height()});
    frame_->setGeometry(g.frameAt.x, g.frameAt.y, g.frame.width, g.frame.height);
    label_->move(g.labelAt.x, g.labelAt.y);
    ok_->setGeometry(g.buttonAt.x, g.buttonAt.y, g.button.width, g.button.height);
    setFixedSize(g.client.width, g.client.height);
}

void MessageWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    // Deferred so that raising and activating act on a window that is already mapped; the lambda
    // is tied to this dialog and is dropped if the dialog is destroyed first.
    QTimer::singleShot(kArrangeMs, this, [this] {
        raise();
        activateWindow();
        pulseTimer_.start(kPulseMs);
    });
}

void MessageWindow::pulse() {
    glow_.tick();
    setBackground(this, QColor(glow_.red(), glow_.green(), glow_.blue()));
}

void MessageWindowMessages::show(romimage::Severity, const std::string&, const std::string& text) {
    // A stack window parented to whatever window is active, possibly none; exec() returns once OK
    // or the close button ends it.
    MessageWindow window(QString::fromStdString(text), QApplication::activeWindow());
    window.exec();
}

bool MessageWindowMessages::askYesNo(const std::string& title, const std::string& question) {
    return widgets::MessageBoxes().askYesNo(title, question);
}

romimage::Answer MessageWindowMessages::askYesNoCancel(const std::string& title,
                                                       const std::string& question) {
    return widgets::MessageBoxes().askYesNoCancel(title, question);
}

}  // namespace mapwindow
