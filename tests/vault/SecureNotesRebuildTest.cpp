// An index that could not be read: the store says where it was kept, and finds its notes again
// from the keyring's items without writing to the keyring.
#include "platform/SetAsideText.h"
#include "vault/SecureNoteRecovery.h"
#include "vault/SecureNotesTestSupport.h"

using namespace vaulttest;

namespace {

QDateTime at(qint64 secondsSinceEpoch) {
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, Qt::UTC);
}

} // namespace

TEST(SecureNotesRebuild, ATruncatedIndexIsSetAsideAndTheKeyringsItemsComeBackAsRecoveredNotes) {
    Vault v("vault-rebuild", note(kA, "Home Wi-Fi", 100).left(30));
    v.keychain->put(SecureNote{kA, {}, 0}.account(), QStringLiteral("older"));
    v.keychain->put(SecureNote{kB, {}, 0}.account(), QStringLiteral("newer"));
    v.keychain->setDate(SecureNote{kA, {}, 0}.account(), at(1'800'000'000));
    v.keychain->setDate(SecureNote{kB, {}, 0}.account(), at(1'800'086'400));
    v.keychain->put(QStringLiteral("not-a-note"), QStringLiteral("x"));
    ASSERT_TRUE(v.store->setAside().has_value());
    EXPECT_EQ(v.store->setAside()->what, SetAside::What::VaultIndex);
    EXPECT_TRUE(v.store->setAside()->keptAs.startsWith(v.path() + ".unreadable-"));
    EXPECT_TRUE(QFile::exists(v.store->setAside()->keptAs));
    EXPECT_TRUE(SetAsideText::line(*v.store->setAside()).contains(v.store->setAside()->keptAs));
    EXPECT_TRUE(v.store->notes().isEmpty());
    std::optional<Outcome> outcome;
    QSignalSpy aside(v.store.get(), &SecureNotesStore::setAsideChanged);
    v.store->rebuild(v.store.get(), [&](Outcome o) { outcome = o; });
    ASSERT_TRUE(v.settle());
    EXPECT_EQ(outcome, Outcome::Done);
    EXPECT_EQ(v.titles(), (QStringList{"Recovered note 2", "Recovered note 1"}))
        << "numbered oldest first, listed newest first";
    EXPECT_EQ(v.store->notes()[1].id, kA);
    EXPECT_EQ(v.store->notes()[1].updatedDateTime(), at(1'800'000'000));
    EXPECT_FALSE(v.store->setAside().has_value());
    EXPECT_EQ(aside.count(), 1);
    for (const QString& call : v.keychain->calls())
        EXPECT_TRUE(call == "list")
            << "nothing but the listing reached the keyring: " << call.toStdString();
    EXPECT_EQ(v.read(kB).value, "newer");
    v.reopen();
    EXPECT_EQ(v.titles(), (QStringList{"Recovered note 2", "Recovered note 1"}))
        << "the rebuilt list was written";
    EXPECT_FALSE(v.store->setAside().has_value());
}

TEST(SecureNotesRebuild, ANoteWhoseItemIsGoneStaysListedAsMissing) {
    Vault v("vault-missing", "[" + note(kA, "kept", 200) + "," + note(kC, "lost", 100) + "]");
    v.keychain->put(SecureNote{kA, {}, 0}.account(), QStringLiteral("a"));
    v.keychain->put(SecureNote{kB, {}, 0}.account(), QStringLiteral("stray"));
    QSignalSpy missing(v.store.get(), &SecureNotesStore::missingChanged);
    v.store->rebuild();
    ASSERT_TRUE(v.settle());
    EXPECT_EQ(v.titles(), (QStringList{"kept", "lost", "Recovered note 1"}));
    EXPECT_TRUE(v.store->isSecretMissing(kC));
    EXPECT_FALSE(v.store->isSecretMissing(kA));
    EXPECT_EQ(missing.count(), 1);
    // A secret saved for it again is no longer missing.
    EXPECT_EQ(v.save(kC, QStringLiteral("lost"), QStringLiteral("again")), Outcome::Done);
    EXPECT_FALSE(v.store->isSecretMissing(kC));
}

TEST(SecureNotesRebuild, AReadThatFindsNoItemMarksTheNoteAndARefusedListingChangesNothing) {
    Vault v("vault-missing-read", "[" + note(kA, "kept", 200) + "]");
    EXPECT_EQ(v.read(kA).status, Keychain::Read::Status::NotFound);
    EXPECT_TRUE(v.store->isSecretMissing(kA));
    v.keychain->failReads(QStringLiteral("locked"));
    v.store->rebuild();
    ASSERT_TRUE(v.settle());
    EXPECT_EQ(v.titles(), QStringList{"kept"});
    EXPECT_EQ(v.store->lastError(), SecureNotesText::rebuildRefused());
}

TEST(SecureNoteRecovery, ItemsWithoutDatesTakeNowAndAccountsInAnotherCaseAreNotNotes) {
    const QString lower = SecureNote{kC, {}, 0}.account().toLower();
    const SecureNoteRecovery::Result r = SecureNoteRecovery::recover(
        {}, {{lower, {}, {}}, {SecureNote{kB, {}, 0}.account(), {}, {}}}, 42);
    ASSERT_EQ(r.recovered.size(), 1);
    EXPECT_EQ(r.recovered[0].id, kB);
    EXPECT_EQ(r.recovered[0].updated, 42);
    EXPECT_EQ(r.recovered[0].title, "Recovered note 1");
}
