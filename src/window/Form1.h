// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ListStore.h"
#include "profiles/CustomSettings.h"
#include "window/ColourRuns.h"
#include "window/RunEstimate.h"

#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <optional>

class AVC;
class Button;
class FileListModel;
class FitBox;
class OutputEstimate;
class LinkLabel;
class LookQueue;
class ListRunner;
class InterruptWatcher;
class QButtonGroup;
class QListView;
class QMessageBox;
class QModelIndex;
class DetailsDialog;
class DoneNotice;
class ElidedLabel;
class GroupFrame;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSettings;
class QSpinBox;
class SourcePreview;
class cmdopen;

// The main window: pick files, an output folder and a profile, convert,
// watch, cancel, view. Its options are restored at start and saved at close.
class Form1 : public QWidget
{
    Q_OBJECT
public:
    // programFolder holds the encoder, the "Media" folder and the "OnTop"
    // marker; by default the executable's folder.
    explicit Form1(QString programFolder = {}, QWidget *parent = nullptr);
    ~Form1() override;

    // Geometry in twips, 15 to the pixel.
    static constexpr int kTwipsPerPixel = 15;
    static constexpr int kClientWidthTwips = 7695, kClientHeightTwips = 4455;
    static constexpr int kOuterWidthTwips = 7785, kOuterHeightTwips = 4830;
    static constexpr int kOnTopOuterWidthTwips = 7815, kOnTopOuterHeightTwips = 5625;

    static QString filterText();

    // Test seam: how the "Not Supported" box is shown (default: a real one).
    using MessageBoxHandler = std::function<void(const QString &title, const QString &text)>;
    static void setMessageBoxHandler(MessageBoxHandler handler);
    // Test seam: how a question is asked; returns the index of the choice
    // taken, or -1 when the box was closed (default: a real box).
    using QuestionHandler = std::function<int(const QString &title, const QString &text, const QStringList &choices)>;
    static void setQuestionHandler(QuestionHandler handler);

    // The job of the one file converting, the runner's job of a list of
    // one; null while none runs, for a list of several and after close.
    AVC *job() const { return AVC1(); }
    cmdopen &dialogControl() const { return *CD1_; }
    QString lastOutputFile() const { return LastOutputFile_; }
    int convertPhase() const { return ConvertPhase_; }
    QString programFolder() const { return programFolder_; }
    // The user's own custom values, also while a fixed profile's are shown.
    CustomSettings customSettings() const;
    // The files a Convert works through; one unless several were picked.
    QStringList inputFiles() const { return inputs_; }
    // Shows these files as the input: one in the box, several as a list.
    void loadInputs(const QStringList &paths);
    // Adds files and the media files of folders to the list (to the running
    // list as waiting); files the last run converted or failed on make way
    // first. Says how many were added and how many of a folder's files were
    // skipped.
    void addInputs(const QStringList &paths);
    // The folder the "..." beside Convert opens: the one the last run wrote
    // to, the default output folder until a file was converted.
    QString exploreFolder() const;
    // The list's files and what became of each.
    FileListModel &fileList() const { return *fileList_; }
    // Where the output goes unless the user types another folder.
    QString defaultOutputFolder() const { return defaultOutputFolder_; }
    // From Convert until the run (or the whole list) has ended.
    bool isConverting() const { return running_; }
    // SIGINT, SIGTERM, SIGHUP and SIGQUIT stop the running file and the
    // rest of the list, clean up and close the window, as on the command line.
    void stopOnSignals();
    // The stop signal that closed the window; 0 when none did.
    int stopSignal() const { return stopSignal_; }
    // What converts the input, one file or several; null after close.
    ListRunner *runner() const { return runner_; }
    // Made on first use: most runs never need it.
    DetailsDialog &detailsDialog();

