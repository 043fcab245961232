#pragma once

// The open and save file dialogs behind properties: a caller sets what it
// needs, calls ShowOpen or ShowSave, and reads the outcome from the same
// properties. QFileDialog stands in for the system's common dialogs.

#include <optional>

#include <QString>
#include <QStringList>

#include "core/image/Result.h"

class QWidget;

namespace dialoguewindow {

class OpenSave {
  public:
    // What ShowOpen and ShowSave give back on cancel when CancelError is set.
    static constexpr int kCancelNumber = 32755;
    static constexpr const char* kCancelDescription = "Cancel was selected";

    // Option bits the dialog understands; others pass through unchanged.
    static constexpr qint32 kOverwritePrompt = 0x2;
    static constexpr qint32 kFileMustExist = 0x1000;

    OpenSave();
    virtual ~OpenSave() = default;

    qint16 FileExt() const { return fileExt_; }
    void setFileExt(qint16 value) { fileExt_ = value; }
    qint32 hWnd() const { return hWnd_; }
    void sethWnd(qint32 value) { hWnd_ = value; }
    // A cancelled dialog fails (kCancelDescription) only when CancelError is
    // set; otherwise it leaves every property as it was and succeeds.
    romimage::Status ShowSave();
    romimage::Status ShowOpen();
    qint16 MaxFileSize() const { return maxFileSize_; }
    void setMaxFileSize(qint16 value) { maxFileSize_ = value; }
    QString InitDir() const { return initDir_; }
    void setInitDir(const QString& value) { initDir_ = value; }
    qint32 Flags() const { return flags_; }
    void setFlags(qint32 value) { flags_ = value; }
    // The "|"-separated form; stored with NULs, as the system dialog wants it.
    QString Filter() const;
    void setFilter(const QString& value);
    QString storedFilter() const { return filter_; }
    qint16 FilterIndex() const { return filterIndex_; }
    void setFilterIndex(qint16 value) { filterIndex_ = value; }
    QString FileTitle() const { return fileTitle_; }
    void setFileTitle(const QString& value) { fileTitle_ = value; }
    // After a choice: the path followed by NULs up to MaxFileSize + 1
    // characters; callers take it up to the first NUL.
    QString FileName() const { return fileName_; }
    void setFileName(const QString& value) { fileName_ = value; }
    QString DialogTitle() const { return dialogTitle_; }
    void setDialogTitle(const QString& value) { dialogTitle_ = value; }
    QString DefaultExt() const { return defaultExt_; }
    void setDefaultExt(const QString& value) { defaultExt_ = value; }
    bool CancelError() const { return cancelError_; }
    void setCancelError(bool value) { cancelError_ = value; }

  protected:
    struct Request {
        bool save = false;
        QWidget* owner = nullptr;
        QString title;
        QString folder;
        QStringList nameFilters;  // as QFileDialog takes them
        int filterIndex = 0;      // from 0
        QString fileName;
        QString defaultSuffix;
        qint32 flags = 0;
    };
    struct Answer {
        QString path;
        int filterIndex = 0;  // from 0
    };
    // Shows the dialog; nothing when it is cancelled. Tests replace it.
    virtual std::optional<Answer> runDialog(const Request& request);

  private:
    romimage::Status show(bool save);

    qint16 fileExt_ = 0;
    qint32 hWnd_ = 0;
    qint16 maxFileSize_ = 260;
    QString initDir_ = QStringLiteral("C:\\");
    qint32 flags_ = 0;
    QString filter_;
    qint16 filterIndex_ = 1;
    QString fileTitle_;
    QString fileName_;
    QString dialogTitle_;
    QString defaultExt_;
    bool cancelError_ = false;
};

}  // namespace dialoguewindow
