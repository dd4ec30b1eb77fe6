// The app launched into a pid namespace of its own, on a desktop whose X server runs outside it.
// Where the namespace kept the outer /proc, the server names each client as that /proc does, our
// own connection included: a window is confirmed by the process that made it and listed, and a
// quit asks for it to close. Where the namespace has its own /proc, the server's pids cannot be
// found there at all, nor can the windows' claims, which name processes of the outer namespace:
// no window is listed or closed.
#include "e2e/PidNamespace.h"
#include "support/PrivateXServer.h"

#include "platform/X11RunningApplications.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace {

// A window of this test's own on its own X server, listed by the test playing the window manager
// (it publishes the client list and receives the close requests).
class OutsideWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.start("320x240x24"))
            GTEST_SKIP() << "Xvfb is not installed or did not start";
        int screenNumber = 0;
        c = xcb_connect(server.display().constData(), &screenNumber);
        ASSERT_FALSE(xcb_connection_has_error(c));
        ASSERT_TRUE(xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(c, &ewmh), nullptr));
        ewmhReady = true;
        xcb_screen_t* screen = ewmh.screens[screenNumber];
        const uint32_t mask =
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
        window = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_ewmh_set_wm_pid(&ewmh, window, uint32_t(::getpid()));
        const char wmClass[] = "outside\0Outside"; // with its final NUL
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            sizeof wmClass, wmClass);
        xcb_ewmh_set_client_list(&ewmh, screenNumber, 1, &window);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // a round trip
    }

    void TearDown() override {
        if (ewmhReady)
            xcb_ewmh_connection_wipe(&ewmh);
        if (c)
            xcb_disconnect(c);
    }

    // The windows named in the close requests that reached the window manager so far. The
    // namespace has ended, so every request it sent is already in the queue.
    QList<xcb_window_t> closeRequests() {
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        QList<xcb_window_t> windows;
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
                message->type == ewmh._NET_CLOSE_WINDOW)
                windows.append(message->window);
            std::free(event);
        }
        return windows;
    }

    testsupport::PrivateXServer server;
    xcb_connection_t* c = nullptr;
    xcb_ewmh_connection_t ewmh{};
    bool ewmhReady = false;
    xcb_window_t window = 0;
};

TEST_F(OutsideWindow, IsConfirmedThroughTheOuterProcAndLeftOutUnderTheNamespacesOwn) {
    const QByteArray display = server.display();
    const qint64 outside = ::getpid();
    const auto desktopOn = [&](const QString& procRoot) {
        X11RunningApplications::Deps deps;
        deps.display = display;
        deps.hostName = QStringLiteral("testhost");
        deps.processes = e2e::actorOn(procRoot);
        return std::make_unique<X11RunningApplications>(deps);
    };
    const auto body = [&](const QString& procRoot) {
        // The mounts are a private copy of the outer ones: /proc is still the outer namespace's.
        const auto outer = desktopOn(QStringLiteral("/proc"));
        const QList<RunningApplication> apps = outer->applications();
        EXPECT_FALSE(outer->uncheckedWindows());
        ASSERT_EQ(apps.size(), 1);
        EXPECT_EQ(apps[0].pid, outside);
        EXPECT_EQ(apps[0].localizedName, QStringLiteral("Outside"));
        EXPECT_EQ(outer->requestQuit(apps[0]), ProcessAct::Done);
        const auto own = desktopOn(procRoot);
        EXPECT_TRUE(own->applications().isEmpty());
        EXPECT_NE(own->requestQuit(apps[0]), ProcessAct::Done);
    };
    if (const std::optional<std::string> unavailable = e2e::runInPidNamespace(body))
        GTEST_SKIP() << *unavailable;
    EXPECT_EQ(closeRequests(), QList<xcb_window_t>{window});
}

} // namespace
