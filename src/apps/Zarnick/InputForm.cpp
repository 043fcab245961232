/*
 * A frameless, modal dialog for editing one menu cell's values. It shows a preview of the cell's
 * square, a palette chooser drawn over a palette picture, buttons for priority and the two flips,
 * eight graphic fields and an object field. A TileValues built from the cell text holds all the
 * state. Each button changes it first, then showPreview, showPriority and showValues redraw from
 * it. Field edits flow back into it through textChanged. SetValues checks the ranges and stores
 * the cell text in result_, and until then the dialog cannot be closed. An event filter on the
 * fields limits typing to digits and turns Enter into a move to the next field.
 */
#include "apps/Zarnick/InputForm.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include "apps/Zarnick/DesignerColours.h"
#include "apps/Zarnick/DesignerDialogs.h"
#include "apps/Zarnick/DialogPictures.h"

namespace zarnick {

namespace {

// The preview is a fixed 50 x 50 label, and the square is stretched to it without keeping its
// aspect ratio.
constexpr int kPreviewSize = 50;
// Three digits allow up to 999 to be typed, so the 0 to 255 range is checked only when SetValues
// runs.
constexpr int kFieldDigits = 3;
// Index of the object field. Fields below it are the graphic bytes, laid out in pairs, and Enter
// in any of them moves to the next field.
constexpr int kObjectField = 8;
const QString kCaption = QStringLiteral("Tile has what values?");
const QString kRangeMessage = QStringLiteral("Values must be between 0 and 255");
// Tooltips for graphic fields 0 to 7, two per quarter of the square; the object field gets none.
const std::array<const char*, 8> kFieldTips = {"Upper-Left",  "Upper-Left", "Upper-Right",
                                               "Upper-Right", "Lower-Left", "Lower-Left",
                                               "Lower-Right", "Lower-Right"};

// Sets the colour behind the field's text; the fields switch between yellow on focus and white off
// it.
void setFieldColour(QLineEdit* field, const QColor& colour) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colour);
    field->setPalette(palette);
}

}  // namespace

// `Picture2`: one option button a palette over the area's palette picture.
class PaletteChooser : public QWidget {
  public:
    // Option k gets button id k, so idClicked reports the palette number directly. Each option
    // sits at x 2, centred in its own row of kPaletteRowHeight.
    PaletteChooser(QImage picture, QWidget* parent)
        : QWidget(parent), picture_(std::move(picture)) {
        group_ = new QButtonGroup(this);
        for (int k = 0; k < kPaletteCount; ++k) {
            auto* option = new QRadioButton(QString::number(k), this);
            option->move(
                2, k * kPaletteRowHeight + (kPaletteRowHeight - option->sizeHint().height()) / 2);
            group_->addButton(option, k);
            options_[static_cast<std::size_t>(k)] = option;
        }
        // With no palette picture the widget still reserves a width of 112 beside the options.
        const int pictureWidth = picture_.isNull() ? 112 : picture_.width();
        setFixedSize(kPictureLeft + pictureWidth, kPaletteCount * kPaletteRowHeight);
    }

    QButtonGroup* group() const { return group_; }
    QRadioButton* option(int k) const { return options_.at(static_cast<std::size_t>(k)); }
    bool hasPicture() const { return !picture_.isNull(); }

  protected:
    // The picture starts at kPictureLeft so that it lies to the right of the option buttons.
    void paintEvent(QPaintEvent*) override {
        if (!picture_.isNull()) {
            QPainter painter(this);
            painter.drawImage(QPoint(kPictureLeft, 0), picture_);
        }
    }

  private:
    static constexpr int kPictureLeft = 40;
    QImage picture_;
    QButtonGroup* group_ = nullptr;
    std::array<QRadioButton*, kPaletteCount> options_{};
};

