/*
 * Builds the Replace dialog: two line edits, a whole-words check box, an outcome label, and a
 * button box holding Close and Replace All. The dialog does no replacing itself. Replace All emits
 * replaceAllRequested with the fields' current contents and leaves the dialog open for the window
 * to report into outcome_. Close rejects the dialog.
 */
#include "apps/Tessel_Dialogue/ReplaceDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialoguewindow {

// Every widget is created in the initialiser with the dialog as parent, so the getters are valid
// from construction and Qt deletes the widgets with the dialog.
ReplaceDialog::ReplaceDialog(QWidget* parent)
    : QDialog(parent),
      find_(new QLineEdit(this)),
      with_(new QLineEdit(this)),
      wholeWords_(new QCheckBox(tr("W&hole words"), this)),
      replaceAll_(new QPushButton(tr("Replace &All"), this)),
      outcome_(new QLabel(this)) {
    setObjectName(QStringLiteral("ReplaceDialog"));
    setWindowTitle(tr("Replace"));
    find_->setObjectName(QStringLiteral("ReplaceFind"));
    with_->setObjectName(QStringLiteral("ReplaceWith"));
    wholeWords_->setObjectName(QStringLiteral("ReplaceWholeWords"));
    replaceAll_->setObjectName(QStringLiteral("ReplaceAll"));
    // Replace All is the default button, so Enter in either field presses it rather than Close.
    replaceAll_->setDefault(true);
    outcome_->setObjectName(QStringLiteral("ReplaceOutcome"));
    auto* fields = new QFormLayout;
    fields->addRow(tr("Fi&nd:"), find_);
    fields->addRow(tr("Replace &with:"), with_);
    fields->addRow(QString(), wholeWords_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // A button in ActionRole does not close the dialog; only Close, through rejected, does.
    buttons->addButton(replaceAll_, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(outcome_);
    layout->addWidget(buttons);
    // The lambda reads the fields when the button is clicked, so the signal carries exactly what
    // is shown at that moment.
    connect(replaceAll_, &QPushButton::clicked, this, [this] {
        emit replaceAllRequested(find_->text(), with_->text(), wholeWords_->isChecked());
    });
}

}  // namespace dialoguewindow
