// The vault screen after its index could not be read: the line that says where it was kept, the
// rebuild from the keyring, and a note whose secret is gone.
#include "platform/SetAsideText.h"
#include "vault/views/SecureNotesViewTestSupport.h"

using namespace vaultviewtest;

namespace {

class VaultRecovery : public VaultScreen {
protected:
    // The screen again, over a store that finds these bytes as its index.
    void reopenWithIndex(const QByteArray& bytes) {
        view.reset();
        store.reset();
        testsupport::write(dir + "/secure-notes-index.json", bytes);
        restart();
    }
    // The next run: a new store over the index as the last one left it, and its screen.
    void restart() {
        open();
        ASSERT_TRUE(settle());
    }
};

} // namespace

TEST_F(VaultRecovery, AnUnreadableIndexIsSaidWithWhereItWasKeptAndRebuildListsTheSecretsAgain) {
    const SecureNote first = addNote(QStringLiteral("Router"), QStringLiteral("one"));
    const SecureNote second = addNote(QStringLiteral("Mail"), QStringLiteral("two"));
    reopenWithIndex(index().left(60));
    EXPECT_EQ(rowCount(), 0);
    QWidget* line = Find::part<QWidget>(view.get(), "vaultSetAside");
    EXPECT_TRUE(line->isVisible());
    ASSERT_TRUE(store->setAside());
    const QString text = Find::part<QLabel>(view.get(), "setAsideLine")->text();
    EXPECT_EQ(text, SetAsideText::line(*store->setAside()));
    EXPECT_TRUE(text.contains(dir + "/secure-notes-index.json.unreadable-")) << text.toStdString();
    keychain->clearCalls();
    QTest::mouseClick(Find::part<QAbstractButton>(view.get(), "rebuildButton"), Qt::LeftButton);
    ASSERT_TRUE(settle());
    EXPECT_EQ(keychain->calls(), QStringList{"list"}) << "nothing written to the keyring";
    ASSERT_EQ(rowCount(), 2);
    EXPECT_EQ(QSet<QString>({rowNote(0).title, rowNote(1).title}),
              QSet<QString>({"Recovered note 1", "Recovered note 2"}));
    EXPECT_EQ(QSet<QUuid>({rowNote(0).id, rowNote(1).id}), QSet<QUuid>({first.id, second.id}));
    EXPECT_FALSE(line->isVisible());
    // Every secret is reachable again.
    SecureNoteEditor* editor = select(rowNote(0));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->body(), rowNote(0).id == first.id ? "one" : "two");
}

TEST_F(VaultRecovery, DismissingTheLineLeavesTheListAsItIs) {
    reopenWithIndex("[{\"id\":");
    QTest::mouseClick(Find::part<QAbstractButton>(view.get(), "dismissSetAside"), Qt::LeftButton);
    EXPECT_FALSE(Find::part<QWidget>(view.get(), "vaultSetAside")->isVisible());
    EXPECT_FALSE(store->setAside());
    for (const QString& call : keychain->calls())
        EXPECT_EQ(call, "list") << "nothing but the looks for unlisted notes";
}

// Dismiss hides the offer for this run only: after a new note and a restart, the notes the lost
// index named are still offered, and come back with their secrets.
TEST_F(VaultRecovery, NotesTheIndexLostAreOfferedRunAfterRunUntilRebuilt) {
    const SecureNote lost = addNote(QStringLiteral("Router"), QStringLiteral("one"));
    reopenWithIndex(index().left(60));
    QWidget* line = Find::part<QWidget>(view.get(), "vaultSetAside");
    EXPECT_TRUE(line->isVisible());
    QTest::mouseClick(Find::part<QAbstractButton>(view.get(), "dismissSetAside"), Qt::LeftButton);
    EXPECT_FALSE(line->isVisible());
    // Leaving the screen and coming back in the same run keeps it dismissed.
    view = std::make_unique<SecureNotesView>(screen, *store);
    view->show();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(Find::part<QWidget>(view.get(), "vaultSetAside")->isVisible());
    const SecureNote added = addNote(QStringLiteral("Mail"), QStringLiteral("two"));
    restart();
    ASSERT_EQ(rowCount(), 1);
    line = Find::part<QWidget>(view.get(), "vaultSetAside");
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(Find::part<QLabel>(view.get(), "setAsideLine")->text(),
              "The keyring holds 1 secure note that is not in the list.");
    QTest::mouseClick(Find::part<QAbstractButton>(view.get(), "rebuildButton"), Qt::LeftButton);
    ASSERT_TRUE(settle());
    ASSERT_EQ(rowCount(), 2);
    EXPECT_EQ(rowNote(0).id, added.id);
    EXPECT_EQ(rowNote(1).id, lost.id);
    EXPECT_FALSE(line->isVisible());
    SecureNoteEditor* editor = select(rowNote(1));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->body(), "one");
    restart();
    EXPECT_FALSE(Find::part<QWidget>(view.get(), "vaultSetAside")->isVisible());
}

TEST_F(VaultRecovery, ANoteWithNoItemReadsSecretMissingInItsRowAndItsEditor) {
    const SecureNote note = addNote(QStringLiteral("Router"), QStringLiteral("one"));
    QString reason;
    ASSERT_EQ(keychain->remove(note.account(), &reason), Keychain::RemoveStatus::Removed);
    EXPECT_FALSE(Find::part<QWidget>(view.get(), "vaultSetAside")->isVisible());
    SecureNoteEditor* editor = select(note);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(rowCount(), 1);
    EXPECT_EQ(notes()->model()->index(0, 0).data(Qt::AccessibleDescriptionRole).toString(),
              "Secret missing");
    EXPECT_EQ(Find::part<QLabel>(editor, "saveStatus")->text(), SecureNotesText::missingLine());
}
