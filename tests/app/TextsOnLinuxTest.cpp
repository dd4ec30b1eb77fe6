// The wording names what this desktop has. Every literal of the sources is read as it stands, and
// no text may name a program, service or folder of the system the texts were first written for
// that has no place here: "Xcode", "iCloud", the "Movies" folder, "Library/" paths. A text that
// has a counterpart names it in general words ("the file manager", "Videos"). The text tables
// (a screen's <Screen>Text.cpp, the catalogue and the replies the assistant reads) are read
// whole; elsewhere a literal of one word or a path is a name the code matches (a folder, a
// process, a key), and only sentences count. Tables of data that keep the words of their rows
// beside the rows are read by their own rules.
#include "support/TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

// The names that do not exist here, matched as whole words, case as written: the other system's
// maker, its programs and services, its folders and keys, and its name for the sensor chips.
const QStringList& otherSystemNames() {
    static const QStringList names =
        QString::fromUtf8(
            "Apple|Xcode|iOS|CocoaPods|iCloud|Finder|Dock|Spotlight|Safari|Time Machine|"
            "macOS|Launchpad|System Settings|System Preferences|Activity Monitor|"
            "Keychain Access|Mission Control|TextEdit|TestFlight|App Store|SMC|Movies|"
            "Library/|Photos Library|Cmd-|\u2318")
            .split(u'|');
    return names;
}

// Texts that name one of them and are true here, by file and the words around the name.
struct Allowed {
    const char* file;
    const char* words;
};
const Allowed kAllowed[] = {
    // The memory's row of a tool that has no place here, found only in a home that carries its
    // folder, and the line that says so when it is absent, as it always is here.
    {"src/assistant/TamsoAIText.cpp", "You use Xcode"},
    {"src/assistant/TamsoAIText.cpp", "Xcode and its data are present."},
    {"src/assistant/TamsoAIText.cpp", "Xcode isn't used here"},
    {"src/assistant/TamsoAIText.cpp", "Xcode doesn't run on this system"},
    // The stored appearance, which never changes; the picker shows "Match system".
    {"src/ui-kit/ThemeSettings.cpp", "Match macOS"},
};

// Tables of data whose rows keep the names and texts they were written with, a row with no place
// here measuring nothing (the cleaner rows, the tweaks, the glossary of process names), and the
// scenes of the screenshots; by their path under src/, "*" standing for any part of a name.
const char* const kTablesOfData[] = {
    "measuring/tables/*",
    "apps/TweakTable.cpp",
    "assistant/TamsoAssistantRules*",
    "assistant/*Glossary*",
    "app/shots/*",
    // Moved into one mail table by a change under way; these two go once it is in.
    "cleaning/MailCleanupScanner.cpp",
    "measuring/MailPlaces.cpp",
};

const QString& sourceRoot() {
    static const QString root = QStringLiteral(PENDREL_SOURCE_DIR "/src/");
    return root;
}