// The fields are filled after buildWidgets has connected textChanged, so each setText writes the
// same number back into values_.
InputForm::InputForm(const QImage& square, const std::string& menuName, const std::string& cellText,
                     romimage::Messages& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      messages_(messages),
      values_(TileValues::FromCellText(cellText)),
      square_(square) {
    setWindowTitle(kCaption);
    setModal(true);
    buildWidgets(menuName);
    for (int k = 0; k < kFieldCount; ++k) {
        fields_[static_cast<std::size_t>(k)]->setText(QString::number(values_.field(k)));
    }
    showPreview();
    showPriority();
    // setChecked does not emit idClicked, so showing the starting palette does not run
    // choosePalette.
    palettes_->option(values_.palette())->setChecked(true);
    if (parent) {
        move(parent->window()->frameGeometry().topLeft());
    }
}

void InputForm::buildWidgets(const std::string& menuName) {
    // Without a title bar the dialog draws its own edge and caption.
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Raised);
    frame->setLineWidth(2);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    auto* caption = new QLabel(kCaption, frame);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);

    preview_ = new QLabel(frame);
    preview_->setObjectName(QStringLiteral("Picture1"));
    preview_->setFixedSize(kPreviewSize, kPreviewSize);

    palettes_ = new PaletteChooser(PalettePicture(menuName), frame);
    palettes_->setObjectName(QStringLiteral("Picture2"));
    connect(palettes_->group(), &QButtonGroup::idClicked, this,
            [this](int palette) { choosePalette(palette); });

    priority_ = new QPushButton(QStringLiteral("Priority"), frame);
    priority_->setObjectName(QStringLiteral("Command2"));
    priority_->setIconSize(QSize(32, 32));
    priority_->setToolTip(QStringLiteral("Priority: drawn in front of the sprites"));
    connect(priority_, &QPushButton::clicked, this, [this] { togglePriority(); });

    const std::array<QString, 2> flipCaptions = {QStringLiteral("Flip Horizontally"),
                                                 QStringLiteral("Flip Vertically")};
    // Button 0 gets the horizontal flip picture (k == 0 is true), and button 1 the vertical one.
    for (std::size_t k = 0; k < mirror_.size(); ++k) {
        mirror_[k] = new QPushButton(FlipPicture(k == 0), flipCaptions[k], frame);
        mirror_[k]->setObjectName(QStringLiteral("Mirror1_%1").arg(k));
        mirror_[k]->setIconSize(QSize(24, 24));
    }
    connect(mirror_[0], &QPushButton::clicked, this, [this] { flipHorizontally(); });
    connect(mirror_[1], &QPushButton::clicked, this, [this] { flipVertically(); });

    // One validator serves every field; it accepts an empty field and up to three digits,
    // including pasted text.
    auto* digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), this);
    for (int k = 0; k < kFieldCount; ++k) {
        auto* field = new QLineEdit(frame);
        field->setObjectName(QStringLiteral("Text1_%1").arg(k));
        field->setMaxLength(kFieldDigits);
        field->setValidator(digits);
        field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        field->setAlignment(Qt::AlignRight);
        field->setContextMenuPolicy(Qt::NoContextMenu);
        field->setAutoFillBackground(true);
        setFieldColour(field, kFieldWhite);
        if (k < kObjectField) {
            field->setToolTip(QString::fromLatin1(kFieldTips[static_cast<std::size_t>(k)]));
        }
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, [this, k](const QString& text) {
            values_.setField(k, FieldNumber(text.toStdString()));
        });
        fields_[static_cast<std::size_t>(k)] = field;
    }

    setValues_ = new QPushButton(QStringLiteral("Set Values"), frame);
    setValues_->setObjectName(QStringLiteral("Command1"));
    // No button is auto-default, so Return is not taken as a button press; filterFieldKey decides
    // what Return does.
    setValues_->setAutoDefault(false);
    connect(setValues_, &QPushButton::clicked, this, [this] { SetValues(); });
    for (QPushButton* button : {priority_, mirror_[0], mirror_[1]}) {
        button->setAutoDefault(false);
    }

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(priority_);
    buttons->addWidget(mirror_[0]);
    buttons->addWidget(mirror_[1]);
    buttons->addStretch();
    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(preview_);
    previewColumn->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(previewColumn);
    top->addWidget(palettes_);
    top->addLayout(buttons);

    auto* graphic = new QHBoxLayout;
    graphic->addWidget(new QLabel(QStringLiteral("Graphic:"), frame));
    // A gap follows fields 1, 3 and 5 only, giving four pairs: 0-1, 2-3, 4-5 and 6-7.
    for (int k = 0; k < kObjectField; ++k) {
        graphic->addWidget(fields_[static_cast<std::size_t>(k)]);
        if (k % 2 == 1 && k + 1 < kObjectField) {
            graphic->addSpacing(6);  // one 8 x 8 tile's pair of bytes
        }
    }
    graphic->addStretch();
    auto* object = new QHBoxLayout;
    object->addWidget(new QLabel(QStringLiteral("Object:"), frame));
    object->addWidget(fields_[kObjectField]);
    object->addStretch();
    object->addWidget(setValues_);

    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(caption);
    layout->addLayout(top);
    layout->addLayout(graphic);
    layout->addLayout(object);
}

// The preview exactly as drawn (scaled and flipped), turned back into an image.
QImage InputForm::previewPicture() const {
    return preview_->pixmap().toImage();
}

