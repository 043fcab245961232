#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace dialoguewindow {

// The keyword cheat sheet: what each keyword stands for, how questions are
// written, and two reminders about length.
class HelpForm : public QWidget {
    Q_OBJECT
  public:
    // `picture`: the HELP button's picture, shown on the sheet.
    HelpForm(const QPixmap& picture, QWidget* parent = nullptr);

    QLabel* label(const char* name) const;
    QPlainTextEdit* keywordList() const { return text1_; }
    QLabel* picture() const { return picture1_; }

  private:
    QPlainTextEdit* text1_;
    QLabel* picture1_;
};

}  // namespace dialoguewindow
