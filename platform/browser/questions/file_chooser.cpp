/*
 * Lets the user pick the files for a page's file field in Qt's own dialog, set up for the
 * selection mode, and blocks in Question::wait() until it ends. Cancelling and an end from outside
 * both give an empty list.
 */
#include "platform/browser/questions/file_chooser.h"

#include "platform/browser/questions/download_names.h"
#include "platform/browser/questions/question.h"

#include <QFileDialog>

namespace platform::browser {

QStringList chooseFiles(QWebEnginePage &page, QWebEnginePage::FileSelectionMode mode, const QStringList &oldFiles)
{
    QFileDialog dialog(nullptr, mode == QWebEnginePage::FileSelectOpenMultiple ? QStringLiteral("Dosyaları Seçin")
                                                                               : QStringLiteral("Dosya Seçin"));
    dialog.setObjectName(QStringLiteral("fileChooser"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    switch (mode) {
    case QWebEnginePage::FileSelectOpen:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case QWebEnginePage::FileSelectOpenMultiple:
        dialog.setFileMode(QFileDialog::ExistingFiles);
        break;
    case QWebEnginePage::FileSelectUploadFolder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    // A save may name a file that does not exist yet, which the modes for existing files would not
    // accept.
    case QWebEnginePage::FileSelectSave:
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        break;
    }
    dialog.setDirectory(uploadFolder());
    // Comes after setDirectory(), because an absolute path moves the dialog to that file's folder.
    // Only the first old file is preselected.
    if (!oldFiles.isEmpty())
        dialog.selectFile(oldFiles.constFirst());
    if (Question::wait(dialog, &page) != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

} // namespace platform::browser
