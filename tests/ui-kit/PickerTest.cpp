// Where the folder and file pickers open: home at first, then wherever the user last picked,
// whichever screen asked (never the folder the app was started from).
#include "support/AccessTime.h"
#include "support/TestSupport.h"
#include "ui-kit/QKPicker.h"

#include <functional>
#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

struct Opened {
    QKPicker::Kind kind;
    QString start;
};

} // namespace

TEST(Picker, OpensAtHomeThenAtTheLastPickWhileThatIsStillAFolder) {
    const QString home = testsupport::freshDir("picker-home");
    const QString photos = testsupport::freshDir("picker-photos");
    const QString work = testsupport::freshDir("picker-work");
    QList<Opened> opened;
    QString answer;
    QKPicker picker(home, [&](QWidget*, QKPicker::Kind kind, const QString&, const QString& start,
                              const std::function<void(QString)>& done) {
        opened << Opened{kind, start};
        done(answer);
    });
    ASSERT_NE(QDir::currentPath(), home);
    std::optional<QString> got;
    const QKPicker::Chosen keep = [&](const std::optional<QString>& path) { got = path; };
    const auto file = [&] {
        got = QStringLiteral("unanswered");
        picker.chooseFile(nullptr, "Choose a file", keep);
        return got;
    };
    const auto folder = [&](const QString& preferred = {}) {
        got = QStringLiteral("unanswered");
        picker.chooseFolder(nullptr, "Choose a folder", preferred, keep);
        return got;
    };
    // First a file picker, cancelled: home, and nothing remembered.
    EXPECT_EQ(file(), std::nullopt);
    answer = photos;
    EXPECT_EQ(folder(), photos);
    // The folder picked is where the file picker opens next; a file picked leaves its folder.
    answer = work + "/notes.txt";
    EXPECT_EQ(file(), work + "/notes.txt");
    answer.clear();
    EXPECT_EQ(folder(), std::nullopt);
    // A screen's own last folder wins while it exists; a folder gone falls back.
    folder(photos);
    folder(home + "/gone");
    QDir(work).removeRecursively();
    file();
    ASSERT_EQ(opened.size(), 7);
    EXPECT_EQ(testsupport::strings(opened, &Opened::start),
              QStringList({home, home, photos, work, photos, work, home}));
    EXPECT_EQ(opened[0].kind, QKPicker::Kind::File);
    EXPECT_EQ(opened[1].kind, QKPicker::Kind::Folder);
}

// The system dialog runs no loop of its own: the choice returns with the dialog on show. Each
// window keeps one dialog of each kind, hidden between choices (destroying Qt's dialog writes its
// settings to the disk on the window's thread): a screen dropped under it (a section switch)
// dismisses it unanswered, and the next choice shows its own title, folder and answer, with
// nothing of the last one.
TEST(Picker, AChoiceReturnsAtOnceAndTheWindowsDialogIsKeptForTheNext) {
    const QString home = testsupport::freshDir("picker-modal");
    const QString first = testsupport::freshDir("picker-first");
    const QString second = testsupport::freshDir("picker-second");
    QDir().mkpath(first + "/inner");
    QKPicker picker(home);
    QWidget window;
    auto* screen = new QWidget(&window);
    window.show();
    int answers = 0;
    picker.chooseFolder(screen, "Choose a folder", first,
                        [&](const std::optional<QString>&) { ++answers; });
    const QPointer<QFileDialog> dialog = window.findChild<QFileDialog*>();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(field, nullptr);
    field->setText(QStringLiteral("inner"));
    delete screen;
    ASSERT_FALSE(dialog.isNull()) << "the window keeps its dialog";
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(answers, 0);
    // Over a screen that stays, the same dialog, with this choice's title and folder and nothing
    // typed before; accepted as it opened, it answers the folder on show.
    std::optional<QString> got;
    const auto keep = [&](const std::optional<QString>& path) {
        ++answers;
        got = path;
    };
    picker.chooseFolder(&window, "Choose another folder", second, keep);
    ASSERT_EQ(window.findChildren<QFileDialog*>().size(), 1);
    ASSERT_TRUE(dialog && dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Choose another folder"));
    EXPECT_EQ(dialog->directory().absolutePath(), second);
    EXPECT_TRUE(field->text().isEmpty());
    static_cast<QDialog*>(dialog.data())->accept(); // as Return reaches it
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(got, second);
    // Cancelled, it answers none; the dialog stays, hidden, for the next choice.
    picker.chooseFolder(&window, "Choose a folder", first, keep);
    ASSERT_TRUE(dialog && dialog->isVisible());
    dialog->reject();
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(got, std::nullopt);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialog.isNull());
    EXPECT_FALSE(dialog->isVisible());
    // A file picker is a dialog of its own.
    picker.chooseFile(&window, "Choose a file", keep);
    EXPECT_EQ(window.findChildren<QFileDialog*>().size(), 2);
    EXPECT_FALSE(dialog->isVisible());
}

