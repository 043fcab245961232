#pragma once

#include <QLineEdit>

namespace areawindow {

// A text field for a hexadecimal value of a fixed number of digits: white
// and editable, or grey and locked for values only shown. What is pasted
// keeps only its hex digits, in upper case.
class HexField : public QLineEdit {
    Q_OBJECT
  public:
    HexField(int digits, bool editable, QWidget* parent = nullptr);
};

}  // namespace areawindow
