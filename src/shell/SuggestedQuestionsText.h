#pragma once

#include <QString>
#include <QStringList>

// Every question the app puts in the user's mouth, in one table: the preset question of each ask
// strip, the examples of the assistant's welcome, and the question buttons of the Performance
// screen. Each screen's <Screen>Text hands out its own entry from here, so a question the app
// suggests is one the assistant's tests ask, and each has an answer of its own.
namespace SuggestedQuestionsText {

// The ask strips' presets.
QString home();            // "Is there anything I should do about my Mac today?"
QString storageHub();      // "Where did my disk space go?"
QString diskMap();         // "What is taking the most space in my home folder?"
QString organizer();       // "How should I organise my Downloads folder?"
QString storageGrowth();   // "Why did my storage jump?"
QString appsHub();         // "Which apps can I safely uninstall?"
QString uninstaller();     // "How do I uninstall an app completely?"
QString developerHub();    // "What developer junk is safe to delete?"
QString developerAwake();  // "How do I keep my Mac awake for a long agent job?"
QString developerCaches(); // "What developer caches are safe to delete?"
QString systemJunk();      // "What is safe to delete from my storage?"
QString mail();            // "What is my mail costing me in disk space?"
QString screenshots();     // "Which screenshots can I safely delete?"

// The welcome's examples, in the order it names them.
QStringList welcomeExamples();

// Every one of them, the Performance screen's buttons included, each once.
QStringList all();

} // namespace SuggestedQuestionsText
