#pragma once

// A desktop of the test's own (an X server and a window manager) on which windows of a program
// inside an application bundle (xmessage under another name) open as this user or as uid 65534.
// Every wait is for a state of the desktop (a window managed, a window gone) under
// kDesktopHangMs.
#include "e2e/views/XDesktop.h"

#include "platform/ApplicationProcesses.h"
#include "platform/X11RunningApplications.h"

#include <cstdlib>
#include <optional>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace e2e {

using xdesktop::kDesktopHangMs;

// A window of the bundle's program, started as this user or, with setpriv, as uid 65534. It ends
// when asked to close its window, or with the test.
struct BundleWindow {
    QProcess process;
    ~BundleWindow() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(kDesktopHangMs);
        }
    }
};

class PrivateDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "openbox", "xmessage", "setpriv", "xprop"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed (tools/install-deps.sh installs it)";
        }
        if (::getuid() != 0)
            GTEST_SKIP() << "starting a process as uid 65534 takes root (CI runs as root)";
        const QString down = m_desktop.start(false, "640x480x24");
        ASSERT_TRUE(down.isEmpty()) << down.toStdString();
        int screen = 0;
        m_own = xcb_connect(m_desktop.display().constData(), &screen);
        ASSERT_FALSE(xcb_connection_has_error(m_own));
        // The bundle lies where uid 65534 may enter and run it.
        const QString base = testsupport::freshDir(QStringLiteral("owners"));
        m_program = base + QStringLiteral("/Hog.app/Contents/MacOS/Hog");
        QDir().mkpath(base + QStringLiteral("/Hog.app/Contents/MacOS"));
        ASSERT_TRUE(
            QFile::copy(QFileInfo(QStandardPaths::findExecutable(QStringLiteral("xmessage")))
                            .canonicalFilePath(),
                        m_program));
        for (QString dir = QFileInfo(m_program).path(); dir.startsWith(testsupport::home());
             dir = QFileInfo(dir).path())
            ::chmod(QFile::encodeName(dir).constData(), 0755);
        ::chmod(QFile::encodeName(testsupport::home()).constData(), 0755);
        ::chmod(QFile::encodeName(m_program).constData(), 0755);
    }

    void TearDown() override {
        if (m_own)
            xcb_disconnect(m_own);
    }

    // Starts the bundle's window titled `title`, as the other user when `other`; its pid once
    // the window manager lists the window, 0 when the program ended first.
    qint64 open(BundleWindow& window, const QString& title, bool other) {
        window.process.setProcessEnvironment(m_desktop.env);
        window.process.setProcessChannelMode(QProcess::MergedChannels);
        const QStringList args{QStringLiteral("-title"), title, title};
        if (other)
            window.process.start(
                QStringLiteral("setpriv"),
                QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", m_program} + args);
        else
            window.process.start(m_program, args);
        if (!window.process.waitForStarted(kDesktopHangMs))
            return 0;
        // setpriv executes the program in its own process: the pid stays the child's.
        const qint64 pid = window.process.processId();
        testsupport::waitFor(
            [&] {
                return window.process.state() != QProcess::Running || managedWindow(title) != 0;
            },
            kDesktopHangMs);
        return managedWindow(title) != 0 ? pid : 0;
    }

    // The managed window titled `title` (WM_NAME), 0 while the window manager lists none.
    quint32 managedWindow(const QString& title) {
        const std::optional<QList<quint32>> clients = rootProperty("_NET_CLIENT_LIST");
        for (quint32 id : clients.value_or(QList<quint32>())) {
            xcb_get_property_reply_t* name = xcb_get_property_reply(
                m_own, xcb_get_property(m_own, 0, id, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256),
                nullptr);
            const bool match =
                name && QByteArray(static_cast<const char*>(xcb_get_property_value(name)),
                                   xcb_get_property_value_length(name)) == title.toUtf8();
            std::free(name);
            if (match)
                return id;
        }
        return 0;
    }

    // Writes `pid` as the window's _NET_WM_PID, as any client of the display may.
    void claimPid(quint32 window, qint64 pid) {
        const uint32_t value = uint32_t(pid);
        xcb_change_property(m_own, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"),
                            XCB_ATOM_CARDINAL, 32, 1, &value);
        sync();
    }

    // A window of this test's own, which the window manager makes the active one: no hog is
    // then the application the user works in.
    void focusElsewhere() {
        xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(m_own)).data;
        const xcb_window_t id = xcb_generate_id(m_own);
        xcb_create_window(m_own, XCB_COPY_FROM_PARENT, id, root->root, 0, 0, 50, 50, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, root->root_visual, 0, nullptr);
        const char wmClass[] = "focus\0Focus";
        xcb_change_property(m_own, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            sizeof wmClass, wmClass);
        xcb_map_window(m_own, id);
        xcb_flush(m_own);
    }

    // The bundle this test's windows run from; another test's windows, running beside it, come
    // from a bundle of its own.
    QString bundle() const {
        return m_program.left(m_program.indexOf(QLatin1String("/Contents/")));
    }

    X11RunningApplications::Deps desktop() const {
        X11RunningApplications::Deps deps;
        deps.display = m_desktop.display();
        return deps;
    }

    xdesktop::Desktop m_desktop;
    QString m_program;
    xcb_connection_t* m_own = nullptr;

private:
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_own, xcb_intern_atom(m_own, 0, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return found;
    }

    // Returns once the server has handled every request sent before.
    void sync() {
        std::free(xcb_get_input_focus_reply(m_own, xcb_get_input_focus(m_own), nullptr));
    }

    // The 32-bit values of a property of the root window; none while it is unset.
    std::optional<QList<quint32>> rootProperty(const char* name) {
        xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(m_own)).data;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_own, xcb_get_property(m_own, 0, root->root, atom(name), XCB_ATOM_ANY, 0, 4096),
            nullptr);
        std::optional<QList<quint32>> values;
        if (reply && reply->type != XCB_NONE && reply->format == 32) {
            const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply));
            values = QList<quint32>(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return values;
    }
};

// The application at `pid`, pinned by its start time as a listing would pin it.
inline RunningApplication pinned(qint64 pid) {
    const std::optional<quint64> start =
        ProcApplicationProcesses::startTicksOf(QStringLiteral("/proc"), pid);
    EXPECT_TRUE(start) << pid;
    RunningApplication app;
    app.pid = pid;
    app.startTicks = start.value_or(0);
    app.regular = true;
    return app;
}

inline bool lists(const QList<RunningApplication>& apps, qint64 pid) {
    for (const RunningApplication& app : apps) {
        if (app.pid == pid)
            return true;
    }
    return false;
}

} // namespace e2e
