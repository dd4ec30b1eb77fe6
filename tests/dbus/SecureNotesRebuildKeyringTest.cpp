// The vault finding its notes again in the throw-away Secret Service of tools/keyring-session.sh.
#include "fakes/FakeClock.h"
#include "MockBus.h"
#include "platform/CacheFolder.h"
#include "platform/SecretServiceKeychain.h"
#include "platform/SetAsideText.h"
#include "vault/SecureNoteListModel.h"
#include "vault/SecureNotesStore.h"

#include "support/TestSupport.h"
#include <QFile>
#include <utility>

namespace {

struct Vault {
    QString dir;
    std::shared_ptr<SecretServiceKeychain> keychain = std::make_shared<SecretServiceKeychain>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::unique_ptr<SecureNotesStore> store;

    explicit Vault(const QString& name)
        : dir(testsupport::freshDir(name) + QStringLiteral("/Pendrel")) {
        reopen();
    }
    void reopen() {
        store.reset();
        store =
            std::make_unique<SecureNotesStore>(CacheFolder(AppSupportFolder(dir)), keychain, clock);
    }
    bool settle() {
        return testsupport::waitFor([&] { return !store->isBusy(); });
    }
    QString indexPath() const { return dir + QStringLiteral("/secure-notes-index.json"); }
    SecureNote add(const QString& title, const QString& secret) {
        std::optional<SecureNote> made;
        store->create(
            title, store.get(),
            [&](SecureNotesStore::Outcome, const std::optional<SecureNote>& m) { made = m; });
        EXPECT_TRUE(settle());
        EXPECT_TRUE(made.has_value());
        if (!made)
            return {};
        store->save(made->id, title, secret);
        EXPECT_TRUE(settle());
        return *made;
    }
    QString secretOf(const QUuid& id) {
        QString value;
        store->readSecret(id, store.get(), [&](const Keychain::Read& r, bool) { value = r.value; });
        EXPECT_TRUE(settle());
        return value;
    }
    std::optional<SecureNote> listed(const QUuid& id) const { return store->note(id); }
    // Two notes, then their index cut short as a failed write leaves it, and the store opened
    // again over it.
    std::pair<SecureNote, SecureNote> addTwoAndCutTheIndex() {
        std::pair<SecureNote, SecureNote> notes{
            add(QStringLiteral("Router"), QStringLiteral("first secret")),
            add(QStringLiteral("Mail"), QStringLiteral("second secret"))};
        QFile index(indexPath());
        EXPECT_TRUE(index.resize(60));
        reopen();
        return notes;
    }
};

} // namespace

TEST(SecureNotesRebuildKeyring, ATruncatedIndexShowsItsLineAndBothNotesComeBackFromTheKeyring) {
    if (!MockBus::keyringAvailable())
        GTEST_SKIP() << "no throw-away Secret Service (tools/keyring-session.sh)";
    Vault v(QStringLiteral("dbus-vault-rebuild"));
    const auto [first, second] = v.addTwoAndCutTheIndex();
    EXPECT_TRUE(v.store->notes().isEmpty());
    ASSERT_TRUE(v.store->setAside().has_value());
    const QString line = SetAsideText::line(*v.store->setAside());
    EXPECT_TRUE(line.contains(v.indexPath() + QStringLiteral(".unreadable-")))
        << line.toStdString();

    std::optional<SecureNotesStore::Outcome> outcome;
    v.store->rebuild(v.store.get(), [&](SecureNotesStore::Outcome o) { outcome = o; });
    ASSERT_TRUE(v.settle());
    EXPECT_EQ(outcome, SecureNotesStore::Outcome::Done);
    ASSERT_TRUE(v.listed(first.id) && v.listed(second.id));
    EXPECT_TRUE(v.listed(first.id)->title.startsWith(QStringLiteral("Recovered note ")));
    EXPECT_EQ(v.secretOf(first.id), "first secret");
    EXPECT_EQ(v.secretOf(second.id), "second secret");
    EXPECT_FALSE(v.store->setAside().has_value());

    // The rebuilt list was written: the next start finds both.
    v.reopen();
    EXPECT_TRUE(v.listed(first.id) && v.listed(second.id));

    // A note whose item is gone stays listed and reads as missing.
    QString reason;
    ASSERT_EQ(v.keychain->remove(second.account(), &reason), Keychain::RemoveStatus::Removed)
        << reason.toStdString();
    SecureNoteListModel model(*v.store);
    v.store->rebuild();
    ASSERT_TRUE(v.settle());
    ASSERT_TRUE(v.listed(second.id));
    EXPECT_TRUE(v.store->isSecretMissing(second.id));
    EXPECT_FALSE(v.store->isSecretMissing(first.id));
    const QModelIndex row = model.index(model.rowOf(second.id), 0);
    EXPECT_EQ(row.data(Qt::AccessibleDescriptionRole).toString(), "Secret missing");

    ASSERT_NE(v.keychain->remove(first.account(), &reason), Keychain::RemoveStatus::Failed);
}

// The offer outlives a Dismiss, a new note and a restart, in the real keyring: the notes the lost
// index named are still counted, and a rebuild brings them back with their secrets.
TEST(SecureNotesRebuildKeyring, NotesALostIndexNamedAreOfferedAfterDismissANewNoteAndARestart) {
    if (!MockBus::keyringAvailable())
        GTEST_SKIP() << "no throw-away Secret Service (tools/keyring-session.sh)";
    Vault v(QStringLiteral("dbus-vault-offered"));
    const auto [first, second] = v.addTwoAndCutTheIndex();
    v.store->lookForUnlisted();
    ASSERT_TRUE(v.settle());
    EXPECT_TRUE(v.store->offersRebuild());
    EXPECT_EQ(v.store->unlistedCount(), 2);
    v.store->dismissRebuild();
    EXPECT_FALSE(v.store->offersRebuild());
    const SecureNote added = v.add(QStringLiteral("Bank"), QStringLiteral("new secret"));

    v.reopen();
    EXPECT_FALSE(v.store->setAside().has_value()) << "the new index reads well";
    v.store->lookForUnlisted();
    ASSERT_TRUE(v.settle());
    EXPECT_TRUE(v.store->offersRebuild());
    EXPECT_EQ(v.store->unlistedCount(), 2);
    std::optional<SecureNotesStore::Outcome> outcome;
    v.store->rebuild(v.store.get(), [&](SecureNotesStore::Outcome o) { outcome = o; });
    ASSERT_TRUE(v.settle());
    EXPECT_EQ(outcome, SecureNotesStore::Outcome::Done);
    EXPECT_FALSE(v.store->offersRebuild());
    ASSERT_TRUE(v.listed(first.id) && v.listed(second.id) && v.listed(added.id));
    EXPECT_EQ(v.secretOf(first.id), "first secret");
    EXPECT_EQ(v.secretOf(second.id), "second secret");
    EXPECT_EQ(v.secretOf(added.id), "new secret");

    v.reopen();
    v.store->lookForUnlisted();
    ASSERT_TRUE(v.settle());
    EXPECT_FALSE(v.store->offersRebuild());

    QString reason;
    for (const SecureNote& n : {first, second, added})
        ASSERT_NE(v.keychain->remove(n.account(), &reason), Keychain::RemoveStatus::Failed);
}
