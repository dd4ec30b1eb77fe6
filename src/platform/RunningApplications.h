#pragma once

#include "platform/ProcessActor.h"

#include <memory>
#include <QList>
#include <QString>

// One application with windows on the user's desktop, as the running-applications list sees it.
struct RunningApplication {
    // The process that owns the application's windows; what ties the application to its row in
    // the process lists, whatever either is named.
    qint64 pid = 0;
    // The kernel's start time of that process when it was listed: with the pid, it names the
    // process a quit may reach (ProcessPin).
    quint64 startTicks = 0;
    // The name people know the application by; empty when the application has none. Nameless
    // applications can never be suggested or asked to quit by name.
    QString localizedName;
    // True for an ordinary application the user switches to (one with a task-bar entry); false
    // for panels, docks, desktops and other helpers.
    bool regular = false;
    // True when the application owns the focused window.
    bool active = false;
    // True once the application has gone; such entries may linger briefly in a list.
    bool terminated = false;

    // The process this entry was listed for: what a quit of it may reach, and nothing else.
    ProcessPin pin() const { return {pid, startTicks}; }
};

// The system's list of running applications and the polite way to ask one to quit.
//
// Lives on the main thread; every call returns promptly and none throws. A system without a
// desktop to ask (no display, for instance) lists nothing and has no frontmost application. The
// list holds only the user's own applications (ProcessActor's rule: never another user's or a
// system process, never this process itself), and nothing here ever forces a process to end.
class RunningApplications {
public:
    virtual ~RunningApplications() = default;

    // The applications in the platform's order (oldest first where the platform says so).
    virtual QList<RunningApplication> applications() = 0;

    // True when the last applications() left out windows whose owner could not be verified (the
    // implementation says how it verifies one); the screen then says that some windows could not
    // be checked.
    virtual bool uncheckedWindows() const = 0;

    // The name of the application the user is working in; empty when there is none or it has no
    // name.
    virtual QString frontmostApplicationName() = 0;

    // Asks the application to quit the way the user's own close command would, so it can still
    // ask about unsaved work or refuse. Done when the request was delivered; the application's
    // answer is not awaited. Gone when the process listed has ended (or its pid is another's
    // now) or has no window left to close; NotOurs, and nothing is asked, when it is not the
    // user's own (another user's, a system process, this process); NotDelivered when the
    // request could not be sent.
    virtual ProcessAct requestQuit(const RunningApplication& application) = 0;

    // What a request for the pinned process would meet now, windows aside: Done while it runs
    // as the user's own, Gone once it has ended (or its pid names another process), NotOurs
    // when it now runs as another user or is a system process. Asks nothing of it.
    virtual ProcessAct check(const ProcessPin& process) = 0;

    // The desktop's list for this machine (X11 where a display is reachable, otherwise empty).
    static std::shared_ptr<RunningApplications> system();
};