    // The commands, as the buttons run them.
    void Browse();
    void Convert();
    void Cancel();
    void View();
    void Explore();
    void UpdateCustomControls();
    // The list's commands: take the selected files out, or all of them.
    void RemoveSelected();
    void ClearList();
    // Asks for a folder whose media files join the list.
    void AddFolder();
    // Asks for the output folder.
    void ChooseOutputFolder();
    // Shows the whole last outcome, when there is more to it than the status line.
    void ShowDetails();
    // Stops the running conversion's encoders and checks where they are, or
    // lets them go on (the Pause button).
    void PauseOrResume();
    bool isPaused() const;
    // Offers the list kept from a session that ended before the list was
    // through: its files with their states, Continue (Convert) and Clear;
    // or says why a kept list was refused. The program calls it at start.
    void offerKeptList();
    bool hasKeptList() const { return kept_.has_value(); }
    // The look at the file on show and the list's row pictures; made when
    // a file first is.
    SourcePreview *sourcePreview() const { return preview_; }
    LookQueue *looks() const { return looks_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void buildFrames();
    void buildInputAndOutput();
    void buildConvertGroup();
    void buildVideoSettings();
    QLabel *buildAudioSettings();
    void buildSwitches(QLabel *channelsLabel);
    void connectCommands();
    void buildOwnerDrawnButtons();
    void buildFeedbackLine();
    void FillOptionLists();
    void restoreOptions();
    void saveOptions();
    void applyOnTopMarker();
    void onCheck3Changed();
    void buildListPanel();
    void buildPauseButton();
    void showPauseButton(bool running);
    void showPaused(bool paused);
    double runSeconds() const;
    void keepList();
    void showKeptStates(const ListStore::List &kept);
    bool startKeptList();
    void dropKeptList(bool forget);
    void removeKeptRows(const QList<int> &descendingRows);
    void setTabOrder();
    void showListPanel(bool shown);
    void onListActivated(const QModelIndex &index);
    void connectList();
    void setRunning(bool on);
    void lockInputs(bool running);
    void appendWhileRunning(const QStringList &files, int skipped);
    void onInputTyped(const QString &text);
    void rememberOutputFolder();
    void updateExploreTip();
    void sayCannotOpen(const QString &path, bool folder);
    void restoreOutputFolder(QSettings &settings);
    void saveOutputFolder(QSettings &settings) const;
    void restoreProfile(const QString &stored);
    void updateViewButton();
    int ask(const QString &title, const QString &text, const QStringList &choices);
    void askToCancel();
    void stopForSignal(int signalNumber);
    AVC *AVC1() const;
    bool singleFile() const;
    void onConverting(int index);
    void onProgress(double fraction, bool known);
    void onFileStarted(int index);
    QStringList runningNames() const;
    void showRunningFiles();
    void onFinished();
    void showSingleOutcome();
    void showListOutcome();
    QString closeQuestion() const;
    void showNotSupported(const QString &profile);
    void returnToIdle();
    void setOutcomeLine(const QString &text, const QString &toolTip, bool withDetails);
    void onProfileChanged();
    CustomSettings readCustomControls() const;
    void writeCustomControls(const CustomSettings &values);
    QList<QWidget *> customControls() const;
    void layoutWindow();
    void layoutListPanel();
    void placeAtStart();
    void restoreRoom();
    void saveRoom();
    void buildFitBox();
    void restoreFitBox(QSettings &settings);
    void saveFitBox(QSettings &settings) const;
    qint64 sizeLimit() const;
    QStringList estimatedFiles() const;
    void scheduleEstimate();
    void updateEstimate();
    void showEstimate();
    void pauseEstimate(bool running);
    bool roomForRun();
    void connectAnnouncements();
    void tellRunEnded();
    LookQueue &lookQueue();
    QString lookedAtFile() const;
    void updateLook();
    void showLookOf(const QString &file);
    void onLookReady(const QString &path);
    int placePreview(int top);

    QString programFolder_;
    ListRunner *runner_ = nullptr; // converts the input: one file is a list of one
    int ConvertPhase_ = 0;
    QString LastOutputFile_;  // the last run's checked output; empty until one is done
    QString runOutputFolder_; // the output folder as the run started
    QString defaultOutputFolder_;
    QString lastRunFolder_; // where the last run wrote; empty until a file was converted
    QString profileNotice_; // a stored profile that is not offered any more
    QStringList inputs_;
    bool running_ = false;
    bool stopRequested_ = false; // a close that needs no more asking
    int stopSignal_ = 0;
    int designedHeight_ = 0;
    QString detailsText_;         // empty while there is nothing more to show
    CustomSettings customValues_; // kept while a fixed profile's values are shown
    bool showingCustom_ = true;   // whether the custom controls hold the user's values
    bool optionsSaved_ = false;
    QElapsedTimer runClock_;
    RunEstimate estimate_; // the run's share done and time left, as shown
    QString statusBeforePause_;
    bool showingPaused_ = false;
    std::optional<ListStore::List> kept_; // the kept list on offer
    QPushButton *pauseButton_ = nullptr, *continueButton_ = nullptr;
    ColourRuns background_;

    GroupFrame *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr, *Frame4 = nullptr, *Frame5 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    ElidedLabel *Label9 = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr, *Combo3 = nullptr, *Combo4 = nullptr, *Combo5 = nullptr,
              *Combo6 = nullptr, *Combo7 = nullptr, *Combo8 = nullptr, *Combo9 = nullptr;
    QPushButton *Command4 = nullptr, *Command5 = nullptr, *Command6 = nullptr, *Command7 = nullptr, *Command8 = nullptr;
    Button *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Button2 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    QSpinBox *atOnce_ = nullptr; // files of a list converted at the same time; 0 is automatic
    QButtonGroup *channels_ = nullptr;
    QWidget *listPanel_ = nullptr;
    QListView *listView_ = nullptr;
    QPushButton *addButton_ = nullptr, *addFolderButton_ = nullptr, *removeButton_ = nullptr, *clearButton_ = nullptr;
    QPushButton *outputBrowse_ = nullptr; // chooses the output folder
    FileListModel *fileList_ = nullptr;
    InterruptWatcher *stopWatcher_ = nullptr;
    QMessageBox *question_ = nullptr; // while a real question is open
    QProgressBar *progress_ = nullptr;
    ElidedLabel *outcome_ = nullptr;   // "Saved as NAME" where the progress bar was
    LinkLabel *detailsLink_ = nullptr; // opens the details of a failure or a list
    DetailsDialog *details_ = nullptr;
    DoneNotice *notice_ = nullptr; // made when a run first ends unseen
    int listTop_ = 0;              // where the file list's panel starts
    cmdopen *CD1_ = nullptr;
    FitBox *fitBox_ = nullptr;
    QLabel *sizeLine_ = nullptr;      // the outputs' expected size
    OutputEstimate *sizes_ = nullptr; // made when there is a file to estimate
    bool estimatePending_ = false;
    LookQueue *looks_ = nullptr;
    SourcePreview *preview_ = nullptr;
    bool looksMayStart_ = false; // the window has been shown
};
