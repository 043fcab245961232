/*
 * Builds the modal available-areas dialog. It has a combo box of every available area, an OK
 * button that is enabled only after an entry is activated, and a help button that passes the help
 * text to the given shower. The activated index is kept so that chosenEntry can return it after
 * accept.
 */
#include "apps/Dorvane/Form1.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/doors/DoorTable.h"
#include "core/doors/HelpTexts.h"
#include "widgets/Text.h"

namespace dorvane {

Form1::Form1(HelpShower help, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      help_(std::move(help)) {
    setWindowTitle(QStringLiteral("Available Areas (to appear in)"));
    setModal(true);

    areaList_ = new QComboBox(this);
    for (std::string_view entry : AvailableAreas()) {
        areaList_->addItem(widgets::QText(entry));
    }
    // Index -1 leaves the box blank, so nothing counts as chosen until the user activates an
    // entry.
    areaList_->setCurrentIndex(-1);
    areaList_->setMaxVisibleItems(kAvailableAreaCount);
    areaList_->setMinimumWidth(300);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setEnabled(false);
    okButton_->setDefault(true);
    helpButton_ = new QPushButton(QStringLiteral("?"), this);
    helpButton_->setToolTip(QStringLiteral("Help"));
    helpButton_->setFixedWidth(28);

    connect(areaList_, &QComboBox::activated, this, [this](int index) {
        chosen_ = index;
        okButton_->setEnabled(true);
    });
    connect(okButton_, &QPushButton::clicked, this, [this] {
        // chosen_ is set only by activation, so OK cannot accept while no entry has been picked.
        if (chosen_) {
            accept();
        }
    });
    connect(helpButton_, &QPushButton::clicked, this, [this] {
        // If the HelpShower is empty, the help button does nothing.
        if (help_) {
            help_(this, QString::fromUtf8(kAvailableAreasHelp.data(),
                                          static_cast<qsizetype>(kAvailableAreasHelp.size())));
        }
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(helpButton_);
    buttons->addStretch();
    buttons->addWidget(okButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("The area the door leads to:"), this));
    layout->addWidget(areaList_);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());
}

}  // namespace dorvane
