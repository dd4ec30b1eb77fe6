// The screens' wording names what this desktop has. Every text table (a screen's <Screen>Text.cpp,
// and the feature catalog and replies the assistant reads) is read as it stands in the source,
// and no text in it may name a program, service or folder of the system the texts were first
// written for that has no place here: "Xcode", "iCloud", the "Movies" folder, "Library/" paths.
// A text that has a counterpart names it in general words ("the file manager", "Videos").
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

// The names that do not exist here, matched as whole words, case as written: the other system's
// maker, its programs and services, its folders and keys, and its name for the sensor chips.
const QStringList& otherSystemNames() {
    static const QStringList names = {"Apple",
                                      "Xcode",
                                      "iOS",
                                      "CocoaPods",
                                      "iCloud",
                                      "Finder",
                                      "Dock",
                                      "Spotlight",
                                      "Safari",
                                      "Time Machine",
                                      "macOS",
                                      "Launchpad",
                                      "System Settings",
                                      "System Preferences",
                                      "Activity Monitor",
                                      "Keychain Access",
                                      "Mission Control",
                                      "TextEdit",
                                      "TestFlight",
                                      "App Store",
                                      "SMC",
                                      "Movies",
                                      "Library/",
                                      "Photos Library",
                                      "Cmd-",
                                      "\u2318"};
    return names;
}

// Texts that name one of them and are true here, by file and the words around the name.
struct Allowed {
    const char* file;
    const char* words;
};
const Allowed kAllowed[] = {
    // An example of a subscription the user may pay for on another device, not a program here.
    {"src/apps/SubscriptionsText.cpp", "you already have 2 TB iCloud"},
};

// The source files that hold wording: the text tables, and the catalog and replies.
QStringList textSources() {
    const QString src = QStringLiteral(PENDREL_SOURCE_DIR "/src");
    QStringList files;
    QDirIterator it(src, {QStringLiteral("*Text.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.append(src + QStringLiteral("/shell/QKFeatureCatalog.cpp"));
    files.append(src + QStringLiteral("/shell/FeatureReplies.cpp"));
    files.sort();
    return files;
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

TEST(TextsOnLinux, NoTextTableNamesAProgramOrFolderThatDoesNotExistHere) {
    const QStringList files = textSources();
    ASSERT_GT(files.size(), 20) << "the text tables were not found under " PENDREL_SOURCE_DIR;
    QList<QRegularExpression> patterns;
    for (const QString& name : otherSystemNames())
        patterns.append(QRegularExpression(QStringLiteral("(?<!\\w)") +
                                           QRegularExpression::escape(name) +
                                           QStringLiteral("(?!\\w)")));
    for (const QString& path : files) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        for (const QString& text : literalsOf(QString::fromUtf8(file.readAll()))) {
            for (qsizetype n = 0; n < patterns.size(); ++n) {
                if (patterns.at(n).match(text).hasMatch() && !allowed(path, text))
                    ADD_FAILURE() << path.toStdString() << ": \"" << text.toStdString()
                                  << "\" names " << otherSystemNames().at(n).toStdString();
            }
        }
    }
}
