// The process glossary's data: what each program the process list may show is, in a line or two,
// by the lower-cased name the list shows. TamsoAssistant::glossaryAnswer holds the rules that pick
// an entry.
#include "assistant/TamsoAssistant.h"

const QList<std::pair<QString, QString>>& TamsoAssistant::processGlossary() {
    const QString gnomeSession =
        QStringLiteral("gnome-session starts the GNOME desktop's programs when you sign in and "
                       "ends them when you sign out. Tiny and normal.");
    static const QList<std::pair<QString, QString>> glossary = {
        {QStringLiteral("windowserver"),
         QStringLiteral("WindowServer draws everything on your screen. High memory here usually "
                        "means lots of windows or an external display; it is normal and safe.")},
        {QStringLiteral("xorg"),
         QStringLiteral(
             "Xorg is the display server: it draws everything on your screen. High memory here "
             "usually means lots of windows or an external display; it is normal and safe.")},
        {QStringLiteral("xvfb"),
         QStringLiteral("Xvfb is a display server without a screen, used by tests and automated "
                        "tools to draw windows nobody sees. It ends with the tool that started "
                        "it.")},
        {QStringLiteral("xwayland"),
         QStringLiteral("Xwayland lets older apps draw on a Wayland desktop. Busy while such an "
                        "app is; it is normal and safe.")},
        {QStringLiteral("gnome-shell"),
         QStringLiteral("gnome-shell is the desktop itself: it draws the windows, the panel and "
                        "the animations. High memory here usually means lots of windows or an "
                        "external display; it is normal.")},
        {QStringLiteral("kwin"),
         QStringLiteral("KWin places and draws every window on a Plasma desktop. High use usually "
                        "means lots of windows or effects; it is normal and safe.")},
        {QStringLiteral("kernel_task"),
         QStringLiteral("kernel_task is macOS itself. It sometimes looks huge on purpose: it grabs "
                        "CPU to cool the machine down when things get hot. Never quit it (you "
                        "can't).")},
        {QStringLiteral("kworker"),
         QStringLiteral("kworker threads are the kernel itself doing background work for disks, "
                        "network and power. Short bursts are normal, and you can't quit them.")},
        {QStringLiteral("ksoftirqd"),
         QStringLiteral("ksoftirqd is the kernel handling interrupts, often network traffic. Busy "
                        "during big downloads, then it settles. You can't quit it.")},
        {QStringLiteral("kswapd"),
         QStringLiteral("kswapd is the kernel freeing memory by moving pages out. Busy when memory "
                        "is tight; quitting big apps calms it.")},
        {QStringLiteral("mds"),
         QStringLiteral("mds and mds_stores are Spotlight building its search index. Busy after "
                        "big file changes, then it settles.")},
        {QStringLiteral("mds_stores"),
         QStringLiteral("mds_stores is Spotlight's indexer storing its index. Busy after big file "
                        "changes, then it settles.")},
        {QStringLiteral("tracker-miner-fs"),
         QStringLiteral("tracker-miner-fs is the desktop's file search building its index. Busy "
                        "after big file changes, then it settles.")},
        {QStringLiteral("localsearch"),
         QStringLiteral("localsearch is the desktop's file search building its index. Busy after "
                        "big file changes, then it settles.")},
        {QStringLiteral("baloo_file"),
         QStringLiteral("baloo_file is Plasma's file search building its index. Busy after big "
                        "file changes, then it settles.")},
        {QStringLiteral("mdworker"),
         QStringLiteral("mdworker processes read your files so Spotlight can index them. Normal, "
                        "and they come and go.")},
        {QStringLiteral("tracker-extract"),
         QStringLiteral("tracker-extract reads your files so the desktop's search can index them. "
                        "Normal, and it comes and goes.")},
        {QStringLiteral("cloudd"),
         QStringLiteral("cloudd handles iCloud syncing. Busy when photos or files are uploading "
                        "or downloading.")},
        {QStringLiteral("bird"),
         QStringLiteral("bird is iCloud Drive's file sync engine. Activity means files are "
                        "syncing.")},
        {QStringLiteral("photoanalysisd"),
         QStringLiteral("photoanalysisd scans your photo library for faces and scenes, usually "
                        "overnight on power. Heavy for a while after importing lots of photos.")},
        {QStringLiteral("coreaudiod"),
         QStringLiteral("coreaudiod runs all sound on macOS. Here PipeWire or PulseAudio does.")},
        {QStringLiteral("pipewire"),
         QStringLiteral("PipeWire runs sound and screen sharing on most desktops here. Usually "
                        "present.")},
        {QStringLiteral("pipewire-pulse"),
         QStringLiteral("pipewire-pulse lets apps made for PulseAudio play and record sound "
                        "through PipeWire. Usually there beside PipeWire; tiny and normal.")},
        {QStringLiteral("wireplumber"),
         QStringLiteral("WirePlumber decides where PipeWire sends sound: which speakers, "
                        "headphones or microphone. Usually there beside PipeWire; tiny and "
                        "normal.")},
        {QStringLiteral("pulseaudio"),
         QStringLiteral("PulseAudio runs all sound on desktops that do not use PipeWire for it. "
                        "Present on those.")},
        {QStringLiteral("rtkit-daemon"),
         QStringLiteral("rtkit-daemon lets sound programs run on time, so audio does not "
                        "stutter. Tiny and normal.")},
        {QStringLiteral("backupd"), QStringLiteral("backupd is Time Machine making a backup.")},
        {QStringLiteral("deja-dup"),
         QStringLiteral("deja-dup is the desktop's backup tool making a backup.")},
        {QStringLiteral("duplicity"),
         QStringLiteral("duplicity is the engine behind the desktop's backups, copying your files "
                        "to the backup drive.")},
        {QStringLiteral("timeshift"),
         QStringLiteral("Timeshift is taking a snapshot of the system. Busy for a while, then it "
                        "settles.")},
        {QStringLiteral("restic"), QStringLiteral("restic is a backup tool making a backup.")},
        {QStringLiteral("borg"), QStringLiteral("borg is a backup tool making a backup.")},
        {QStringLiteral("launchd"),
         QStringLiteral("launchd starts everything else on macOS. It is the first process and "
                        "always there.")},
        {QStringLiteral("systemd"),
         QStringLiteral("systemd starts everything else on this system. It is the first process "
                        "and always there.")},
        {QStringLiteral("systemd --user"),
         QStringLiteral("systemd --user starts and looks after the programs of your own session. "
                        "One runs for each signed-in user; it is normal.")},
        {QStringLiteral("systemd-journald"),
         QStringLiteral("systemd-journald collects the system's logs. Busy when a program writes "
                        "a lot of messages, then it settles.")},
        {QStringLiteral("systemd-udevd"),
         QStringLiteral("systemd-udevd sets up devices as they appear, such as USB drives and "
                        "displays. Short bursts are normal.")},
        {QStringLiteral("systemd-logind"),
         QStringLiteral("systemd-logind keeps track of who is signed in and handles the power "
                        "button and the lid. Tiny and normal.")},
        {QStringLiteral("systemd-resolved"),
         QStringLiteral("systemd-resolved looks up web addresses for every app. Busy with a lot "
                        "of network traffic; it is normal.")},
        {QStringLiteral("systemd-"),
         QStringLiteral("The systemd- programs are parts of systemd, each looking after one job "
                        "for the system. Normal, and usually there.")},
        {QStringLiteral("dbus-daemon"),
         QStringLiteral("dbus-daemon passes messages between programs and the desktop. Tiny and "
                        "normal.")},
        {QStringLiteral("dbus-broker"),
         QStringLiteral("dbus-broker passes messages between programs and the desktop. Tiny and "
                        "normal.")},
        {QStringLiteral("dbus-broker-launch"),
         QStringLiteral("dbus-broker-launch starts dbus-broker, which passes messages between "
                        "programs and the desktop. Tiny and normal.")},
        // The programs of a desktop session. The kernel keeps 15 characters of a command's name,
        // so the process list shows "gnome-keyring-d"; glossaryAnswer matches that too.
        {QStringLiteral("pendrel"),
         QStringLiteral("pendrel is this app, Pendrel. It reads your Mac's vitals every few "
                        "seconds and is busy only while a scan or search runs.")},
        {QStringLiteral("gnome-keyring-daemon"),
         QStringLiteral("gnome-keyring-daemon keeps the passwords and keys apps save, Pendrel's "
                        "Vault among them, locked in your keyring. Tiny and normal.")},
        {QStringLiteral("kwalletd"),
         QStringLiteral("kwalletd keeps the passwords apps save, Pendrel's Vault among them, "
                        "locked in KDE Wallet. Tiny and normal.")},
        {QStringLiteral("ssh-agent"),
         QStringLiteral("ssh-agent holds your SSH keys while you are signed in, so you type their "
                        "passphrase once. Tiny and normal.")},
        {QStringLiteral("gpg-agent"),
         QStringLiteral("gpg-agent holds your GnuPG keys while you use them, so you type their "
                        "passphrase once. Tiny and normal.")},
        {QStringLiteral("at-spi-bus-launcher"),
         QStringLiteral("at-spi-bus-launcher starts the accessibility bus, through which screen "
                        "readers and other assistive tools read apps. Tiny and normal.")},
        {QStringLiteral("at-spi2-registryd"),
         QStringLiteral("at-spi2-registryd keeps the list of apps that screen readers and other "
                        "assistive tools can read. Tiny and normal.")},
        {QStringLiteral("gvfsd"),
         QStringLiteral("gvfsd lets the file manager and apps open network shares, phones, "
                        "cameras and the Trash. Tiny and normal.")},
        {QStringLiteral("gvfsd-"),
         QStringLiteral("The gvfsd- programs are gvfsd's helpers, each reaching one kind of place "
                        "(the Trash, network shares, recent files) or keeping file details. "
                        "They come and go.")},
        {QStringLiteral("gvfs-"),
         QStringLiteral("The gvfs- volume monitors watch for drives, phones and cameras being "
                        "plugged in, so the file manager can show them. Tiny and normal.")},
        {QStringLiteral("xdg-desktop-portal"),
         QStringLiteral("xdg-desktop-portal lets apps, sandboxed ones above all, open files, take "
                        "screenshots and share the screen through the desktop's own dialogs. "
                        "Tiny and normal.")},
        {QStringLiteral("xdg-desktop-portal-"),
         QStringLiteral("The xdg-desktop-portal- programs (gtk, gnome, kde and others) draw the "
                        "desktop's own dialogs for xdg-desktop-portal. Tiny and normal.")},
        {QStringLiteral("xdg-document-portal"),
         QStringLiteral("xdg-document-portal hands sandboxed apps only the files you picked for "
                        "them. Tiny and normal.")},
        {QStringLiteral("xdg-permission-store"),
         QStringLiteral("xdg-permission-store remembers what you allowed sandboxed apps to do. "
                        "Tiny and normal.")},
        {QStringLiteral("gnome-session"), gnomeSession},
        // What runs of gnome-session, by the name the process list shows.
        {QStringLiteral("gnome-session-binary"), gnomeSession},
        {QStringLiteral("gnome-shell-calendar-server"),
         QStringLiteral("gnome-shell-calendar-server gives the clock in the top bar the events "
                        "of your calendars. Tiny and normal.")},
        {QStringLiteral("gsd-"),
         QStringLiteral("The gsd- programs are the GNOME desktop's settings helpers, each looking "
                        "after one thing: power, media keys, displays, printers, the keyboard. "
                        "Usually there on a GNOME desktop; normal.")},
        {QStringLiteral("gjs"),
         QStringLiteral("gjs runs parts of the desktop written in JavaScript, such as GNOME's "
                        "desktop icons and some extensions. Usually there on a GNOME desktop; "
                        "normal.")},
        {QStringLiteral("goa-"),
         QStringLiteral("The goa- programs keep the online accounts you added in the desktop's "
                        "settings signed in. Usually there on a GNOME desktop; tiny and normal.")},
        {QStringLiteral("evolution-"),
         QStringLiteral("The evolution- programs serve your accounts, calendars, contacts and "
                        "reminders to the desktop, even with no mail app open. Usually there on "
                        "a GNOME desktop; tiny and normal.")},
        {QStringLiteral("ibus-daemon"),
         QStringLiteral("ibus-daemon handles typing methods: other keyboard layouts, accents and "
                        "input for languages such as Chinese or Japanese. Tiny and normal.")},
        {QStringLiteral("ibus-"),
         QStringLiteral("The ibus- programs are parts of ibus-daemon, the desktop's typing "
                        "methods. Tiny and normal.")},
        {QStringLiteral("polkitd"),
         QStringLiteral("polkitd decides which programs may do administrator tasks, such as "
                        "installing updates, and when your password is needed first. Tiny and "
                        "normal.")},
        {QStringLiteral("polkit-"),
         QStringLiteral("The polkit- programs are password prompts: they ask for your password "
                        "when an app needs administrator rights. Tiny and normal.")},
        {QStringLiteral("lxpolkit"),
         QStringLiteral("lxpolkit is a password prompt: it asks for your password when an app "
                        "needs administrator rights. Tiny and normal.")},
        {QStringLiteral("nm-applet"),
         QStringLiteral("nm-applet is the network icon in the panel: it shows your connections "
                        "and lets you pick a Wi-Fi network. Tiny and normal.")},
        {QStringLiteral("networkmanager"),
         QStringLiteral("NetworkManager connects the computer to wired, Wi-Fi and mobile "
                        "networks. Tiny and normal.")},
        {QStringLiteral("wpa_supplicant"),
         QStringLiteral("wpa_supplicant signs in to Wi-Fi networks for NetworkManager. Tiny and "
                        "normal.")},
        {QStringLiteral("modemmanager"),
         QStringLiteral("ModemManager looks after mobile broadband modems, where there are any. "
                        "Tiny and normal.")},
        {QStringLiteral("bluetoothd"),
         QStringLiteral("bluetoothd talks to Bluetooth devices such as headphones, mice and "
                        "keyboards. Tiny and normal.")},
        {QStringLiteral("upowerd"),
         QStringLiteral("upowerd reports the battery and the power supply to the desktop. Tiny "
                        "and normal.")},
        {QStringLiteral("power-profiles-daemon"),
         QStringLiteral("power-profiles-daemon switches between the power saver, balanced and "
                        "performance modes. Tiny and normal.")},
        {QStringLiteral("udisksd"),
         QStringLiteral("udisksd mounts and ejects drives and USB sticks for the desktop. Tiny "
                        "and normal.")},
        {QStringLiteral("colord"),
         QStringLiteral("colord keeps the colour profiles of your displays and printers. Tiny and "
                        "normal.")},
        {QStringLiteral("accounts-daemon"),
         QStringLiteral("accounts-daemon keeps the list of user accounts that the sign-in screen "
                        "and the settings show. Tiny and normal.")},
        {QStringLiteral("cupsd"),
         QStringLiteral("cupsd is the print service: it queues what you print. Tiny while "
                        "nothing prints.")},
        {QStringLiteral("avahi-daemon"),
         QStringLiteral("avahi-daemon finds printers, shared folders and other devices on the "
                        "local network. Tiny and normal.")},
        {QStringLiteral("packagekitd"),
         QStringLiteral("packagekitd checks for and installs software updates for the desktop's "
                        "software tools. Busy during updates, then it settles.")},
        {QStringLiteral("fwupd"),
         QStringLiteral("fwupd checks for firmware updates for your devices. Busy for a moment, "
                        "then it settles.")},
        {QStringLiteral("gdm"),
         QStringLiteral("gdm shows the sign-in screen and starts your desktop. Tiny and "
                        "normal.")},
        {QStringLiteral("gdm-"),
         QStringLiteral("The gdm- programs start your desktop session and keep it for the "
                        "sign-in screen. Tiny and normal.")},
        {QStringLiteral("plasmashell"),
         QStringLiteral("plasmashell is the Plasma desktop's panel, wallpaper and widgets. High "
                        "memory here usually means many widgets; it is normal.")},
        {QStringLiteral("openbox"),
         QStringLiteral("Openbox places every window and draws its frame. Tiny and normal.")},
        {QStringLiteral("cc1plus"),
         QStringLiteral("cc1plus is the C++ compiler at work, started by a build. Heavy while it "
                        "compiles, and gone when the build ends.")},
        {QStringLiteral("cc1"),
         QStringLiteral("cc1 is the C compiler at work, started by a build. Heavy while it "
                        "compiles, and gone when the build ends.")},
        {QStringLiteral("clang"),
         QStringLiteral("clang is a C and C++ compiler at work, started by a build. Heavy while "
                        "it compiles, and gone when the build ends.")},
        {QStringLiteral("rustc"),
         QStringLiteral("rustc is the Rust compiler at work, started by a build. Heavy while it "
                        "compiles, and gone when the build ends.")},
        {QStringLiteral("cfprefsd"),
         QStringLiteral("cfprefsd reads and writes app settings. Tiny and normal.")},
        {QStringLiteral("dconf-service"),
         QStringLiteral("dconf-service reads and writes desktop and app settings. Tiny and "
                        "normal.")},
        {QStringLiteral("safari"),
         QStringLiteral("Safari's memory grows with open tabs. Closing tabs you are not using "
                        "frees it.")},
        {QStringLiteral("chrome"),
         QStringLiteral("Chrome is known for using a lot of memory, especially with many tabs and "
                        "extensions. Closing idle tabs helps the most.")},
        {QStringLiteral("chromium"),
         QStringLiteral("Chromium is known for using a lot of memory, especially with many tabs "
                        "and extensions. Closing idle tabs helps the most.")},
        {QStringLiteral("firefox"),
         QStringLiteral("Firefox's memory grows with open tabs. Closing tabs you are not using "
                        "frees it.")},
        // The everyday programs of a desktop here: shells, terminals, file managers, editors, the
        // helpers a browser splits its work into, and the small tools a session or a script runs.
        {QStringLiteral("bash"),
         QStringLiteral("bash is the shell: it runs the commands you type in a terminal, and "
                        "scripts. One runs in each terminal tab; tiny and normal.")},
        {QStringLiteral("zsh"),
         QStringLiteral("zsh is a shell: it runs the commands you type in a terminal, and scripts. "
                        "One runs in each terminal tab; tiny and normal.")},
        {QStringLiteral("fish"),
         QStringLiteral("fish is a shell: it runs the commands you type in a terminal, and "
                        "scripts. One runs in each terminal tab; tiny and normal.")},
        {QStringLiteral("dash"), QStringLiteral("dash is the small shell the system runs its own "
                                                "scripts with. It comes and goes with them.")},
        {QStringLiteral("gnome-terminal-server"),
         QStringLiteral("gnome-terminal-server draws the windows of GNOME's Terminal; the shells "
                        "in its tabs are programs of their own. Tiny and normal.")},
        {QStringLiteral("kgx"), QStringLiteral("kgx is GNOME's Console, a terminal: it draws the "
                                               "window the shell runs in. Tiny and normal.")},
        {QStringLiteral("konsole"), QStringLiteral("Konsole is Plasma's terminal: it draws the "
                                                   "window the shell runs in. Tiny and normal.")},
        {QStringLiteral("xfce4-terminal"),
         QStringLiteral("xfce4-terminal is Xfce's terminal: it draws the window the shell runs in. "
                        "Tiny and normal.")},
        {QStringLiteral("lxterminal"),
         QStringLiteral("LXTerminal is LXDE's terminal: it draws the window the shell runs in. "
                        "Tiny and normal.")},
        {QStringLiteral("xterm"),
         QStringLiteral(
             "xterm is a terminal: it draws the window the shell runs in. Tiny and normal.")},
        {QStringLiteral("tilix"),
         QStringLiteral(
             "Tilix is a terminal: it draws the windows the shells run in. Tiny and normal.")},
        {QStringLiteral("alacritty"),
         QStringLiteral("Alacritty is a terminal: it draws the window the shell runs in. Normal "
                        "while it is open.")},
        {QStringLiteral("kitty"), QStringLiteral("kitty is a terminal: it draws the window the "
                                                 "shell runs in. Normal while it is open.")},
        {QStringLiteral("nautilus"),
         QStringLiteral("Nautilus is GNOME's file manager (Files). Busy while it opens big folders "
                        "or makes thumbnails, then it settles.")},
        {QStringLiteral("dolphin"),
         QStringLiteral("Dolphin is Plasma's file manager. Busy while it opens big folders or "
                        "makes previews, then it settles.")},
        {QStringLiteral("thunar"),
         QStringLiteral("Thunar is Xfce's file manager. Busy while it opens big folders or makes "
                        "thumbnails, then it settles.")},
        {QStringLiteral("pcmanfm"),
         QStringLiteral("PCManFM is LXDE's file manager, and often draws the desktop's icons too. "
                        "Busy while it opens big folders, then it settles.")},
        {QStringLiteral("pcmanfm-qt"),
         QStringLiteral("PCManFM-Qt is LXQt's file manager, and often draws the desktop's icons "
                        "too. Busy while it opens big folders, then it settles.")},
        {QStringLiteral("nemo"),
         QStringLiteral("Nemo is Cinnamon's file manager. Busy while it opens big folders or makes "
                        "thumbnails, then it settles.")},
        {QStringLiteral("caja"),
         QStringLiteral("Caja is MATE's file manager. Busy while it opens big folders or makes "
                        "thumbnails, then it settles.")},
        {QStringLiteral("gedit"),
         QStringLiteral("gedit is a text editor. Tiny unless a big file is open.")},
        {QStringLiteral("gnome-text-editor"),
         QStringLiteral(
             "gnome-text-editor is GNOME's Text Editor. Tiny unless a big file is open.")},
        {QStringLiteral("kate"),
         QStringLiteral("Kate is Plasma's text editor. Tiny unless a big file is open.")},
        {QStringLiteral("kwrite"),
         QStringLiteral("KWrite is Plasma's plain text editor. Tiny unless a big file is open.")},
        {QStringLiteral("mousepad"),
         QStringLiteral("Mousepad is Xfce's text editor. Tiny unless a big file is open.")},
        {QStringLiteral("featherpad"),
         QStringLiteral("FeatherPad is LXQt's text editor. Tiny unless a big file is open.")},
        {QStringLiteral("pluma"),
         QStringLiteral("Pluma is MATE's text editor. Tiny unless a big file is open.")},
        {QStringLiteral("xed"),
         QStringLiteral("xed is a text editor. Tiny unless a big file is open.")},
        {QStringLiteral("vim"),
         QStringLiteral(
             "vim is a text editor that runs in a terminal. Tiny unless a big file is open.")},
        {QStringLiteral("nvim"), QStringLiteral("nvim (Neovim) is a text editor that runs in a "
                                                "terminal. Tiny unless a big file is open.")},
        {QStringLiteral("nano"),
         QStringLiteral("nano is a small text editor that runs in a terminal. Tiny and normal.")},
        {QStringLiteral("emacs"),
         QStringLiteral(
             "Emacs is a text editor, often kept open all day with many files in it. Normal.")},
        {QStringLiteral("web content"),
         QStringLiteral(
             "Web Content processes are Firefox's tabs, each showing some of the pages you have "
             "open. Their memory grows with open tabs; closing tabs you are not using frees it.")},
        {QStringLiteral("isolated web content"),
         QStringLiteral("Isolated Web Content processes are Firefox's tabs, one site each, kept "
                        "apart for safety. Their memory grows with open tabs; closing tabs you are "
                        "not using frees it.")},
        {QStringLiteral("privileged content"),
         QStringLiteral("Privileged Content is the process of Firefox's own pages, such as the "
                        "settings and the new tab. Tiny and normal.")},
        {QStringLiteral("webextensions"),
         QStringLiteral("WebExtensions is the process in which Firefox runs your add-ons. Busier "
                        "with many add-ons; normal.")},
        {QStringLiteral("rdd process"),
         QStringLiteral("RDD Process is Firefox decoding video and sound apart from the tabs, for "
                        "safety. Busy while something plays.")},
        {QStringLiteral("socket process"),
         QStringLiteral(
             "Socket Process is Firefox's networking, kept apart from the tabs. Tiny and normal.")},
        {QStringLiteral("utility process"),
         QStringLiteral("Utility Process is a helper of Firefox, doing one job (such as decoding "
                        "media) apart from the tabs. Normal, and it comes and goes.")},
        {QStringLiteral("forkserver"),
         QStringLiteral("forkserver starts Firefox's tab processes quickly. Tiny and normal.")},
        {QStringLiteral("firefox-esr"),
         QStringLiteral("firefox-esr is Firefox's long-supported edition. Its memory grows with "
                        "open tabs; closing tabs you are not using frees it.")},
        {QStringLiteral("chrome_crashpad"),
         QStringLiteral("chrome_crashpad_handler stands by to report a crash of Chrome, Chromium "
                        "or an app built on them. Tiny, and idle unless one crashes.")},
        {QStringLiteral("dbus-run-session"),
         QStringLiteral("dbus-run-session starts a message bus of its own for one program or "
                        "session, and ends it when that ends. Tiny and normal.")},
        {QStringLiteral("lxsession"),
         QStringLiteral("lxsession starts the LXDE desktop's programs when you sign in and ends "
                        "them when you sign out. Tiny and normal.")},
        {QStringLiteral("lxpanel"),
         QStringLiteral("lxpanel is the LXDE desktop's panel: the menu, the window list and the "
                        "clock. Tiny and normal.")},
        {QStringLiteral("trayer"),
         QStringLiteral("trayer is a small panel holding the icons of programs that run in the "
                        "background. Tiny and normal.")},
        {QStringLiteral("crashhelper"),
         QStringLiteral("crashhelper stands by to report a crash of Firefox. Tiny, and idle "
                        "unless Firefox crashes.")},
        {QStringLiteral("sh"),
         QStringLiteral("sh is the basic shell: it runs scripts and the commands programs start. "
                        "It usually ends as soon as its script does.")},
        {QStringLiteral("xfwm4"),
         QStringLiteral("xfwm4 is the Xfce desktop's window manager: it draws the window frames "
                        "and moves and stacks the windows. Small and normal.")},
        {QStringLiteral("xfce4-panel"),
         QStringLiteral("xfce4-panel is the Xfce desktop's panel: the menu, the window buttons, "
                        "the tray and the clock. Small and normal.")},
        {QStringLiteral("lightdm"),
         QStringLiteral("lightdm shows the sign-in screen and starts your desktop. Tiny and "
                        "normal while you are signed in.")},
        {QStringLiteral("sshd"),
         QStringLiteral("sshd lets other computers sign in to this one over SSH. Tiny while idle; "
                        "it is only there if an SSH server was installed.")},
        {QStringLiteral("snapd"),
         QStringLiteral("snapd installs, updates and runs snap packages. Busy for a while when "
                        "snaps update, otherwise small.")},
        {QStringLiteral("python3"),
         QStringLiteral("python3 runs a program written in Python: a tool, a script or part of "
                        "the desktop. What it costs depends on the program it runs.")},
        {QStringLiteral("thunderbird"),
         QStringLiteral("thunderbird is the Thunderbird mail app. Its memory grows with big "
                        "mailboxes; busy while it downloads or indexes mail.")},
        {QStringLiteral("code"),
         QStringLiteral("code is Visual Studio Code, the code editor, and its helper processes. "
                        "Its memory grows with open projects and extensions.")},
        {QStringLiteral("menu-cached"),
         QStringLiteral("menu-cached keeps the applications menu ready for the panel, so it opens "
                        "at once. Tiny and normal.")},
        {QStringLiteral("sleep"),
         QStringLiteral("sleep waits for a set time, for a script that runs it, and does nothing "
                        "else. It uses nothing and ends on its own.")},
    };
    return glossary;
}
