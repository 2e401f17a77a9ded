#pragma once

#include "app/column_fit.h"
#include "app/prompts.h"
#include "app/remembering_prompts.h"
#include "app/run_folder.h"
#include "app/tfmain_state.h"
#include "core/device_profile.h"
#include "core/operation_error.h"
#include "link/device_detection.h"
#include "link/serial_line.h"
#include "link/upload_session.h"
#include "table/recording_table.h"
#include "table/refresh_table.h"
#include "table/table_history.h"

#include <QIcon>
#include <QKeyEvent>
#include <QList>
#include <QScopeGuard>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ApplicationEvents;
struct ConnectionStatus;
class PortSelector;
class RecordingGrid;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;

// The main window. Its components carry the names of the stored layout and
// its slots the names of the handlers bound to them; handlers are thin and
// leave the work to the widget-free operations of the other folders.
class TFmain : public QWidget
{
    Q_OBJECT
public:
    // prompts: where message boxes and file dialogs go; null shows real ones.
    explicit TFmain(Prompts *prompts = nullptr, QWidget *parent = nullptr);
    ~TFmain() override;

    static constexpr int kClientWidth = 678;
    static constexpr int kClientHeight = 681;
    static const QString kPortPlaceholder;

    // Components of the stored layout, under its names.

    // Above the table.
    QWidget *ToolBar1 = nullptr;        // holds the four tool buttons
    QToolButton *B_add = nullptr;       // opens OD
    QToolButton *B_del = nullptr;       // deletes the selected row
    QToolButton *B_delall = nullptr;    // deletes every row
    QToolButton *B_play = nullptr;      // the preview of the selected row, on and off
    QWidget *ToolBar2 = nullptr;        // holds the undo and redo buttons
    QToolButton *B_undo = nullptr;      // takes the table back one change
    QToolButton *B_redo = nullptr;      // makes an undone change again
    QPushButton *GetListBtn = nullptr;  // adds the recordings a list file names
    QPushButton *SaveListBtn = nullptr; // saves the table as a list file
    QLabel *Image1 = nullptr;           // the logo
    RecordingGrid *sgrid = nullptr;     // the recording table; row 0 is its header

    // The right column; the L_ labels show byte counts.
    QLabel *Label2 = nullptr;             // "Выбор порта", over ComSelect
    PortSelector *ComSelect = nullptr;    // its first drop-down replaces kPortPlaceholder
    QGroupBox *RadioGroup1 = nullptr;     // the frame "Модель" around the model buttons
    QRadioButton *RadioButton1 = nullptr; // K 3/32: the 32-record model, 115200 baud
    QRadioButton *RadioButton2 = nullptr; // K 4/99: the 99-record model, 230400 baud
    QRadioButton *RadioButton3 = nullptr; // "Авто": the presence poll finds the model
    QLabel *Label1 = nullptr;             // "Общий объем", over L_list2
    QLabel *L_list2 = nullptr;            // the used volume; red and bold beyond the max
    QLabel *Label3 = nullptr;             // "Макс. объем", over L_max2
    QLabel *L_max2 = nullptr;             // the device profile's max volume
    QLabel *freelabel = nullptr;          // "Свободно", or "Излишек" beyond the max
    QLabel *L_free = nullptr;             // the free or the excess bytes, red and bold as L_list2
    QPushButton *B_rec = nullptr;         // "Записать": uploads the table's image
    QPushButton *LoadBinBtn = nullptr;    // "Залить образ": uploads a ready image
    QPushButton *SaveBinBtn = nullptr;    // saves the table's image as a file
    QPushButton *B_abort = nullptr; // "Прервать": in B_rec's place while an upload runs

    // The status along the bottom and over the table.
    QLabel *Connection = nullptr;       // the device's answer, or the upload's percentage
    QLabel *ConnectionAdvice = nullptr; // why Connection says what it says, and what to try
    QProgressBar *progressb1 = nullptr; // the upload's progress
    QLabel *StaticT1 = nullptr;         // the plate behind StaticT2
    QLabel *StaticT2 = nullptr;         // what is under way: a build or an upload
    QLabel *ST_wait = nullptr;          // the watchdog's countdown to the first packet

    // Never both running: the upload start stops Timer2 before it starts
    // Timer1, and every end of an upload the other way round.
    QTimer *Timer1 = nullptr;             // the upload watchdog, every second
    QTimer *Timer2 = nullptr;             // the presence poll, every 2 s while a port is open
    QList<QIcon> ImageList1;              // the toolbar's pictures and B_rec's
    ApplicationEvents *AEvents = nullptr; // Delete deletes the row from any control

    // File dialogs, shown through the prompts.
    Prompts::FileDialog OD;             // B_add's: recordings, and sound files to import
    Prompts::FileDialog OpenListDialog; // GetListBtn's: a list file to add from
    Prompts::FileDialog SaveListDialog; // SaveListBtn's: the list file to write
    Prompts::FileDialog OD_bin;         // LoadBinBtn's: a ready image to upload

    // State the window owns and hands to the operations.
    const DeviceProfile &profile() const { return table_.profile; }
    RecordingTable &table() { return table_.rows; }
    const TableTotals &totals() const { return table_.totals; }
    const ColumnWidths &columnWidths() const { return table_.columnWidths; }
    const QString &tempDir() const { return tempDir_; }
    DeviceState deviceState() const { return link_.deviceState; }
    SerialLine &port() { return *link_.port; }
    // Where the port list's ports open: the platform's serial line unless replaced.
    void setSerialLine(std::unique_ptr<SerialLine> line);

