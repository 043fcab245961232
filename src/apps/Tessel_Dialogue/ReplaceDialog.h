#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dialoguewindow {

// "Replace…": what to find, what to put in its place, whether only whole
// words, and Replace All, which the window carries out across every entry.
// The window tells the outcome in the dialog's last line.
class ReplaceDialog : public QDialog {
    Q_OBJECT
  public:
    explicit ReplaceDialog(QWidget* parent = nullptr);

    QLineEdit* findField() const { return find_; }
    QLineEdit* withField() const { return with_; }
    QCheckBox* wholeWordsBox() const { return wholeWords_; }
    QPushButton* replaceAllButton() const { return replaceAll_; }
    QLabel* outcome() const { return outcome_; }

  signals:
    void replaceAllRequested(const QString& find, const QString& with, bool wholeWords);

  private:
    QLineEdit* find_;
    QLineEdit* with_;
    QCheckBox* wholeWords_;
    QPushButton* replaceAll_;
    QLabel* outcome_;
};

}  // namespace dialoguewindow