// Every source file but the tables of data.
QStringList sources() {
    QStringList files;
    QDirIterator it(sourceRoot(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString under = path.mid(sourceRoot().size());
        if (std::none_of(
                std::begin(kTablesOfData), std::end(kTablesOfData), [&](const char* table) {
                    return QRegularExpression(QRegularExpression::wildcardToRegularExpression(
                                                  QLatin1String(table)))
                        .match(under)
                        .hasMatch();
                }))
            files.append(path);
    }
    files.sort();
    return files;
}

// The files read whole: the text tables, and the catalogue and replies the assistant reads.
bool isTextTable(const QString& path) {
    return path.endsWith(QLatin1String("Text.cpp")) || path.endsWith(QLatin1String("Text.h")) ||
           path.endsWith(QLatin1String("/shell/QKFeatureCatalog.cpp")) ||
           path.endsWith(QLatin1String("/shell/FeatureReplies.cpp"));
}

// A literal outside the text tables that is a sentence: two words or more, or a word ending in
// "…", and not a path or a file's name ("Library/Application Support", "Photos
// Library.photoslibrary").
bool isSentence(const QString& text) {
    static const QRegularExpression sentence(QStringLiteral(
        "^(?![^ ]*/|[\\w .-]*\\.[a-z]{3,}$).*(?:[A-Za-z]{2,} [A-Za-z]|[A-Za-z]\u2026)"));
    return sentence.match(text).hasMatch();
}

// The string literals of a C++ source, comments and #include lines left out, with adjacent
// literals joined as the compiler joins them.
QStringList literalsOf(const QString& code) {
    QStringList out;
    QString current;
    bool joining = false; // a literal ended, and only blanks have come since
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == u'/' && i + 1 < code.size() && code.at(i + 1) == u'/') {
            i = code.indexOf(u'\n', i);
            if (i < 0)
                break;
            continue;
        }
        if (c == u'/' && i + 1 < code.size() && code.at(i + 1) == u'*') {
            i = code.indexOf(QStringLiteral("*/"), i + 2);
            if (i < 0)
                break;
            ++i;
            continue;
        }
        if (c == u'#') {
            i = code.indexOf(u'\n', i);
            if (i < 0)
                break;
            continue;
        }
        // A character literal, which may be a quote; a quote after a digit separates digits.
        if (c == u'\'' && (i == 0 || !code.at(i - 1).isLetterOrNumber())) {
            i = code.indexOf(u'\'', i + (code.mid(i + 1, 1) == u"\\" ? 3 : 2));
            if (i < 0)
                break;
            continue;
        }
        if (c == u'"') {
            if (!joining && !current.isEmpty()) {
                out.append(current);
                current.clear();
            }
            for (++i; i < code.size() && code.at(i) != u'"'; ++i) {
                if (code.at(i) == u'\\' && i + 1 < code.size())
                    ++i;
                current.append(code.at(i));
            }
            joining = true;
            continue;
        }
        if (!c.isSpace())
            joining = false;
    }
    if (!current.isEmpty())
        out.append(current);
    return out;
}

bool allowed(const QString& file, const QString& text) {
    for (const Allowed& a : kAllowed) {
        if (file.endsWith(QLatin1String(a.file)) && text.contains(QString::fromUtf8(a.words)))
            return true;
    }
    return false;
}

} // namespace

TEST(TextsOnLinux, LiteralsAreReadAsTheCompilerJoinsThem) {
    EXPECT_EQ(literalsOf("#include \"x/Finder.h\"\n"
                         "// \"Finder\" in a comment\n"
                         "PENDREL_TEXT(a, \"Open the \"\n   \"file manager\") /* \"Dock\" */\n"
                         "f('\"', \"two\", '\\'', 1'000, \"three\");\n"),
              QStringList({"Open the file manager", "two", "three"}));
}

TEST(TextsOnLinux, AnyPathOrOneWordOutsideTheTablesIsAName) {
    EXPECT_TRUE(isSentence("Xcode isn't used here"));
    EXPECT_TRUE(isSentence("Apps in /opt, Flatpak and your Applications folder."));
    EXPECT_TRUE(isSentence(QString::fromUtf8("Preparing\u2026")));
    EXPECT_FALSE(isSentence("Finder"));
    EXPECT_FALSE(isSentence("Library/Application Support/LM Studio"));
    EXPECT_FALSE(isSentence("Photos Library.photoslibrary"));
}

TEST(TextsOnLinux, NoTextNamesAProgramOrFolderThatDoesNotExistHere) {
    const QStringList files = sources();
    ASSERT_GT(files.size(), 200) << "the sources were not found under " PENDREL_SOURCE_DIR;
    QList<QRegularExpression> patterns;
    for (const QString& name : otherSystemNames())
        patterns.append(QRegularExpression(QStringLiteral("(?<!\\w)") +
                                           QRegularExpression::escape(name) +
                                           QStringLiteral("(?!\\w)")));
    for (const QString& path : files) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const bool whole = isTextTable(path);
        for (const QString& text : literalsOf(QString::fromUtf8(file.readAll()))) {
            if (!whole && !isSentence(text))
                continue;
            for (qsizetype n = 0; n < patterns.size(); ++n) {
                if (patterns.at(n).match(text).hasMatch() && !allowed(path, text))
                    ADD_FAILURE() << path.toStdString() << ": \"" << text.toStdString()
                                  << "\" names " << otherSystemNames().at(n).toStdString();
            }
        }
    }
}
