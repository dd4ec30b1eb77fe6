#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <QString>

class QFileDialog;
class QWidget;

// The one place that opens the system's folder and file pickers, so they all open in the same
// folder: where the user last picked something while that is still a folder, else the home
// folder (never the folder the app happened to be started from). When a dialog closes, the
// window that opened it has the keyboard again, at the control that had the focus.
//
// A dialog is window-modal and never runs an event loop of its own: a choice returns at once and
// the answer comes later, from the event loop. Each window keeps one system dialog of each kind,
// hidden between choices and set up afresh for the next: closing one costs the window nothing
// (Qt's dialog writes its settings to the disk and stops watching its folder as it is destroyed,
// which held the window 25-116 ms at every close). A section switch dismisses it as Escape would
// (QKModal::closeOver); should the widget that asked go while it shows, it is dismissed and no
// answer comes.
//
// Main thread only.
class QKPicker {
public:
    enum class Kind { Folder, File };
    // The answer to a choice: the chosen path, or none when the user cancelled.
    using Chosen = std::function<void(const std::optional<QString>& path)>;
    // Shows the dialog of `kind` titled `title`, opened at `start`, and returns; later calls
    // `done` with the chosen path, or an empty text when the user cancelled, or never when the
    // dialog went with `parent`. The system dialogs unless a test hands in its own (which may
    // answer at once).
    using Dialog = std::function<void(QWidget* parent, Kind kind, const QString& title,
                                      const QString& start, std::function<void(QString)> done)>;

    explicit QKPicker(QString home, Dialog dialog = {});

    // The dialog the system dialogs show, set up but not shown: Qt's own file dialog, whose
    // listing tells the kinds of files by their names (QKFileIcons) and so reads no file it
    // lists, and which closes its file-name field's completion list before it goes, so that the
    // window below gets the keyboard back. The caller owns it.
    static std::unique_ptr<QFileDialog> makeDialog(QWidget* parent, Kind kind, const QString& title,
                                                   const QString& start);

    // The path the user meant among the entries Qt's dialog reports chosen, given what its name
    // field held and the folder on show. For a path typed in full into the folder on show, the
    // dialog may report that folder too, first (seen with a folder of a one-letter name), so the
    // entry the typed text names wins, read as the dialog reads it (from the folder on show, "~"
    // for `home`); failing that, the last entry. Empty when there is none.
    static QString meant(const QStringList& reported, const QString& typed, const QString& shown,
                         const QString& home);

    // The run's picker: over QDir::homePath() and the system dialogs.
    static QKPicker& shared();

    // Where the next dialog opens. `preferred` (a screen's own last folder) wins while it is a
    // folder; then the folder of the last pick; then home.
    QString startFolder(const QString& preferred = {}) const;

    // Opens the picker over `parent`'s window and returns; `chosen` gets the answer unless
    // `parent` has gone by then. A chosen folder is remembered as the next start; a chosen file
    // by the folder that holds it.
    void chooseFolder(QWidget* parent, const QString& title, const QString& preferred,
                      Chosen chosen);
    void chooseFile(QWidget* parent, const QString& title, Chosen chosen);

private:
    void choose(QWidget* parent, Kind kind, const QString& title, const QString& start,
                Chosen chosen);

    QString m_home;
    QString m_last;
    Dialog m_dialog;
};
