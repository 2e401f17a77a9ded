#pragma once

#include "app/background_work.h"
#include "app/import_plan.h"
#include "app/prompts.h"
#include "audio/sound_output.h"

#include <QByteArray>
#include <QDialog>
#include <QStringList>

#include <atomic>
#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTimer;
class WaveformView;

// Turns picked sound files into recording files: shows each source, lets
// the user choose the encoding, the optional steps and where the recordings
// go, shows what they take in the device, plays a source as the device
// would, and converts them all on a worker thread. Accepted once every
// recording is written; the window then adds them as any recording.
class ImportDialog : public QDialog
{
    Q_OBJECT
public:
    // The table and profile must outlive the dialog; the dialog is modal,
    // so they do not change meanwhile. It plays on soundOut.
    ImportDialog(ImportPlan plan, const RecordingTable &table, const DeviceProfile &profile,
                 std::shared_ptr<SoundOutput> soundOut, Prompts &prompts,
                 QWidget *parent = nullptr);
    ~ImportDialog() override;

    const ImportPlan &plan() const { return plan_; }
    // Every recording written, in the sources' order, once accepted.
    const QStringList &writtenRecordings() const { return written_; }
    // All sources read (or found unreadable).
    bool allRead() const { return !reader_.running(); }
    bool converting() const { return converter_.running(); }
    // The WAV image of the sound playing; null while none plays.
    const QByteArray &playingImage() const { return playingImage_; }
    // What the dialog says of the last conversion or playing.
    QString status() const;

    QTableWidget *sourceList = nullptr;
    WaveformView *waveform = nullptr;
    QPushButton *playButton = nullptr;
    QComboBox *encodingBox = nullptr; // items in the order of the encoding types
    QCheckBox *normalizeBox = nullptr;
    QCheckBox *trimBox = nullptr;
    QDoubleSpinBox *trimLevel = nullptr;
    QRadioButton *besideSources = nullptr;
    QRadioButton *intoFolder = nullptr;
    QPushButton *folderButton = nullptr;
    QLabel *folderLabel = nullptr;
    QLabel *fitLabel = nullptr;
    QProgressBar *progressBar = nullptr;
    QLabel *statusLabel = nullptr;
    QPushButton *convertButton = nullptr;
    QPushButton *closeButton = nullptr;

public slots:
    // "Перевести и добавить": checks the targets, asks before replacing a
    // file, then converts on the worker.
    void convert();
    // While converting: stops the conversion, the dialog stays.
    void reject() override;
    void playClicked();
    void chooseFolder();

private:
    static inline const QString kPlayText = QStringLiteral("▶ Прослушать");
    static inline const QString kStopText = QStringLiteral("■ Остановить");
    static inline const QString kCloseText = QStringLiteral("Отмена");
    static inline const QString kStopConversionText = QStringLiteral("Остановить");

    void createControls();
    QWidget *createSourcesPart();
    QWidget *createSettingsPart();
    QWidget *createTargetPart();
    void connectControls();
    void showChoice();
    void fillSourceList();
    void showSourceRow(int row);
    void settingsChanged();
    void targetPlaceChanged();
    void refresh();
    void showFit();
    void showWaveform();
    int selectedSource() const;

    void startReading();
    void sourceRead(size_t source, SoundOverview overview);
    void sourceUnreadable(size_t source, const QString &problem);

    bool replacingAgreed(const QStringList &existing);
    void startConversion();
    void conversionEnded(std::exception_ptr failure, const QStringList &targets);
    void setConverting(bool converting);

    void startPlaying(const QByteArray &image);
    void playingEnded(std::exception_ptr failure);
    void stopPlaying();

    void showError(const QString &text);
    // The message of a failure from the worker; empty for a stop asked for.
    static QString failureText(std::exception_ptr failure);

    ImportPlan plan_;
    const RecordingTable &table_;
    const DeviceProfile &profile_;
    Prompts &prompts_;
    QStringList written_;

    BackgroundWork reader_;
    BackgroundWork converter_;
    BackgroundWork previewer_;
    std::atomic<int> convertedPermille_ = 0;
    QTimer *progressTimer_ = nullptr;

    QByteArray playingImage_;
    std::shared_ptr<SoundOutput> soundOut_;
};
