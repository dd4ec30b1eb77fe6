#!/usr/bin/env bash
# Refuses what a careless commit takes in. Works on what git tracks (the index), as a clean clone
# in CI sees it, never on stray files in a working folder. Prints one line per fault and exits 1
# when there is any.
#   tools/check-tree.sh [REPO]    (default: the repository this script belongs to)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
# Bytes, not characters: "printable" below means printable ASCII whatever the caller's locale.
export LC_ALL=C

status=0
fault() {
  printf 'check-tree: %s\n' "$*" >&2
  status=1
}

# Every tracked path, NUL-separated, so that no name can break the loops below.
mapfile -d '' paths < <(git ls-files -z)

# Rule 1: sizes. A file over 256 KB is generated output or data that belongs elsewhere, and an
# empty one is a leftover of a command that went wrong; those that must be so are named here.
max_bytes=$((256 * 1024))
allowed_large=()
allowed_empty=(
  # Folders a fixture needs to exist, kept in git by an empty file.
  tests/fixtures/vitals/bare/proc/.gitkeep
  tests/fixtures/vitals/bare/sys/.gitkeep
  tests/fixtures/vitals/desktop-amd/sys/class/power_supply/.gitkeep
)
contains() {
  local needle=$1
  shift
  local item
  for item in "$@"; do [[ $item == "$needle" ]] && return 0; done
  return 1
}
# Sizes of the blobs in the index: what is committed, not what the working folder holds.
while IFS=' ' read -r size path; do
  if ((size > max_bytes)) && ! contains "$path" "${allowed_large[@]}"; then
    fault "$path: $size bytes, over $max_bytes"
  elif ((size == 0)) && ! contains "$path" "${allowed_empty[@]}"; then
    fault "$path: empty"
  fi
done < <(git ls-files -z --format='%(objectname) %(path)' | tr '\0' '\n' |
  git cat-file --batch-check='%(objectsize) %(rest)')

# Rule 2: names. A path part that starts with "-" is read as an option by the next tool handed
# it (that is how a benchmark's --help became a folder), and a byte outside printable ASCII
# breaks scripts, archives and file systems that the build meets.
for path in "${paths[@]}"; do
  if [[ /$path == */-* ]]; then
    fault "$path: a part of the path starts with '-'"
  fi
  if [[ $path == *[![:print:]]* ]]; then
    fault "$path: a character outside printable ASCII"
  fi
done

# Rule 3: the top level holds what the build and CI know, nothing that slipped in beside them.
top_level=(.ci .clang-format .gitignore CMakeLists.txt CONVENTIONS.md README.md bench cmake
  resources src tests tools)
