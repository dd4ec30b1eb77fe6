// Every screen pendrel-shots renders, walked as a screen-reader user, a keyboard user and a reader
// at the largest text size meet it: the scenes are built by the same harness, in the same looks,
// and handed to the checks instead of being written to files. One walk feeds all checks, since
// building the scenes is what costs. Besides names and Tab, it uses each button through its
// accessible actions, Space and Return the way a click uses it (without letting the screen hear
// any of it), measures every control's focus ring against the colours on both sides of it at 3:1
// in both themes, and finds children drawn past their parent's edge at both text sizes. The
// checks are in SceneWalk*.cpp, one behaviour a file.
#include "app/shots/SceneWalk.h"
#include "app/PendrelApp.h"
#include "app/shots/Shots.h"
#include "ui-kit/TextSize.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <QByteArray>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QWidget>
#include <string>
#include <utility>

namespace SceneWalk {

QString who(const QWidget* w) {
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        return name + QLatin1Char('#') + w->objectName();
    for (const QWidget* up = w->parentWidget(); up; up = up->parentWidget()) {
        if (!up->objectName().isEmpty())
            return name + QStringLiteral(" in #") + up->objectName();
        if (QByteArray(up->metaObject()->className()).contains("View") ||
            QByteArray(up->metaObject()->className()).contains("Pane"))
            return name + QStringLiteral(" in ") +
                   QString::fromLatin1(up->metaObject()->className());
    }
    return name;
}

KeepScroll::KeepScroll(QWidget* window) {
    for (QScrollBar* bar : window->findChildren<QScrollBar*>())
        m_values.append({bar, bar->value()});
}

KeepScroll::~KeepScroll() {
    for (const auto& [bar, value] : m_values) {
        if (bar)
            bar->setValue(value);
    }
}

void Findings::add(const QString& finding, const QString& scene) {
    QStringList& scenes = m_found[finding];
    if (scenes.size() < 3)
        scenes << scene;
}

QString Findings::report() const {
    QString out;
    for (const auto& [finding, scenes] : m_found)
        out += QStringLiteral("  %1  [%2]\n").arg(finding, scenes.join(QStringLiteral(", ")));
    return out;
}

void Walk::visit(QWidget* scene, const QString& name) {
    ++scenes;
    const bool largest = fontSizeSetting() == TextSize::Largest;
    if (largest)
        ++largestScenes;
    QList<QWidget*> windows{scene->window()};
    for (QWidget* w : scene->window()->findChildren<QWidget*>()) {
        if (w->isWindow() && w->isVisible())
            windows << w;
    }
    for (QWidget* window : windows) {
        checkNames(window, name);
        if (largest)
            checkLargest(window, name);
        checkKeyboard(window, name);
        checkActions(window, name);
        checkBounds(window, name);
    }
}

} // namespace SceneWalk

namespace {

using SceneWalk::Walk;

const Walk& walkOfEveryScene() {
    static const Walk walk = [] {
        Walk w;
        QElapsedTimer clock;
        clock.start();
        const std::unique_ptr<PendrelApp> app = Shots::makeApp();
        ShotContext ctx;
        ctx.app = app.get();
        ctx.visit = [&w](QWidget* scene, const QString& name) { w.visit(scene, name); };
        Shots::renderAll(ctx);
        std::printf("walked %d scenes (%d at the largest text size) in %lld ms\n", w.scenes,
                    w.largestScenes, qint64(clock.elapsed()));
        return w;
    }();
    return walk;
}

} // namespace

TEST(SceneWalk, EveryScreenPassesTheReaderKeyboardAndLargeTextChecks) {
    const Walk& walk = walkOfEveryScene();
    EXPECT_GT(walk.scenes, 200) << "the harness handed over fewer scenes than it renders";
    EXPECT_GT(walk.largestScenes, 40);
    const std::string wide = "pages wider than " + std::to_string(SceneWalk::kWidestPage) +
                             " px at the largest text size";
    const std::pair<const SceneWalk::Findings*, std::string> checks[] = {
        {&walk.unreadable, "controls without a role or name, or text that exposes none"},
        {&walk.cut, "text cut short at the largest text size"},
        {&walk.wide, wide},
        {&walk.unreachable, "controls Tab never reaches"},
        {&walk.backwards, "Tab order against reading order"},
        {&walk.noFocusLook, "controls that do not show focus"},
        {&walk.faintFocus, "focus looks that stand under 3:1 apart"},
        {&walk.actions, "controls an accessible action or a key does not use as a click does"},
        {&walk.scrollAreas, "scroll areas that stop Tab before their controls, or have no name"},
        {&walk.overhang, "children that leave their parent's bounds"}};
    for (const auto& [findings, what] : checks)
        EXPECT_TRUE(findings->empty()) << what << ":\n" << findings->report().toStdString();
}