    void SetIdleState();
    void SetTransferState();
    void RefreshTable();
    void StopPreview();
    void EnumeratePorts();
    // What the chosen port is doing: the label's words and colour, the advice above "Записать".
    void showConnection(const ConnectionStatus &status);
    DeviceState DetectDevice();

    // Runs the limit check, then builds the table's image into path with the
    // status plate shown. False when the check or the build refused or
    // failed; the user has been told why and no file was changed.
    bool BuildTableImage(const QString &path);
    void PlayPreview(const QString &path);
    // Checks the device, asks for confirmation and arms the watchdog for an
    // upload of the file at path.
    void StartUpload(const QString &path);
    // Where previews play: the platform's output unless replaced.
    void setSoundOutput(std::unique_ptr<SoundOutput> output);
    // The WAV image of the playing preview; null while none plays.
    const QByteArray &previewBuffer() const { return preview_.buffer; }

    enum class AddResult {
        Added,
        Skipped,   // refused with a warning the user went on from
        Cancelled, // refused with a warning the user cancelled: the adding ends
    };
    // Checks one recording file and appends its row, without a refresh.
    AddResult AddRecordingFile(const QString &path);
    void MoveRowUp();
    void MoveRowDown();

    // Opens the import dialog for sound files; the recordings it writes are
    // then added. Files that are no sound are named first.
    void ImportSounds(const QStringList &paths);
    // Files dropped on the window: recordings are added, lists loaded, sound
    // files imported.
    void AddDroppedFiles(const QStringList &files);

    // A termination signal (Ctrl+C, TERM, a closed terminal) ends the
    // program as the close button does, but asks nothing, as nobody may be
    // there to answer: an upload under way ends as "Да" ends it, and no
    // dialog still open is waited for.
    void closeOnSignal();

public slots:
    void B_addClick();
    void ODCanClose(const QStringList &files);
    void B_delClick();
    void B_delallClick();
    void B_undoClick();
    void B_redoClick();
    void B_playClick();
    void GetListBtnClick();
    void SaveListBtnClick();
    void sgridClick();
    void sgridKeyDown(QKeyEvent *event);
    void AEventsShortCut(QKeyEvent *key);
    void ComSelectDropDown();
    void ComSelectCloseUp();
    void RadioGroup1Click();
    void B_recClick();
    void B_binClick();
    void SaveBinBtnClick();
    void B_abortClick();
    void Timer1Timer();
    void Timer2Timer();

protected:
    // Closing mid-upload asks first: a device left half-written is no small thing.
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Runs a handler's work; an OperationError ends it and is shown to the user.
    template <typename Work>
    void guarded(Work &&work)
    {
        try {
            work();
        } catch (const OperationError &error) {
            showOperationError(error);
        }
    }
    void showOperationError(const OperationError &error);

    void createComponents();
    void createToolBar();
    void createRightColumn();
    void createStatusArea();
    // Places every component for the window's size and the room its texts need.
    void placeComponents();
    QPoint placeTopRow();
    bool placeRightColumn(int left, int width);
    void placeModelButtons();
    void placeLeftArea(int top, int columnLeft, bool adviceInColumn);
    void placeStatusPlate();
    void showStatusPlate(const QString &text);
    int columnWidth() const;
    std::vector<ColumnSlot> columnSlots(int adviceHeight) const;
    int modelFrameHeight() const;
    int connectionHeight() const;
    int leastColumnHeight() const;
    QSize leastClientSize();
    // Within the available area of the screen the window is on.
    void keepOnScreen();
    void restoreWindowPlace();
    void saveWindowPlace() const;
    void connectHandlers();
    void FormCreate();
    void applyVolumeLabels();
    bool imageLimitsPass();
    bool buildImageShown(const QString &path);
    void releaseWorker();
    void closePort();
    void noAnswer(bool automatic);
    bool closePortIfGone();
    void probeOtherModel();
    QRadioButton *modelButton(DeviceModel model) const;
    DeviceModel chosenModel() const;
    std::optional<QString> otherModelConnected() const;
    bool otherModelOrUserInsists();
    // Warns of problem; true when the user wants the upload all the same.
    bool userInsistsDespite(const QString &problem);
    bool uploadUnderWay() const;
    // Asks whether an upload under way is to end; "Нет" is the default.
    bool userWantsUploadStopped();
    bool imageFitsOrUserInsists(const QString &path);
    void abandonUpload();
    void createUploadComponents();
    void showUploadProgress(UploadProgress progress);
    void uploadCompleted();
    void uploadCancelled();
    void uploadFailed(const QString &text, Prompts::Icon icon);
    void hideUploadStatus();
    void createTableComponents();
    void loadList(const QString &listPath);
    // Held over a change of the table: when it ends, also by an error, the
    // change becomes one step to undo.
    QScopeGuard<std::function<void()>> undoableChange();
    TableSnapshot tableSnapshot() const;
    void restoreTable(const TableSnapshot &snapshot);
    void enableUndoButtons();
    bool addRecordingFiles(const QStringList &files);

    std::unique_ptr<Prompts> ownPrompts_;
    RememberingPrompts prompts_;

    // The rest of the window's state, one object per concern.
    TableState table_;
    TableHistory history_;
    RunFolder imageFolder_; // this run's own: "Записать" builds its image there
    QString tempDir_;
    LinkState link_;
    PreviewState preview_;
    UploadState upload_;
    ImportState import_;
};