QRadioButton* InputForm::paletteOption(int palette) const {
    return palettes_->option(palette);
}

bool InputForm::hasPalettePicture() const {
    return palettes_->hasPicture();
}

// For example, a field showing "007" holds 7, so while the value stays 7 the leading zeros are
// kept.
void InputForm::showValues() {
    // A field is rewritten only when its number changed, so that what the
    // user typed (an empty field, leading zeros) stays as typed otherwise.
    for (int k = 0; k < kFieldCount; ++k) {
        QLineEdit* field = fields_[static_cast<std::size_t>(k)];
        if (FieldNumber(field->text().toStdString()) != values_.field(k)) {
            field->setText(QString::number(values_.field(k)));
        }
    }
}

// FastTransformation copies the nearest pixel, so the enlarged square keeps hard pixel edges.
void InputForm::showPreview() {
    preview_->setPixmap(QPixmap::fromImage(
        square_.scaled(kPreviewSize, kPreviewSize, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

// Records which priority state the icon now shows.
void InputForm::showPriority() {
    priorityShowsOn_ = values_.priority();
    priority_->setIcon(PriorityPicture(priorityShowsOn_));
}

// The option is re-checked from values_ rather than from the clicked id, so the buttons follow
// whatever palette values_ kept. showValues then rewrites any field whose number the choice
// changed.
void InputForm::choosePalette(int palette) {
    values_.choosePalette(palette);
    palettes_->option(values_.palette())->setChecked(true);
    showValues();
}

void InputForm::togglePriority() {
    values_.togglePriority();
    showPriority();
    showValues();
}

// The values and the preview image are mirrored together, so the preview keeps matching the
// values.
void InputForm::flipHorizontally() {
    values_.flipHorizontally();
    square_ = square_.mirrored(true, false);
    showPreview();
    showValues();
}

void InputForm::flipVertically() {
    values_.flipVertically();
    square_ = square_.mirrored(false, true);
    showPreview();
    showValues();
}

void InputForm::SetValues() {
    // The values follow every edit of the fields (textChanged), so they are
    // not read back from the fields here.
    if (const auto wrong = values_.firstOutOfRange()) {
        messages_.inform(kProgramName.toStdString(), kRangeMessage.toStdString());
        fields_[static_cast<std::size_t>(*wrong)]->setFocus();
        return;
    }
    // result_ is set before accept() so that closeEvent lets the dialog close.
    result_ = values_.cellText();
    accept();
}

void InputForm::reject() {
    // Only "Set Values" closes the dialog.
}

// Closing the window by other means is ignored until SetValues has stored a result.
void InputForm::closeEvent(QCloseEvent* event) {
    if (!result_) {
        event->ignore();
    }
}

// Returning true swallows the key. Enter in field 3, for example, moves focus to field 4, and
// Enter in the object field runs SetValues.
bool InputForm::filterFieldKey(int index, QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (index < kObjectField) {
                fields_[static_cast<std::size_t>(index) + 1]->setFocus(Qt::TabFocusReason);
            } else {
                SetValues();
            }
            return true;
        case Qt::Key_Backspace:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false;
        default:
            break;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        return false;  // shortcuts; the validator keeps pasted text to digits
    }
    // Keys that type a character must type a digit; moving keys pass.
    const QString text = event->text();
    // For example, "5" passes, "a" is blocked, and arrow keys pass because their text is empty.
    // Digits outside ASCII are blocked by the check below 128.
    return !text.isEmpty() && !(text.size() == 1 && text[0].isDigit() && text[0].unicode() < 128);
}

bool InputForm::eventFilter(QObject* watched, QEvent* event) {
    // Finds which field, if any, the event is for; events for other objects go straight to the
    // base class.
    for (int k = 0; k < kFieldCount; ++k) {
        QLineEdit* field = fields_[static_cast<std::size_t>(k)];
        if (watched != field) {
            continue;
        }
        switch (event->type()) {
            case QEvent::KeyPress:
                return filterFieldKey(k, static_cast<QKeyEvent*>(event));
            case QEvent::FocusIn:
                setFieldColour(field, kFocusYellow);
                // After the click that focused it has placed the caret.
                QTimer::singleShot(0, field, &QLineEdit::selectAll);
                break;
            case QEvent::FocusOut:
                setFieldColour(field, kFieldWhite);
                break;
            default:
                break;
        }
        break;
    }
    // Focus events are never consumed here, so the fields still handle focus changes themselves.
    return QDialog::eventFilter(watched, event);
}

}  // namespace zarnick
