// Through the desktop's own accessibility bus, as a screen reader hears it: the app runs on a real
// X server with Qt's AT-SPI bridge, and when the section on screen changes, the row that left is
// told as no longer selected and the row that came as selected. A test of Qt's accessibility
// events alone passes whatever the bridge does with them; the bridge drops some, so this listens
// where a reader listens.
#include "AtSpi.h"
#include "MockBus.h"
#include "support/PrivateXServer.h"
#include "support/TestSupport.h"

#include <memory>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

// The "selected" state changes the bridge sends, with the name of the object each is about.
class SelectionListener : public QObject {
    Q_OBJECT
public:
    struct Heard {
        QString name;
        int selected = 0;
    };
    QList<Heard> heard;
    QDBusConnection bus{QString()};

public slots:
    // The signal carries the state's name, its new value and two more fields.
    void stateChanged(const QDBusMessage& message) {
        const QList<QVariant> args = message.arguments();
        if (args.size() < 2 || args.at(0).toString() != QLatin1String("selected"))
            return;
        heard.append({atspi::nameOf(bus, message.service(), message.path()), args.at(1).toInt()});
    }
};

} // namespace

TEST(AtSpiSelection, ASectionChangeTellsTheOldRowUnselectedAndTheNewOneSelected) {
    if (!MockBus::available())
        GTEST_SKIP() << MockBus::kSkipReason;
    testsupport::PrivateXServer x;
    if (!x.start("1280x900x24"))
        GTEST_SKIP() << "no X server to run the app on (Xvfb)";
    const QString address = atspi::busAddress(QDBusConnection::sessionBus(), 10000);
    if (address.isEmpty())
        GTEST_SKIP() << "no accessibility bus on this session (at-spi2-core)";
    ASSERT_TRUE(QFile::exists(testsupport::appBinary()));

    SelectionListener listener;
    listener.bus = QDBusConnection::connectToBus(address, QStringLiteral("pendrel-test-a11y"));
    ASSERT_TRUE(listener.bus.isConnected());
    ASSERT_TRUE(atspi::subscribe(listener.bus, {QStringLiteral("object:state-changed")}));
    ASSERT_TRUE(listener.bus.connect(
        QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
        QStringLiteral("StateChanged"), &listener, SLOT(stateChanged(QDBusMessage))));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(x.display()));
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    const auto launch = [&](const QStringList& args) {
        auto* app = new QProcess;
        app->setProcessEnvironment(env);
        app->setProcessChannelMode(QProcess::MergedChannels);
        app->start(testsupport::appBinary(), args);
        return app;
    };
    std::unique_ptr<QProcess> first(launch({}));
    // A later launch opens the window (the first comes up in the tray) and then hands a link over.
    const auto handOver = [&](const QStringList& args) {
        std::unique_ptr<QProcess> later(launch(args));
        return later->waitForFinished(testsupport::kHangMs) && later->exitCode() == 0;
    };
    ASSERT_TRUE(testsupport::waitFor([&] {
        return first->readAllStandardOutput().contains("showing section") ||
               first->state() == QProcess::NotRunning;
    }));
    ASSERT_TRUE(handOver({}));
    QTest::qWait(1500); // the window is up and its rows are known to the bridge
    listener.heard.clear();

    ASSERT_TRUE(handOver({QStringLiteral("pendrel://duplicates")}));
    const auto heardAs = [&](const QString& name, int selected) {
        for (const SelectionListener::Heard& h : std::as_const(listener.heard)) {
            if (h.name == name && h.selected == selected)
                return true;
        }
        return false;
    };
    const bool told = testsupport::waitFor([&] {
        return heardAs(QStringLiteral("Duplicates"), 1) && heardAs(QStringLiteral("Home"), 0);
    });
    QStringList log;
    for (const SelectionListener::Heard& h : std::as_const(listener.heard))
        log << h.name + QLatin1Char('=') + QString::number(h.selected);
    EXPECT_TRUE(told) << "heard: " << log.join(QStringLiteral(", ")).toStdString();

    first->kill();
    first->waitForFinished();
}

#include "AtSpiSelectionTest.moc"
