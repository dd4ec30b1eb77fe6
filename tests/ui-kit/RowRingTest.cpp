// The ring of a painted list's current row, walked over every row delegate of the app: each draws
// the kit's ring (QKFocusRing::paintCurrentRow) when Tab brings the focus to its list, at 3:1
// against the list and against the row's own look, selected or not, in both themes. The sources
// are read for the delegates there are, so a new one that this walk does not know fails here.
// Compare's ring is also measured against the tint of its current row.
#include "apps/views/InstalledAppDelegate.h"
#include "assistant/views/ChatMessageDelegate.h"
#include "assistant/views/SearchHitDelegate.h"
#include "assistant/views/TimelineDelegate.h"
#include "cleaning/BigFile.h"
#include "cleaning/LargeFileListModel.h"
#include "cleaning/views/BigFileDelegate.h"
#include "developer/DiffRowModel.h"
#include "developer/views/DiffRowDelegate.h"
#include "storage/FolderEntry.h"
#include "storage/FolderEntryModel.h"
#include "storage/views/FolderRowDelegate.h"
#include "storage/views/OrganizerMoveDelegate.h"
#include "support/FocusRingMeasure.h"
#include "support/KeyboardWindow.h"
#include "ui-kit/Color.h"
#include "ui-kit/QKFocusRing.h"
#include "vault/SecureNote.h"
#include "vault/SecureNoteListModel.h"
#include "vault/views/SecureNoteDelegate.h"

#include <functional>
#include <gtest/gtest.h>
#include <QDirIterator>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>

