#pragma once

#include <optional>
#include <QString>

// A file of the app's own that could not be read or decoded, and was therefore kept where
// nothing of this run can overwrite it: renamed beside itself, or (a journal) left as it is and
// passed over. Each store that keeps one says so with this, once, from its loading; the screen
// that owns the store shows SetAsideText::line (platform/SetAsideText.h) until the user dismisses
// it.
struct SetAside {
    // What the file held, as the line names it.
    enum class What {
        VaultIndex,       // the list of secure notes
        Timeline,         // the activity timeline
        Apps,             // the list of applications
        Settings,         // the settings
        OrganizerJournal, // an organizer run's undo record
        AutomationRules,  // the automation rules' switches
        DiskTrend,        // the disk's history
    };
    What what = What::Settings;
    // Where the unreadable copy is now, as an absolute path.
    QString keptAs;

    friend bool operator==(const SetAside&, const SetAside&) = default;
};