// What Qt's dialog reports chosen, against what the name field held: the entry the typed text
// names, read from the folder on show; else the last.
TEST(Picker, TheFolderMeantIsTheOneTypedAmongThoseReported) {
    const QString shown = QStringLiteral("/home/a");
    const QString home = QStringLiteral("/home/a");
    struct Row {
        QStringList reported;
        QString typed;
        QString meant;
    };
    const QList<Row> rows = {
        // A full path into the folder on show: Qt reports the shown folder first.
        {{"/home/a", "/home/a/Pictures"}, "/home/a/Pictures", "/home/a/Pictures"},
        {{"/home/a", "/home/a/Projects/Deep"}, "/home/a/Projects/Deep/", "/home/a/Projects/Deep"},
        // A relative name and one from the home.
        {{"/home/a", "/home/a/Pictures"}, "Pictures", "/home/a/Pictures"},
        {{"/home/a", "/home/a/Documents"}, "~/Documents", "/home/a/Documents"},
        // One entry, whatever the field holds (a row clicked leaves its own name there).
        {{"/srv/photos"}, "/srv/photos", "/srv/photos"},
        {{"/home/a/Pictures"}, "", "/home/a/Pictures"},
        {{"/home/a"}, "/tmp/elsewhere", "/home/a"},
        // Nothing typed that matches: the last entry, the one added to the shown folder.
        {{"/home/a", "/home/a/Music"}, "", "/home/a/Music"},
        {{}, "/home/a/Pictures", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(QKPicker::meant(row.reported, row.typed, shown, home), row.meant)
            << qPrintable(row.reported.join(',') + " / " + row.typed);
}

TEST(Picker, TheRunsPickerStartsAtHome) {
    EXPECT_EQ(QKPicker::shared().startFolder(), QDir::homePath());
}

// Choosing a folder is not opening the files in it: listing them must leave their access times,
// or the age rules would see a 200-day-old download as just opened.
TEST(Picker, ListingAFolderReadsNoFileInIt) {
    const QString folder = testsupport::freshDir("picker-listing");
    if (!testsupport::plainReadsMoveAccessTime(folder))
        GTEST_SKIP() << "reads on this mount never move the access time";
    // Names that say nothing of their kind, which is what makes a listing look inside.
    const QStringList files = {testsupport::write(folder + "/download", QByteArray(4096, 'x')),
                               testsupport::write(folder + "/notes", "%PDF-1.4\n"),
                               testsupport::write(folder + "/setup.part", "PK\x03\x04")};
    QDir().mkpath(folder + "/inner");
    for (const QKPicker::Kind kind : {QKPicker::Kind::Folder, QKPicker::Kind::File}) {
        QList<qint64> before;
        for (const QString& file : files) {
            testsupport::ageFile(file);
            before.append(testsupport::accessTimeNs(file));
        }
        const std::unique_ptr<QFileDialog> dialog =
            QKPicker::makeDialog(nullptr, kind, QStringLiteral("Choose"), folder);
        auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        dialog->open();
        ASSERT_TRUE(testsupport::waitFor([&] {
            for (const QList<QVariant>& signal : loaded)
                if (signal.value(0).toString() == folder)
                    return true;
            return false;
        }));
        // Every row's icon and kind, as the view shows them.
        const QModelIndex root = model->index(folder);
        for (int row = 0; row < model->rowCount(root); ++row) {
            model->data(model->index(row, 0, root), Qt::DecorationRole);
            model->data(model->index(row, 2, root), Qt::DisplayRole);
        }
        QCoreApplication::processEvents();
        dialog->reject();
        for (qsizetype i = 0; i < files.size(); ++i)
            EXPECT_EQ(testsupport::accessTimeNs(files[i]), before[i]) << files[i].toStdString();
    }
}

// A path typed into the dialog opens its completion list, and Return accepts the dialog with
// the list still open. The list goes first: were it still open when the dialog goes, the window
// below would be handed the keyboard while a popup is open, which Qt ignores, and stay without it.
// (That order shows only in a real desktop, see tests/e2e/views; here, what the dialog leaves.)
TEST(Picker, TheDialogClosesItsCompletionListBeforeItGoes) {
    const QString folder = testsupport::freshDir("picker-completion");
    QDir().mkpath(folder + "/alpha");
    for (const bool accept : {true, false}) {
        const std::unique_ptr<QFileDialog> dialog =
            QKPicker::makeDialog(nullptr, QKPicker::Kind::Folder, QStringLiteral("Choose"), folder);
        dialog->open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get(), testsupport::kHangMs));
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(field && field->completer());
        field->setText(folder + "/alpha");
        QWidget* list = field->completer()->popup();
        list->show();
        ASSERT_EQ(QApplication::activePopupWidget(), list);
        bool listOpenAtTheEnd = true;
        QObject::connect(dialog.get(), &QDialog::finished,
                         [&] { listOpenAtTheEnd = QApplication::activePopupWidget() != nullptr; });
        // Through QDialog's public slots, as Return and Escape reach them.
        QDialog& asDialog = *dialog;
        if (accept)
            asDialog.accept();
        else
            asDialog.reject();
        ASSERT_EQ(dialog->result(), accept ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_FALSE(listOpenAtTheEnd) << (accept ? "accepted" : "cancelled");
        EXPECT_FALSE(list->isVisible()) << (accept ? "accepted" : "cancelled");
    }
}
