#include "ui-kit/QKPicker.h"

#include "ui-kit/QKFileIcons.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <utility>

namespace {

bool isFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// The name a window's kept dialog of `kind` goes by among its children.
QString keptName(QKPicker::Kind kind) {
    return kind == QKPicker::Kind::Folder ? QStringLiteral("pickerFolders")
                                          : QStringLiteral("pickerFiles");
}

// The dialog for a choice over `parent`'s window: the one kept there for `kind` unless it is on
// show (a second choice while the first is open gets one of its own, which goes when it closes),
// set up afresh; made and kept on its first choice. Without a window, one that goes when it closes.
QFileDialog* dialogFor(QWidget* parent, QKPicker::Kind kind, const QString& title,
                       const QString& start) {
    QWidget* window = parent ? parent->window() : nullptr;
    auto* kept = window
                     ? window->findChild<QFileDialog*>(keptName(kind), Qt::FindDirectChildrenOnly)
                     : nullptr;
    if (!kept || kept->isVisible()) {
        QFileDialog* dialog = QKPicker::makeDialog(window, kind, title, start).release();
        if (kept || !window)
            dialog->setAttribute(Qt::WA_DeleteOnClose);
        else
            dialog->setObjectName(keptName(kind));
        return dialog;
    }
    // Nothing of the last choice shows in this one: no row picked, no name typed.
    if (auto* rows = kept->findChild<QAbstractItemView*>(QStringLiteral("listView"));
        rows && rows->selectionModel())
        rows->selectionModel()->clear();
    if (auto* field = kept->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        field->clear();
    kept->setWindowTitle(title);
    kept->setDirectory(start);
    return kept;
}

void systemDialog(QWidget* parent, QKPicker::Kind kind, const QString& title, const QString& start,
                  std::function<void(QString)> done) {
    QFileDialog* dialog = dialogFor(parent, kind, title, start);
    // This choice's answer; dropped when the screen that asked goes first, so that closing the
    // dialog then answers nobody.
    auto answer = std::make_shared<std::function<void(QString)>>(std::move(done));
    QMetaObject::Connection askerGone;
    if (parent && parent != dialog->parentWidget())
        askerGone = QObject::connect(parent, &QObject::destroyed, dialog, [answer, dialog] {
            *answer = nullptr;
            dialog->reject();
        });
    QObject::connect(
        dialog, &QDialog::finished, dialog,
        [dialog, answer, askerGone](int result) {
            QObject::disconnect(askerGone);
            const std::function<void(QString)> done = std::exchange(*answer, nullptr);
            if (!done)
                return;
            if (result != QDialog::Accepted)
                return done({});
            const auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            done(QKPicker::meant(dialog->selectedFiles(), field ? field->text() : QString(),
                                 dialog->directory().absolutePath(), QDir::homePath()));
        },
        Qt::SingleShotConnection);
    dialog->open();
}

// Qt's file dialog, closing the completion list of its file-name field before it goes. A path
// typed and accepted with Return leaves that list open: the dialog would go first and the list a
// few milliseconds later, and when the window manager hands the keyboard back to the window below
// in between, Qt ignores the activation (a popup is open) and never takes it up again, since the
// desktop already counts that window as active: the window would show no focus and Tab, the
// arrows and Space would reach nothing. With the list closed first, the window that opened the
// dialog is activated as any window is, with the keyboard at the control that had it.
class PickerDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void done(int result) override {
        auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (QCompleter* completer = field ? field->completer() : nullptr;
            completer && completer->popup()->isVisible())
            completer->popup()->hide();
        QFileDialog::done(result);
    }
};

} // namespace

QKPicker::QKPicker(QString home, Dialog dialog)
    : m_home(std::move(home)), m_dialog(dialog ? std::move(dialog) : Dialog(systemDialog)) {}

std::unique_ptr<QFileDialog> QKPicker::makeDialog(QWidget* parent, Kind kind, const QString& title,
                                                  const QString& start) {
    // The folder is set last: the listing starts as soon as the dialog has one, and must start
    // with the icons below.
    std::unique_ptr<QFileDialog> dialog = std::make_unique<PickerDialog>(parent, title);
    // Qt's own dialog, so that its listing takes the icons below: a system dialog, like Qt's
    // default icons, tells the kind of a file with an unclear name by reading its first bytes,
    // and listing a folder would then move the access time of every file in it.
    dialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontResolveSymlinks |
                       QFileDialog::DontUseCustomDirectoryIcons |
                       (kind == Kind::Folder ? QFileDialog::ShowDirsOnly : QFileDialog::Options()));
    dialog->setIconProvider(&QKFileIcons::shared());
    dialog->setFileMode(kind == Kind::Folder ? QFileDialog::Directory : QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setDirectory(start);
    return dialog;
}

QKPicker& QKPicker::shared() {
    static QKPicker picker(QDir::homePath());
    return picker;
}

QString QKPicker::meant(const QStringList& reported, const QString& typed, const QString& shown,
                        const QString& home) {
    if (reported.isEmpty())
        return {};
    QString path = typed.trimmed();
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = home + path.mid(1);
    else if (!path.isEmpty() && !QDir::isAbsolutePath(path))
        path = shown + QLatin1Char('/') + path;
    if (!path.isEmpty()) {
        path = QDir::cleanPath(path);
        for (const QString& entry : reported) {
            if (QDir::cleanPath(entry) == path)
                return entry;
        }
    }
    return reported.constLast();
}

QString QKPicker::startFolder(const QString& preferred) const {
    if (isFolder(preferred))
        return preferred;
    if (isFolder(m_last))
        return m_last;
    return m_home;
}

void QKPicker::chooseFolder(QWidget* parent, const QString& title, const QString& preferred,
                            Chosen chosen) {
    choose(parent, Kind::Folder, title, startFolder(preferred), std::move(chosen));
}

void QKPicker::chooseFile(QWidget* parent, const QString& title, Chosen chosen) {
    choose(parent, Kind::File, title, startFolder(), std::move(chosen));
}

void QKPicker::choose(QWidget* parent, Kind kind, const QString& title, const QString& start,
                      Chosen chosen) {
    // A test's dialog may live apart from `parent`; the answer still never outlives it.
    const QPointer<QWidget> asker = parent;
    m_dialog(parent, kind, title, start,
             [this, kind, asker, hadAsker = parent != nullptr, chosen](const QString& path) {
                 if (hadAsker && !asker)
                     return;
                 if (path.isEmpty())
                     return chosen(std::nullopt);
                 m_last = kind == Kind::Folder ? path : QFileInfo(path).absolutePath();
                 chosen(path);
             });
}
