// Handlers that add, remove, reorder, save and load recordings, and undo
// and redo those changes.
#include "app/application_events.h"
#include "app/file_kinds.h"
#include "app/tfmain.h"
#include "table/list_file.h"
#include "table/list_names.h"
#include "table/recording_file.h"
#include "table/recording_grid.h"
#include "table/table_edits.h"

#include <QDir>
#include <QScopeGuard>
#include <QShortcut>
#include <QToolButton>

#include <utility>

namespace {

// Keys that click the button from any control of the window while it is
// enabled. A shortcut, not a key read off AEvents, finds Ctrl+Z also under
// a Cyrillic keyboard layout.
void clickOnKeys(QToolButton *button, const QList<QKeySequence> &keys)
{
    auto *shortcut = new QShortcut(button->window());
    shortcut->setKeys(keys);
    QObject::connect(shortcut, &QShortcut::activated, button, &QToolButton::click);
}

} // namespace

void TFmain::createTableComponents()
{
    AEvents = new ApplicationEvents(this);
    clickOnKeys(B_undo, {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    clickOnKeys(B_redo, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                         QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // Files dropped from a file manager are added as the add dialog would.
    setAcceptDrops(true);

    // The home folder stands in for the root of the system drive.
    OD.filter = addDialogFilters();
    OD.folder = QDir::homePath();
    OD.place = QStringLiteral("recordings");

    OpenListDialog.filter = QStringLiteral("*.pls; *.txt (*.pls *.txt);;Все файлы (*)");
    OpenListDialog.place = QStringLiteral("lists");

    SaveListDialog.title = QStringLiteral("Сохранение списка");
    SaveListDialog.filter = QStringLiteral("*.txt;*.pls (*.txt *.pls)");
    SaveListDialog.defaultSuffix = QStringLiteral("txt");
    SaveListDialog.place = QStringLiteral("saved-lists");
}

TFmain::AddResult TFmain::AddRecordingFile(const QString &path)
{
    const RecordingFile file = readRecordingFile(path);
    if (file.check == RecordingCheck::Valid) {
        appendRecordingRow(table_.rows, path, file.header);
        return AddResult::Added;
    }
    // The user decides with the rows added so far in view.
    RefreshTable();
    Prompts::Message warning{recordingWarning(path, file.check), QStringLiteral("Ошибка"),
                             Prompts::Icon::Warning, Prompts::Buttons::OkCancel};
    warning.ownedByWindow = false;
    return prompts_.message(warning) == Prompts::Answer::Cancel ? AddResult::Cancelled
                                                                : AddResult::Skipped;
}

void TFmain::B_addClick()
{
    StopPreview();
    prompts_.openFiles(OD, [this](const QStringList &files) { ODCanClose(files); });
    ImportSounds(std::exchange(import_.soundsPicked, {}));
}

// Runs while the add dialog is still open, so every warning shows over it.
// Sound files are imported once it has closed.
void TFmain::ODCanClose(const QStringList &files)
{
    QStringList recordings;
    QStringList sounds;
    for (const QString &file : files)
        (hasSoundSuffix(file) ? sounds : recordings) << file;
    const auto step = undoableChange();
    guarded([&] {
        if (addRecordingFiles(recordings))
            import_.soundsPicked = sounds;
    });
}

void TFmain::B_delClick()
{
    StopPreview();
    const auto step = undoableChange();
    if (table_.rows.hasRecordings() && sgrid->row() > 0)
        removeRecordingRow(table_.rows, sgrid->row());
    RefreshTable();
}

void TFmain::B_delallClick()
{
    StopPreview();
    const auto step = undoableChange();
    table_.rows.setRowCount(1);
    RefreshTable();
}

// Delete removes the selected row whatever the modifiers and whichever
// control has the focus; the key still goes on to that control.
void TFmain::AEventsShortCut(QKeyEvent *key)
{
    if (key->key() == Qt::Key_Delete && B_del->isEnabled())
        B_delClick();
}

void TFmain::sgridKeyDown(QKeyEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier))
        return;
    if (event->key() == Qt::Key_Up)
        MoveRowUp();
    if (event->key() == Qt::Key_Down)
        MoveRowDown();
}

// Both moves exchange the rows first and then select the moved recording, so
// the grid's click finds it in the selected row.
void TFmain::MoveRowUp()
{
    const int row = sgrid->row();
    if (table_.rows.rowCount() < 3 || row < 2)
        return;
    const auto step = undoableChange();
    SwapRows(table_.rows, row - 1);
    sgrid->cellsChanged();
    sgrid->setRow(row - 1);
}

void TFmain::MoveRowDown()
{
    const int row = sgrid->row();
    if (table_.rows.rowCount() < 3 || row < 1 || row > table_.rows.rowCount() - 2)
        return;
    const auto step = undoableChange();
    SwapRows(table_.rows, row);
    sgrid->cellsChanged();
    sgrid->setRow(row + 1);
}

void TFmain::GetListBtnClick()
{
    StopPreview();
    const QString listPath = prompts_.openFile(OpenListDialog);
    if (listPath.isEmpty())
        return;
    const auto step = undoableChange();
    guarded([&] { loadList(listPath); });
}

// Adds the recordings a list names. The row keeps the path found, so the
// recording opens from anywhere later.
void TFmain::loadList(const QString &listPath)
{
    ListFile list(listPath);
    // Also when an error ends the loading: the rows added so far are shown.
    const auto refresh = qScopeGuard([&] { RefreshTable(); });
    forEachListedFile(list, [this](const QString &path) {
        return AddRecordingFile(path) != AddResult::Cancelled;
    });
}

void TFmain::SaveListBtnClick()
{
    StopPreview();
    const QString listPath = prompts_.saveFile(SaveListDialog);
    if (listPath.isEmpty())
        return;
    guarded([&] { writeList(listPath, listEntriesOf(table_.rows, listPath)); });
}

QScopeGuard<std::function<void()>> TFmain::undoableChange()
{
    return QScopeGuard<std::function<void()>>([this, before = tableSnapshot()] {
        history_.record(before, tableSnapshot());
        enableUndoButtons();
    });
}

TableSnapshot TFmain::tableSnapshot() const
{
    return {table_.rows, sgrid->row()};
}

void TFmain::B_undoClick()
{
    StopPreview();
    if (history_.canUndo())
        restoreTable(history_.undo());
}

void TFmain::B_redoClick()
{
    StopPreview();
    if (history_.canRedo())
        restoreTable(history_.redo());
}

// The rows come back exactly as they were; the refresh then fits numbers,
// codes and volumes to the profile chosen now.
void TFmain::restoreTable(const TableSnapshot &snapshot)
{
    table_.rows = snapshot.rows;
    RefreshTable();
    sgrid->setRow(snapshot.selectedRow);
}

void TFmain::enableUndoButtons()
{
    B_undo->setEnabled(history_.canUndo());
    B_redo->setEnabled(history_.canRedo());
}