declare -A seen=()
for path in "${paths[@]}"; do
  seen[${path%%/*}]=1
done
for entry in "${!seen[@]}"; do
  contains "$entry" "${top_level[@]}" || fault "$entry: a top-level entry this check does not name"
done

# The C++ sources under src/, for the rules that read code.
mapfile -d '' sources < <(git ls-files -z -- 'src/*.h' 'src/*.cpp' 'src/*.h.in' 'src/*.cpp.in')

# Reads C++ as the rules below need it: the text of each file with its comments and #include
# lines blanked (line breaks kept, so lines keep their numbers), string and character literals
# left whole, so that "//" inside a literal starts no comment and a quote inside a character
# literal starts no string. Prints "path:line:text of that line" once per line that holds a hit:
#   code_hits code REGEX FILE...    a match of REGEX in the code, which may span lines
#   code_hits bare REGEX FILE...    the same with the string literals' contents blanked too
#   code_hits literal REGEX FILE... a string literal whose contents match REGEX
read -r -d '' code_hits_perl <<'PERL' || true
my ($mode, $re) = (shift, shift);
my $literal = qr/("(?:\\.|[^"\\\n])*")|(?<![\w'])'(?:\\.|[^'\\\n])+'/;
for my $path (@ARGV) {
  open(my $fh, '<', $path) or next;
  my $text = do { local $/; <$fh> };
  close $fh;
  $text =~ s{$literal|(//[^\n]*|/\*.*?\*/|^[ \t]*#[ \t]*include[^\n]*)}{
    defined $2 ? ($2 =~ s/[^\n]/ /gr)
    : ($mode eq 'bare' && defined $1) ? '"' . (substr($1, 1, -1) =~ s/[^\n]/ /gr) . '"'
    : $&
  }gmse;
  my @lines = split /\n/, $text, -1;
  my %told;
  my $hit = sub {
    my $line = 1 + (substr($text, 0, shift) =~ tr/\n//);
    print "$path:$line:$lines[$line - 1]\n" unless $told{$line}++;
  };
  if ($mode ne 'literal') {
    $hit->($-[0]) while $text =~ /$re/g;
  } else {
    while ($text =~ /$literal/g) {
      my $at = $-[1];
      $hit->($at) if defined $1 && substr($1, 1, -1) =~ /$re/;
    }
  }
}
PERL
code_hits() { perl -e "$code_hits_perl" -- "$@"; }

# Rule 4: an include that climbs with "../" escapes the include roots, which are what keep each
# folder to the libraries it links, and the include-order test, which reads root-relative paths.
# Written with <…> it climbs the same way: the compiler tries it against every include root.
if ((${#sources[@]})); then
  while IFS= read -r hit; do
    fault "$hit: an include by \"../\"; include by the path from the library's root"
  done < <(grep -nE '^\s*#\s*include\s*["<]([^">]*/)?\.\./' -- "${sources[@]}" || true)
fi

# Rule 5: one way off the main thread. Work leaves it through ScanJob (and fans out inside a job
# through ParallelLoop); the vitals sampler keeps the one thread of its own. Anything else
# escapes the hand-back that drops results for a screen that has gone, and the ordering a race
# detector sees. Only the files that implement those ways may name the tools they stand on.
allowed_threads=(
  src/shell/ScanJob.h         # the app's pools, and a job's threads of its own
  src/shell/WorkPools.h       # the app's pools (rule 13)
  src/shell/WorkPools.cpp
  src/platform/ParallelLoop.h # fan-out inside a job; its threads end before it returns
  src/vitals/AppState.h       # the vitals sampler's own thread
  src/vitals/AppState.cpp
)
# Asking for the core count starts nothing, so it passes; Qt's global pool and QtConcurrent are
# rule 13's.
threading='QFuture|QPromise|std::async|std::j?thread\b(?!::hardware_concurrency)'
# A class derived from QThread is a thread of its own however its base is written (`: QThread`,
# `: public QThread`, `, protected QThread`, on the class's line or the next), and so is a QThread
# held as a member or made on the stack; a QThread handed in (a pointer) starts nothing.
threading+='|QThread::create|new QThread\b|moveToThread|QRunnable|pthread_create'
threading+='|\b(?:class|struct)\s[^;{()]*?[:,]\s*(?:(?:public|protected|private|virtual)\s+)*QThread\b(?!::)'
threading+='|\bQThread\s+[A-Za-z_]\w*\s*[;{(=]|<\s*QThread\s*>'
threading+='|QThreadPool\b(?!\s*::\s*globalInstance\b)'
if ((${#sources[@]})); then
  while IFS= read -r hit; do
    contains "${hit%%:*}" "${allowed_threads[@]}" && continue
    fault "$hit: off the main thread by a way of its own; use ScanJob"
  done < <(code_hits code "$threading" "${sources[@]}")
fi

# Rule 6: a screen's wording lives in its <Screen>Text, as named texts (CONVENTIONS.md,
# "Screens"): there it reads as one table, word for word as designed, is tested without a widget,
# and is what the texts-on-Linux test reads. A sentence written anywhere else (a view's
# setText("…"), a service's failure, a model's row) is seen by neither, and drifts from the same
# words said elsewhere. Prose is a literal of two words or more, or one that ends a word in "…",
# wherever it stands in the code; a single word is too often a name to tell apart here. Comments,
# object names, property names and log lines are not wording.
#
# What passes: the text tables themselves; the titles of a type's cases, which stand beside the
# type (CONVENTIONS.md, "Names"); tables of data, whose rows keep their words beside what they
# are (a cleaner row's name beside its places, a tweak, the catalogue's records, the glossary, a
# sensor's label); and words for no screen: what a language model, a log, a desktop entry or a
# command-line tool is given, what the kernel writes, what the screenshots stage.
wording_tables=(
  'src/*Text.cpp' 'src/*Text.h'
  src/shell/ScreenModes.cpp src/shell/QKCapabilityGroup.cpp src/platform/TamsoSafety.cpp
  src/platform/TimelineEntry.cpp src/storage/DiskMapCategory.cpp src/ui-kit/ThemeSettings.cpp
  src/ui-kit/TextSize.cpp
  'src/measuring/tables/*' src/apps/TweakTable.cpp src/shell/QKFeatureCatalog.cpp
  src/shell/FeatureReplies.cpp 'src/assistant/TamsoAssistantRules*' 'src/assistant/*Glossary*'
  src/automation/AutomationRule.cpp
  src/cleaning/ScreenshotCleanupScanner.cpp src/vitals/ThermalSampler.cpp
  src/vitals/HwmonSMCClient.cpp src/apps/LeftoverSearch.cpp src/storage/ContentClassifier.cpp
  src/storage/OrganizerKinds.cpp
  src/assistant/TamsoAssistantPrompt.cpp src/developer/DocumentDiff.cpp src/platform/StallLog.cpp
  src/platform/DesktopEntry.h src/platform/LoginItem.cpp src/vitals/SystemStatsSampler.cpp
  src/app/main.cpp 'src/app/*_main.cpp' src/platform/DefaultsTool.cpp 'src/app/shots/*' 'src/fakes/*'
)
# Written in place before this rule reached beyond the views: each file leaves the list when its
# wording moves to its screen's text table, and none joins it.
wording_in_place=(
  src/app/MainWindow.cpp src/app/SettingsWindow.cpp
  src/apps/AppUninstaller.h
  src/assistant/SpotlightSearch.cpp 'src/assistant/TamsoAssistant*'
  src/automation/AutomationRunners.cpp
  src/cleaning/CleanupScanner.cpp src/cleaning/LargeFilesScanner.cpp
  src/developer/FileCompare.cpp
  src/home/GuidedReview.cpp src/home/Recommendations.cpp
  src/platform/AppSupportFolder.cpp src/platform/AtomicFile.cpp src/platform/ByteFormat.cpp
  src/platform/CacheFolder.cpp src/platform/DefaultsDomains.cpp 'src/platform/FreedesktopTrash*'
  src/platform/SecretServiceKeychain.cpp src/platform/SingleInstance.cpp src/platform/Trash.h
  src/platform/UnavailableLanguageModel.cpp src/platform/UserDefaults.cpp
  src/shell/FinderExtensionBridge.cpp src/shell/RunModeManager.cpp
  src/storage/ContentCategory.cpp src/storage/FolderOrganizer.cpp src/storage/OrganizerFiles.cpp
  src/storage/OrganizerJournals.cpp src/storage/OrganizerMoveAt.cpp
  src/ui-kit/AIPrivacyCard.cpp src/ui-kit/AskTamsoStrip.cpp src/ui-kit/DeleteCodeSheet.cpp
  src/ui-kit/QKReveal.cpp src/ui-kit/QKScanningProgress.cpp src/ui-kit/TextSizeCommands.cpp
  src/ui-kit/TextSizeControl.cpp
  src/vault/SecureNotesStore.cpp
  src/vitals/FanReading.cpp src/vitals/KeepAwakeManager.cpp src/vitals/KeepAwakeManager.h
  src/vitals/PerformanceAutopilot.cpp src/vitals/SystemSnapshot.cpp src/vitals/ThermalSnapshot.cpp
)
matches() {
  local path=$1 pattern
  shift
  for pattern in "$@"; do [[ $path == $pattern ]] && return 0; done
  return 1
}
# A path or a file's name ("Library/Application Support", "Photos Library.photoslibrary") is a
# place, not prose.
prose='^(?![^ ]*/|[\w .-]*\.[a-z]{3,}$).*(?:[A-Za-z]{2,} [A-Za-z]|[A-Za-z]…)'
if ((${#sources[@]})); then
  while IFS= read -r hit; do
    matches "${hit%%:*}" "${wording_tables[@]}" "${wording_in_place[@]}" && continue
    fault "$hit: wording outside a text table; name it in the screen's <Screen>Text.h"
  done < <(code_hits literal "$prose" "${sources[@]}" |
    grep -vP 'setObjectName|\.name\(|objectName|Property|property\(|\bqC?(?:Debug|Info|Warning|Critical)\b|Q_ASSERT|static_assert' || true)
fi

# Rule 7: length. A file that holds more than one thing grows past what a reader takes in at
# once, and its next change lands in a part unrelated to the one under review: a source of src/
# over 500 lines, or of tests/ over 400, is split by what it holds. Lines as `wc -l` counts them,
# of the version in the index; the fixtures are data, as long as what they stand for.
max_src_lines=500
max_test_lines=400
while IFS=' ' read -r lines path; do
  case $path in
  src/*) limit=$max_src_lines ;;
  *) limit=$max_test_lines ;;
  esac
  if ((lines > limit)); then
    fault "$path: $lines lines, over $limit; split it by what it holds"
  fi
done < <(git ls-files -z --format='%(objectname) %(path)' -- src tests ':!tests/fixtures' |
  tr '\0' '\n' | git cat-file --batch='%(objectsize) %(rest)' | perl -e '
    while (my $header = <STDIN>) {
      my ($size, $path) = $header =~ /^(\d+) (.*)$/ or next;
      read(STDIN, my $blob, $size);
      <STDIN>; # the newline after the blob
      print(($blob =~ tr/\n//), " $path\n");
    }')

# Rule 8: a screen's layout is declared (CONVENTIONS.md, "Screens"): one QKLayout tree of
# columns, rows, grids and tiles, each part styled, named and placed where the tree says it is.
# A box written out by hand in a view is a second way that the next screen copies, and what the
# tree keeps (the focus chain in reading order, buddies, rows that stack when narrow) it loses.
# The kit builds its boxes by hand; screens state theirs.
mapfile -d '' view_sources < <(git ls-files -z -- 'src/*/views/*.cpp' 'src/*/views/*.h')
boxes='\bnew\s+Q(?:H|V|)BoxLayout\b|\bnew\s+Q(?:Grid|Form|Stacked|KGrid)Layout\b'
boxes+='|\bQ(?:[HV]Box|Grid|Form)Layout\s+[A-Za-z_]\w*\s*[({]'
if ((${#view_sources[@]})); then
  while IFS= read -r hit; do
    fault "$hit: a layout written out by hand; state it with QKLayout"
  done < <(code_hits code "$boxes" "${view_sources[@]}")
fi

# Rule 9: one acting path. Nothing is moved to the Trash or erased but through ItemActor, which
# acts on the items a measure showed, checked again by their identity through descriptors; the
# Trash's own entry points are called from there alone (and by the Trash and its fake). Every
# file that acts through ItemActor has its row in the adversarial table of
# tests/e2e/ActingPathE2ETest.cpp, which changes what was measured before each act.
acting_allowed=(src/platform/ItemActor.cpp src/platform/Trash.h src/platform/FreedesktopTrash.h
  src/platform/FreedesktopTrash.cpp src/fakes/FakeTrash.h)
acting_table=tests/e2e/ActingPathE2ETest.cpp
if ((${#sources[@]})); then
  while IFS= read -r hit; do
    contains "${hit%%:*}" "${acting_allowed[@]}" && continue
    fault "$hit: the Trash moved or erased round the acting path; hand the measured items to ItemActor"
  done < <(grep -nP -- '\b(moveEntry|eraseEntry)\s*\(' "${sources[@]}" |
    grep -vP '^[^:]+:\d+:\s*//' || true)
  while IFS= read -r caller; do
    [[ $caller == src/platform/ItemActor.* ]] && continue
    if [[ ! -f $acting_table ]] || ! grep -qF -- "$caller" "$acting_table"; then
      fault "$caller: acts through ItemActor but has no row in $acting_table"
    fi
  done < <(grep -lP -- '\bItemActor(\s*\(|\s+\w+\s*[({]|::reach\s*\()' "${sources[@]}" || true)
fi

# Rule 10: one way to act on a process. A signal to another process, or a request to close its
# windows (or any event sent to another client), is sent only by ProcessActor, which acts on a
# process pinned when it was listed and checks again, as it acts, that it is still that process
# and the user's own. A QProcess ending its own child (`process.kill()`) is not such an act.
process_allowed=(src/platform/ProcessActor.cpp)
if ((${#sources[@]})); then
  while IFS= read -r hit; do
    contains "${hit%%:*}" "${process_allowed[@]}" && continue
    fault "$hit: a process signalled or its windows closed round ProcessActor; pin it and act through ProcessActor"
  done < <(grep -nP -- '(?<![.>\w])(kill|killpg|tgkill|tkill|sigqueue)\s*\(|pidfd_send_signal|\b(SYS_kill|xcb_kill_client|XKillClient|xcb_ewmh_request_close_window|xcb_send_event|XSendEvent)\b|"_NET_CLOSE_WINDOW"|\._NET_CLOSE_WINDOW\b' "${sources[@]}" |
    grep -vP '^[^:]+:\d+:\s*//' || true)
fi

# Rule 11: no event loop of a screen's own. A dialog or menu run with exec() (or one of Qt's
# static dialogs, which run it inside) spins a nested loop, in which a section switch or a link
# from outside can destroy the screen that owns the dialog while exec() still runs on it; it then
# returns into freed memory. Dialogs open with open() or show(), menus with popup(), and answer
# through signals. Only the application's own loop runs.
allowed_loops=(
  src/app/main.cpp # the application's event loop
)
loops='(?:\.|->|::)\s*exec\s*\(|\bQEventLoop\s+[A-Za-z_]\w*\s*[;{(]|\bnew\s+QEventLoop\b'
loops+='|QMessageBox::(?:question|warning|information|critical|about\w*)\s*\('
loops+='|Q(?:File|Input|Color|Font)Dialog::get\w*\s*\('
if ((${#sources[@]})); then
  while IFS= read -r hit; do
    contains "${hit%%:*}" "${allowed_loops[@]}" && continue
    fault "$hit: a nested event loop; open the dialog with open() or the menu with popup()"
  done < <(code_hits code "$loops" "${sources[@]}")
fi


# Rule 12: nothing removes or moves a file round the acting path. Every way to remove or rename
# something (the system calls, Qt's and the standard library's, the descriptor tree remover) is
# refused outside the files that may: the acting path itself (which checks the object measured,
# at the moment it acts), the app's own files (atomic writes, set-aside copies, its lock and
# socket, its autostart entry), the organizer's moves and journals, the tests' sandbox and the
# scenes of pendrel-shots, which make and remove folders of their own. A flow that acts on the
# user's files hands its measured items to ItemActor instead.
removal_allowed=(
  # the acting path
  src/platform/ItemActor.cpp src/platform/FreedesktopTrash.cpp src/platform/TrashFolders.cpp
  src/platform/FolderAt.cpp
  src/platform/TreeRemoval.cpp src/platform/TreeRemoval.h src/fakes/FakeTrash.h
  # the app's own files
  src/platform/AtomicFile.cpp src/platform/AppSupportFolder.cpp src/platform/DefaultsDomains.cpp
  src/platform/LoginItem.cpp src/platform/SingleInstance.cpp src/platform/SingleInstanceListening.cpp
  # the organizer's moves and their undo records
  src/storage/OrganizerFiles.cpp src/storage/OrganizerMoveAt.cpp
  # the tests' sandbox
  src/platform/SandboxEnvironment.cpp
)
removal_allowed_prefix=src/app/shots/ # the scenes' own folders
removals='(?<![.>\w])(?:::\s*)?(?:unlink|unlinkat|rmdir|renameat2?)\s*\('
removals+='|(?:(?<![\w:])::|\bstd::)\s*(?:rename\s*\(|remove\s*\((?![^;]*,))'
removals+='|\bQFile::(?:remove|rename|moveToTrash)\b|\bQDir::remove\w*'
removals+='|(?:\.|->)\s*(?:removeRecursively|rmdir|rmpath|rename)\s*\('
removals+='|(?:\.|->)\s*(?:remove|moveToTrash)\s*\(\s*\)'
removals+='|\bstd::filesystem::(?:remove\w*|rename)\b|\bfs::(?:remove\w*|rename)\b'
removals+='|\bTreeRemoval\b'
if ((${#sources[@]})); then
  while IFS= read -r hit; do
    file=${hit%%:*}
    contains "$file" "${removal_allowed[@]}" && continue
    [[ $file == "$removal_allowed_prefix"* ]] && continue
    fault "$hit: a file removed or moved round the acting path; hand the measured item to ItemActor"
  done < <(code_hits code "$removals" "${sources[@]}")
fi

# Rule 13: Qt's global pool is left to Qt. Qt's raster engine splits large fills and image draws
# over QThreadPool::globalInstance() and waits for the pieces on the main thread, so a job asleep
# there in a tool or on the disk holds the window's next paint. The app's background work runs on
# pools of its own, made in one file (shell/WorkPools), through ScanJob; tests and benchmarks wait
# for it with WorkPools::waitForDone(). Nothing else names Qt's pool, nor QtConcurrent, which
# runs on it: in src/, tests/ or bench/, code only (a literal or a comment may name them), but
# for the test that checks Qt's pool itself is left free.
global_pool_allowed=(
  src/shell/WorkPools.cpp        # makes the app's pools
  tests/shell/WorkPoolsTest.cpp  # checks that Qt's pool stays free
)
mapfile -d '' pool_sources < <(git ls-files -z -- 'src/*.h' 'src/*.cpp' 'src/*.h.in' 'src/*.cpp.in' \
  'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp')
if ((${#pool_sources[@]})); then
  while IFS= read -r hit; do
    contains "${hit%%:*}" "${global_pool_allowed[@]}" && continue
    fault "$hit: Qt's global pool, which Qt paints with; run the work through ScanJob on the app's pools (shell/WorkPools.h)"
  done < <(code_hits bare '\bQThreadPool\s*::\s*globalInstance\b|\bQtConcurrent\b' "${pool_sources[@]}")
fi

exit $status
