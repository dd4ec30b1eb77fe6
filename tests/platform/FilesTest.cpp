// The app's file writers: the data-folder JSON writer and the autostart login item.
#include "platform/AppSupportFolder.h"
#include "platform/LoginItem.h"
#include "platform/PlatformTestSupport.h"

#include <gtest/gtest.h>
#include <limits>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QScopeGuard>
#include <sys/stat.h>

using platformtest::writeFile;

// Written compact and private; read back only as a plain file within its bound; a write that
// cannot make its folder says why.
TEST(AppSupportFolder, WritesCompactPrivateJsonAndReadsOnlyAPlainFileWithinItsBound) {
    const QString dir = testsupport::freshDir("support");
    const AppSupportFolder folder(dir + "/Pendrel");
    const mode_t umask = ::umask(022);
    const auto restore = qScopeGuard([umask] { ::umask(umask); });
    QString error;
    ASSERT_TRUE(folder.writeJson("timeline.v1.json", QJsonDocument(QJsonObject{{"a", 1}}), &error))
        << error.toStdString();
    QByteArray bytes;
    ASSERT_EQ(folder.readBytes("timeline.v1.json", 100, &bytes),
              AppSupportFolder::ReadStatus::Read);
    EXPECT_EQ(bytes, QByteArray(R"({"a":1})"));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_FALSE(QFile::permissions(folder.pathFor("timeline.v1.json")) & others);
    EXPECT_FALSE(QFile::permissions(folder.directory()) & others) << "the folder is private too";
    EXPECT_EQ(folder.readBytes("missing.json", 100, &bytes), AppSupportFolder::ReadStatus::Missing);

    writeFile(folder.pathFor("big.json"), QByteArray(101, 'x'));
    QDir().mkpath(folder.pathFor("folder.json"));
    QString reason;
    EXPECT_EQ(folder.readBytes("big.json", 100, &bytes, &reason),
              AppSupportFolder::ReadStatus::Failed);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(folder.readBytes("folder.json", 100, &bytes), AppSupportFolder::ReadStatus::Failed);

    writeFile(dir + "/Blocked"); // a file where the folder must go
    EXPECT_FALSE(AppSupportFolder(dir + "/Blocked").writeJson("apps.json", {}, &error));
    EXPECT_TRUE(error.endsWith(": Not a directory")) << error.toStdString();
}

TEST(AppSupportFolder, MovingAsideKeepsEveryEarlierCopy) {
    const QString dir = testsupport::freshDir("support-aside");
    const AppSupportFolder folder(dir);
    writeFile(folder.pathFor("apps.json"), "first");
    const QString first = folder.moveAsideUnreadable("apps.json");
    writeFile(folder.pathFor("apps.json"), "second");
    const QString second = folder.moveAsideUnreadable("apps.json");
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_EQ(QDir(dir).entryList({"apps.json.unreadable-*"}).size(), 2);
    EXPECT_FALSE(QFile::exists(folder.pathFor("apps.json")));
    EXPECT_TRUE(folder.moveAsideUnreadable("apps.json").isEmpty()) << "nothing left to move";
}

TEST(AppSupportFolder, DatesAreSecondsSince2001) {
    const QDateTime t(QDate(2001, 1, 2), QTime(0, 0, 1), Qt::UTC);
    EXPECT_DOUBLE_EQ(secondsSinceReferenceDate(t), 86401.0);
    EXPECT_EQ(dateFromReferenceSeconds(86401.0), t);
    // Any number a file may hold gives a valid date.
    for (double wild : {1e300, -1e300, std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN()})
        EXPECT_TRUE(dateFromReferenceSeconds(wild).isValid());
}

TEST(AutostartLoginItem, RegisterWritesTheEntryUnregisterRemovesItAndABlockedFolderSaysWhy) {
    const QString dir = testsupport::freshDir("autostart") + "/autostart";
    AutostartLoginItem item(dir, "/opt/my apps/pendrel");
    EXPECT_EQ(item.status(), LoginItemService::Status::NotRegistered);
    QString error;
    ASSERT_TRUE(item.registerItem(&error)) << error.toStdString();
    EXPECT_EQ(item.status(), LoginItemService::Status::Enabled);
    EXPECT_TRUE(
        platformtest::readFile(item.filePath()).contains("Exec=\"/opt/my apps/pendrel\"\n"));
    ASSERT_TRUE(item.unregisterItem(&error));
    EXPECT_FALSE(QFile::exists(item.filePath()));
    EXPECT_TRUE(item.unregisterItem(&error)) << "removing what is not there is no failure";
    writeFile(dir + "-blocked"); // a file where the folder must go
    AutostartLoginItem blocked(dir + "-blocked", "pendrel");
    error.clear();
    EXPECT_FALSE(blocked.registerItem(&error));
    EXPECT_FALSE(error.isEmpty());
}
