/*
 * Emulates a common-dialog control with QFileDialog. Callers set the properties; show() turns them
 * into a Request; runDialog shows the dialog (or a test's replacement); and the Answer is written
 * back into FileName, FileTitle, FileExt and FilterIndex. The filter is stored NUL-separated,
 * ending in two NULs. FileName comes back padded with NULs to MaxFileSize + 1 characters. A cancel
 * leaves every property untouched.
 */
#include "apps/Tessel_Dialogue/OpenSave.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

namespace dialoguewindow {

namespace {

constexpr QChar kNul(u'\0');

// Only spaces, as the dialog record's strings are trimmed.
QString trimSpaces(QString text) {
    // QString::trimmed would also strip tabs and line ends; only spaces are removed here.
    while (text.startsWith(u' ')) {
        text.remove(0, 1);
    }
    while (text.endsWith(u' ')) {
        text.chop(1);
    }
    return text;
}

// "Text files (*.txt)" and "*.txt;*.TXT" become "Text files (*.txt *.TXT)";
// "*.*" means every file, with or without an extension.
QString nameFilter(QString description, const QString& patterns) {
    // The last "(" marks the pattern list inside the description. Requiring open > 0 keeps a
    // description that begins with "(" whole. For example, "SNES images (*.smc, *.sfc)" becomes
    // "SNES images".
    const qsizetype open = description.lastIndexOf(u'(');
    if (open > 0 && description.endsWith(u')')) {
        description = description.left(open).trimmed();
    }
    // Empty items from ";;" or a trailing ";" are dropped. For example, "*.smc;*.sfc" with that
    // description yields "SNES images (*.smc *.sfc)".
    QStringList each = patterns.split(u';', Qt::SkipEmptyParts);
    for (QString& pattern : each) {
        pattern = pattern.trimmed();
        if (pattern == QStringLiteral("*.*")) {
            pattern = QStringLiteral("*");
        }
    }
    return description + QStringLiteral(" (") + each.join(u' ') + u')';
}

}  // namespace

OpenSave::OpenSave() {
    // The default filter lists every file, so a dialog shown before any setFilter call still has
    // one filter.
    setFilter(QStringLiteral("All Files (*.*)|*.*"));
}

QString OpenSave::Filter() const {
    // Each NUL turns back into "|", then at most the two trailing bars the setter added are
    // removed. For example, the stored "All Files (*.*)\0*.*\0\0" reads back as "All Files
    // (*.*)|*.*".
    QString text = filter_;
    text.replace(kNul, u'|');
    for (int k = 0; k < 2 && text.endsWith(u'|'); ++k) {
        text.chop(1);
    }
    return text;
}

// Pads the value to end in two NULs. A value with no trailing separator gets two, one with a
// single trailing "|" gets one more, and one ending in "||" is left alone.
void OpenSave::setFilter(const QString& value) {
    filter_ = value;
    filter_.replace(u'|', kNul);
    const QString twoNuls = QString(2, kNul);
    if (!filter_.endsWith(twoNuls)) {
        filter_ += kNul;
        if (!filter_.endsWith(twoNuls)) {
            filter_ += kNul;
        }
    }
}

romimage::Status OpenSave::ShowOpen() {
    return show(false);
}

romimage::Status OpenSave::ShowSave() {
    return show(true);
}

romimage::Status OpenSave::show(bool save) {
    Request request;
    request.save = save;
    // hWnd is treated as a window id. QWidget::find gives null when no widget has that id, and the
    // dialog then has no owner.
    request.owner = hWnd_ != 0 ? QWidget::find(static_cast<WId>(hWnd_)) : nullptr;
    request.title = dialogTitle_;
    // A folder that does not exist here (the default "C:\") opens the current one.
    request.folder = QFileInfo(initDir_).isDir() ? initDir_ : QDir::currentPath();
    // The parts pair up as (description, patterns). "All Files (*.*)\0*.*\0\0" splits into four
    // parts. The pair at 0 and 1 becomes a filter; the pair at 2 and 3 is both empty and adds
    // none.
    const QStringList parts = filter_.split(kNul);
    for (qsizetype k = 0; k + 1 < parts.size(); k += 2) {
        if (!parts[k].isEmpty() || !parts[k + 1].isEmpty()) {
            request.nameFilters << nameFilter(parts[k], parts[k + 1]);
        }
    }
    // FilterIndex counts from 1 and the dialog counts from 0. An index of 0 gives -1, which
    // runDialog leaves unselected.
    request.filterIndex = filterIndex_ - 1;
    // Only the part before the first NUL is used, so a padded FileName from an earlier choice is
    // passed without its padding.
    request.fileName =
        fileName_.left(fileName_.indexOf(kNul) < 0 ? fileName_.size() : fileName_.indexOf(kNul));
    request.defaultSuffix = defaultExt_;
    request.flags = flags_;

    const std::optional<Answer> answer = runDialog(request);
    // A path longer than the buffer the dialog was given fails like a cancel.
    if (!answer || answer->path.isEmpty() || answer->path.size() > maxFileSize_) {
        if (cancelError_) {
            return romimage::Error{kCancelDescription};
        }
        return {};
    }
    const QString path = QDir::toNativeSeparators(answer->path);
    fileName_ = trimSpaces(path);
    // The padding reaches MaxFileSize + 1 characters; with the default 260, a 20-character path
    // gets 241 NULs. qMax keeps the count from going negative.
    fileName_ += QString(qMax(0, maxFileSize_ + 1 - static_cast<int>(fileName_.size())), kNul);
    fileTitle_ = trimSpaces(QFileInfo(path).fileName());
    // FileExt is the index, counting from 0, of the extension's first character in the path. For
    // "C:\a\b.txt", nameStart is 5 and dot is 1, so FileExt is 7, the "t". A name with no dot
    // gives the path's length.
    const qsizetype nameStart = path.size() - QFileInfo(path).fileName().size();
    const qsizetype dot = QFileInfo(path).fileName().lastIndexOf(u'.');
    fileExt_ = static_cast<qint16>(dot < 0 ? path.size() : nameStart + dot + 1);
    // InitDir is only trimmed; it does not follow the folder that was chosen.
    initDir_ = trimSpaces(initDir_);
    // Back to counting from 1. A selected filter that is not in the list gives indexOf -1, so
    // FilterIndex becomes 0.
    filterIndex_ = static_cast<qint16>(answer->filterIndex + 1);
    return {};
}

std::optional<OpenSave::Answer> OpenSave::runDialog(const Request& request) {
    QFileDialog dialog(request.owner, request.title, request.folder);
    // Qt's own dialog is used rather than the platform's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (request.save) {
        dialog.setFileMode(QFileDialog::AnyFile);
        // The dialog confirms an overwrite only when kOverwritePrompt is in the flags.
        dialog.setOption(QFileDialog::DontConfirmOverwrite,
                         (request.flags & kOverwritePrompt) == 0);
    } else {
        // Without kFileMustExist, an open dialog also accepts a name that does not exist.
        dialog.setFileMode((request.flags & kFileMustExist) != 0 ? QFileDialog::ExistingFile
                                                                 : QFileDialog::AnyFile);
    }
    dialog.setNameFilters(request.nameFilters);
    // An index outside the list selects no filter, so the dialog keeps its own choice.
    if (request.filterIndex >= 0 && request.filterIndex < request.nameFilters.size()) {
        dialog.selectNameFilter(request.nameFilters[request.filterIndex]);
    }
    if (!request.fileName.isEmpty()) {
        dialog.selectFile(request.fileName);
    }
    dialog.setDefaultSuffix(request.defaultSuffix);
    // A cancel, or an acceptance with nothing selected, gives no answer, and show() treats both as
    // a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    // Only the first selected file is taken. Its filter index is -1 when the selected name filter
    // is not in the request's list.
    return Answer{dialog.selectedFiles().front(),
                  static_cast<int>(request.nameFilters.indexOf(dialog.selectedNameFilter()))};
}

}  // namespace dialoguewindow
