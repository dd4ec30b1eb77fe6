#pragma once

#include "platform/RunningApplications.h"
#include "platform/X11ClientWindows.h"

#include <memory>
#include <optional>
#include <QByteArray>
#include <QString>

// Running applications on an X11 desktop, read from the window manager's EWMH client list.
//
// - Each managed window (_NET_CLIENT_LIST on the root window) is attributed to a process by its
//   _NET_WM_PID; windows of one pid form one application, in the order the list first shows
//   them (the order the windows were mapped, oldest first). A window that does not say (many
//   older toolkits never set _NET_WM_PID) is attributed through the X Resource extension
//   (XResQueryClientIds, version 1.2), which names the process of the connection that made the
//   window, as the server saw it connect. That answer is used only when the server names this
//   process for its own connection as the process root does (connectionPid): a server on another
//   machine, or in a pid namespace the root does not show, would name processes that are not
//   ours. (Launched into a pid namespace of its own that kept the outer /proc, this process is
//   named alike by the server and the root, and the answer holds; with a /proc of its own, the
//   server's pids are the outer namespace's, which that /proc cannot show.) Windows still without a
//   pid, of remote clients (WM_CLIENT_MACHINE naming another host) and of this process are left
//   out.
// - The name is WM_CLASS's class ("Firefox", "Gimp"), which names the program alike for every
//   window and matches how desktop files and the task bar name it; _NET_WM_NAME is only the
//   fallback, because it usually carries the open document ("report.txt – Editor").
// - Regular means the application has a normal window on the task bar (no
//   _NET_WM_STATE_SKIP_TASKBAR); active means it owns _NET_ACTIVE_WINDOW, whose owner is also
//   the frontmost application.
// - Only the user's own windows are listed or closed: a window counts when ProcessActor finds
//   the process it is attributed to, and the process the server names for the connection that
//   made it, both the user's. _NET_WM_PID is only a claim any client can write on any window, so
//   it never counts alone: where the server cannot name the connections of our processes (no
//   X Resource extension, or a server in another pid namespace), every window of ours is left
//   out as unchecked (uncheckedWindows()). A window whose owner cannot be read is left out, and
//   so is an application whose process cannot be pinned; each listed application carries its
//   pin.
// - terminated is always false: the X server drops a client's windows the moment its connection
//   closes, so a listed application is running.
// - The polite quit asks, through ProcessActor, for each of the application's own normal windows
//   to be closed, as a pager would for the user, once the pinned process passes its check again;
//   the window manager passes it on as WM_DELETE_WINDOW, so the application may still ask about
//   unsaved work. Nothing is ever killed.
//
// The connection is opened on first use and reopened after the server goes away. With no X
// display (offscreen, Wayland without XWayland) every list is empty and requestQuit is
// NotDelivered.
class X11RunningApplications final : public RunningApplications {
public:
    struct Deps {
        QByteArray display; // empty: $DISPLAY
        qint64 ownPid = 0;  // 0: this process
        // 0: this process's pid as the processes' root names it. The server's answer for our own
        // connection must equal it before client pids are believed: the server then names
        // processes as that root does, whichever pid namespace this process runs in (a server
        // in a pid namespace the root does not show names others).
        qint64 connectionPid = 0;
        QString hostName; // empty: this machine's host name
        // Whose processes may be listed and asked; empty: this user's under /proc.
        std::shared_ptr<const ProcessActor> processes;
    };

    X11RunningApplications();
    explicit X11RunningApplications(Deps deps);
    ~X11RunningApplications() override;

    QList<RunningApplication> applications() override;
    bool uncheckedWindows() const override { return m_unchecked; }
    QString frontmostApplicationName() override;
    ProcessAct requestQuit(const RunningApplication& application) override;
    ProcessAct check(const ProcessPin& process) override;

private:
    struct ClientList {
        QList<X11ClientWindow> windows;
        quint32 activeWindow = 0;
        bool clientPidsKnown = false; // the server names each window's client (clientPid)
    };
    struct Connection;

    // None when no display can be reached.
    std::optional<ClientList> readClientList();
    // Fills in the pid of windows that do not carry _NET_WM_PID, where the server can tell it.
    void attributeByClient(Connection& conn, QList<X11ClientWindow>& windows) const;
    Connection* connection();
    // The windows of `clients` that are the user's own (see above); `unchecked`, when given, is
    // set to whether windows attributed to the user's processes were left out unverified.
    QList<X11ClientWindow> ownWindows(const ClientList& clients, bool* unchecked = nullptr) const;

    Deps m_deps;
    std::unique_ptr<Connection> m_connection;
    bool m_unchecked = false;
};
