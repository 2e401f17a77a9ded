// Handlers that bring sound files and dropped files into the table.
#include "app/file_kinds.h"
#include "app/import_dialog.h"
#include "app/tfmain.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QToolButton>
#include <QUrl>

namespace {

QStringList localFilesOf(const QMimeData *data)
{
    QStringList files;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

} // namespace

// Every recording goes through the ordinary adding, with its checks and
// warnings; false when the user's Cancel in a warning ended it.
bool TFmain::addRecordingFiles(const QStringList &files)
{
    for (const QString &file : files) {
        const AddResult added = AddRecordingFile(file);
        RefreshTable();
        if (added == AddResult::Cancelled)
            return false;
    }
    return true;
}

void TFmain::ImportSounds(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    StopPreview();
    ImportPlan plan;
    plan.choice = import_.choice;
    QStringList refused;
    for (const QString &path : paths) {
        try {
            plan.sources.push_back({path, probeSoundFile(path), {}, {}});
        } catch (const OperationError &error) {
            refused << error.message();
        }
    }
    if (!refused.isEmpty())
        prompts_.message(
            {refused.join(QLatin1Char('\n')), QStringLiteral("Ошибка"), Prompts::Icon::Warning});
    if (plan.sources.empty())
        return;
    auto *dialog = new ImportDialog(std::move(plan), table_.rows, table_.profile, preview_.soundOut,
                                    prompts_, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        import_.choice = dialog->plan().choice;
        if (result != QDialog::Accepted)
            return;
        const auto step = undoableChange();
        guarded([&] { addRecordingFiles(dialog->writtenRecordings()); });
    });
    dialog->open();
}

void TFmain::AddDroppedFiles(const QStringList &files)
{
    StopPreview();
    QStringList sounds;
    bool allAdded = false; // a Cancel or an error ends the whole drop
    guarded([&] {
        const auto step = undoableChange(); // the imports are a step of their own
        for (const QString &file : files) {
            switch (droppedFileKindOf(file)) {
            case AddedFileKind::Recording:
                if (!addRecordingFiles({file}))
                    return;
                break;
            case AddedFileKind::List:
                loadList(file);
                break;
            case AddedFileKind::Sound:
                sounds << file;
                break;
            }
        }
        allAdded = true;
    });
    if (allAdded)
        ImportSounds(sounds);
}

// Files are taken whenever adding is possible, not during an upload.
void TFmain::dragEnterEvent(QDragEnterEvent *event)
{
    if (B_add->isEnabled() && !localFilesOf(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TFmain::dropEvent(QDropEvent *event)
{
    const QStringList files = localFilesOf(event->mimeData());
    if (!B_add->isEnabled() || files.isEmpty())
        return;
    event->acceptProposedAction();
    AddDroppedFiles(files);
}