namespace {

// One row delegate: how it is made for a list, and what its row holds (a role and its value; a
// delegate that draws nothing without its value gets one).
struct Walked {
    const char* name;
    std::function<QAbstractItemDelegate*(QListView*)> make;
    int role = Qt::DisplayRole;
    QVariant value = QStringLiteral("A row");
};

template <class D> std::function<QAbstractItemDelegate*(QListView*)> plain() {
    return [](QListView* view) { return new D(view); };
}

const QList<Walked>& walked() {
    static const QList<Walked> all = {
        {"BigFileDelegate", plain<BigFileDelegate>(), LargeFileListModel::FileRole,
         [] {
             BigFile file;
             file.url = QUrl::fromLocalFile(QStringLiteral("/home/u/film.mkv"));
             file.sizeBytes = 90000000;
             return QVariant::fromValue(file);
         }()},
        {"FolderRowDelegate", plain<FolderRowDelegate>(), FolderEntryModel::EntryRole,
         [] {
             FolderEntry entry;
             entry.id = entry.path = QStringLiteral("/home/u/a.txt");
             entry.name = QStringLiteral("a.txt");
             return QVariant::fromValue(entry);
         }()},
        {"InstalledAppDelegate", plain<InstalledAppDelegate>()},
        {"SecureNoteDelegate", plain<SecureNoteDelegate>(), SecureNoteListModel::NoteRole,
         QVariant::fromValue(SecureNote{QUuid::createUuid(), QStringLiteral("Wi-Fi"), 0})},
        {"OrganizerMoveDelegate", plain<OrganizerMoveDelegate>()},
        {"DiffRowDelegate", plain<DiffRowDelegate>(), DiffRowModel::RowRole,
         QVariant::fromValue(DiffRow{.id = 1,
                                     .kind = DiffRow::Kind::Changed,
                                     .leftNumber = 1,
                                     .leftText = QStringLiteral("old"),
                                     .rightNumber = 1,
                                     .rightText = QStringLiteral("new")})},
        // An unchanged row has no colour of its own: the current row's tint lies on what the
        // list lies on.
        {"DiffRowDelegate", plain<DiffRowDelegate>(), DiffRowModel::RowRole,
         QVariant::fromValue(DiffRow{.id = 2,
                                     .kind = DiffRow::Kind::Same,
                                     .leftNumber = 2,
                                     .leftText = QStringLiteral("same"),
                                     .rightNumber = 2,
                                     .rightText = QStringLiteral("same")})},
        {"ChatMessageDelegate", plain<ChatMessageDelegate>()},
        {"SearchHitDelegate", plain<SearchHitDelegate>()},
        {"TimelineDelegate", plain<TimelineDelegate>()},
    };
    return all;
}

// The row delegates the sources define: every class that derives from an item delegate, or from
// such a class, but the kit's base of drawn rows (walked through each delegate built on it).
QStringList delegatesInTheSources() {
    const QRegularExpression declared(
        QStringLiteral(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(\w+))"));
    QHash<QString, QString> base;
    QDirIterator it(QStringLiteral(PENDREL_SOURCE_DIR "/src"), {QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = declared.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch found = m.next();
            base.insert(found.captured(1), found.captured(2));
        }
    }
    const auto isDelegate = [&](QString name) {
        for (int depth = 0; depth < 8 && !name.isEmpty(); ++depth) {
            if (name.endsWith(QLatin1String("ItemDelegate")))
                return true;
            name = base.value(name);
        }
        return false;
    };
    QStringList out;
    for (auto i = base.cbegin(); i != base.cend(); ++i)
        if (i.key() != QLatin1String("QKStampDelegate") && isDelegate(i.key()))
            out << i.key();
    out.sort();
    return out;
}

} // namespace

TEST(RowRing, TheWalkKnowsEveryRowDelegateOfTheApp) {
    QStringList known;
    for (const Walked& w : walked())
        known << QString::fromLatin1(w.name);
    const QStringList found = delegatesInTheSources();
    ASSERT_FALSE(found.isEmpty());
    for (const QString& name : found)
        EXPECT_TRUE(known.contains(name)) << name.toStdString() << ": a row delegate not walked";
}

TEST(RowRing, EveryRowDelegateRingsTheCurrentRowInBothThemesSelectedOrNot) {
    for (const Walked& w : walked()) {
        testsupport::KeyboardWindow window;
        auto* elsewhere = new QPushButton(QStringLiteral("Open"), &window.widget);
        auto* list = new QListView(&window.widget);
        QStandardItemModel model;
        auto* item = new QStandardItem(QStringLiteral("A row"));
        item->setData(w.value, w.role);
        model.appendRow(item);
        list->setModel(&model);
        list->setItemDelegate(w.make(list));
        list->setFrameShape(QFrame::NoFrame);
        window.column->addWidget(elsewhere);
        window.column->addWidget(list);
        window.show();
        list->setFixedSize(420, list->sizeHintForRow(0));
        // A list that fills its viewport, and one that lets what is behind it show through (as
        // Biggest files does), so a selection tint is laid over either.
        for (const int case_ : {0, 1, 2, 3}) {
            const bool selected = case_ % 2 == 1;
            list->viewport()->setAutoFillBackground(case_ < 2);
            list->selectionModel()->setCurrentIndex(model.index(0, 0),
                                                    selected ? QItemSelectionModel::ClearAndSelect
                                                             : QItemSelectionModel::Clear);
            testsupport::forEachLook(
                window.widget,
                [&](const std::string& look) {
                    EXPECT_TRUE(testsupport::ringStandsOut(
                        testsupport::ringAsTabShowsIt(list, elsewhere), list,
                        std::string(w.name) + (selected ? " selected" : "") +
                            (case_ < 2 ? " " : " see-through ") + look));
                },
                false);
        }
    }
}

// An empty list that is a Tab stop has no row to ring: its frame wears the ring instead.
TEST(RowRing, AnEmptyListThatTabReachesRingsItsFrame) {
    testsupport::KeyboardWindow window;
    auto* elsewhere = new QPushButton(QStringLiteral("Open"), &window.widget);
    auto* list = new QListView(&window.widget);
    QStandardItemModel model;
    list->setModel(&model);
    list->setFixedSize(240, 90);
    window.column->addWidget(elsewhere);
    window.column->addWidget(list);
    window.show();
    testsupport::forEachLook(
        window.widget,
        [&](const std::string& look) {
            EXPECT_TRUE(testsupport::ringStandsOut(testsupport::ringAsTabShowsIt(list, elsewhere),
                                                   list, look));
        },
        false);
}

// A list without a frame has nothing to ring while it is empty: Tab passes it by until it has a
// row, and a click still focuses it.
TEST(RowRing, AFramelessListIsATabStopOnlyWhileItHasRows) {
    QListView list;
    list.setFrameShape(QFrame::NoFrame);
    QStandardItemModel model;
    list.setModel(&model);
    QKFocusRing::tabStopWhileFilled(&list);
    EXPECT_EQ(list.focusPolicy(), Qt::ClickFocus);
    model.appendRow(new QStandardItem(QStringLiteral("A row")));
    EXPECT_EQ(list.focusPolicy(), Qt::StrongFocus);
    model.clear();
    EXPECT_EQ(list.focusPolicy(), Qt::ClickFocus);
}

// Compare tints its current row, a tint that lies on what the list lies on (Compare's list fills
// nothing: the window shows through). The ring stands apart from that tint on its inner side, not
// only from what the row shows without the focus. Measured across the row's leading edge at half
// its height, on an unchanged row with nothing written in it.
TEST(RowRing, ComparesRingStandsApartFromItsCurrentRowsTint) {
    for (const bool seeThrough : {false, true}) {
        for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
            testsupport::KeyboardWindow window;
            auto* elsewhere = new QPushButton(QStringLiteral("Open"), &window.widget);
            auto* list = new QListView(&window.widget);
            QStandardItemModel model;
            auto* item = new QStandardItem;
            DiffRow same;
            same.id = 1;
            same.kind = DiffRow::Kind::Same;
            same.leftText = same.rightText = QString();
            item->setData(QVariant::fromValue(same), DiffRowModel::RowRole);
            model.appendRow(item);
            list->setModel(&model);
            list->setItemDelegate(new DiffRowDelegate(list));
            list->setFrameShape(QFrame::NoFrame);
            list->viewport()->setAutoFillBackground(!seeThrough);
            window.column->addWidget(elsewhere);
            window.column->addWidget(list);
            window.widget.setPalette(
                Themed::palette(scheme, Themed::accentColor(AccentChoice::Blue, scheme)));
            window.show();
            list->setFixedSize(420, list->sizeHintForRow(0) + 4);
            list->setCurrentIndex(model.index(0, 0));
            const std::string what = std::string(scheme == ColorScheme::Dark ? "dark" : "light") +
                                     (seeThrough ? " see-through" : "");
            window.tabTo(elsewhere);
            // Where the row lies once the window has laid the list out.
            const QRect place(list->viewport()->mapTo(&window.widget, QPoint(0, 0)),
                              list->visualRect(model.index(0, 0)).size());
            const QImage plain = window.widget.grab(place).toImage();
            window.tabTo(list);
            ASSERT_TRUE(list->hasFocus());
            const QImage focused = window.widget.grab(place).toImage();
            const int y = focused.height() / 2;
            int x = 0;
            while (x < focused.width() &&
                   Color::contrast(focused.pixelColor(x, y), plain.pixelColor(x, y)) >= 3.0)
                ++x;
            ASSERT_GT(x, 0) << what << ": no ring";
            ASSERT_LT(x, focused.width()) << what;
            EXPECT_GE(Color::contrast(focused.pixelColor(x - 1, y), focused.pixelColor(x, y)), 3.0)
                << what << ": ring " << focused.pixelColor(x - 1, y).name().toStdString()
                << " on the tint " << focused.pixelColor(x, y).name().toStdString();
        }
    }
}
