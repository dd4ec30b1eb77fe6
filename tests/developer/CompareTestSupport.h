#pragma once

// What the compare's tests share, core and screen: a compare on fakes, numbered texts and rows of
// every kind.
#include "developer/FileCompare.h"
#include "fakes/FakeDocumentText.h"
#include "fakes/FakeLanguageModel.h"
#include "platform/LinuxDocumentText.h"
#include "shell/DiffRow.h"
#include "shell/ScreenState.h"
#include "support/TestSupport.h"

#include <memory>
#include <QByteArray>
#include <QList>

namespace comparetest {

using Side = FileCompare::Side;
using testsupport::write;

inline QUrl url(const QString& path) {
    return QUrl::fromLocalFile(path);
}

// A compare wired to a fresh screen state, a scripted model and either real or fake documents.
struct Rig {
    ScreenState state;
    FakeLanguageModel model;
    std::unique_ptr<FileCompare> compare;

    explicit Rig(std::shared_ptr<DocumentText> documents = std::make_shared<LinuxDocumentText>())
        : compare(std::make_unique<FileCompare>(state, model, std::move(documents))) {}

    // Puts both files on, left then right.
    void put(const QString& left, const QString& right) {
        compare->setSide(url(left), Side::Left);
        compare->setSide(url(right), Side::Right);
    }
    // The same, then waits for the run to publish.
    void pair(const QString& left, const QString& right) {
        put(left, right);
        settle();
    }
    void settle() {
        ASSERT_TRUE(testsupport::waitFor([this] { return !state.compareBusy(); }));
    }
};

// A rig over documents the test words and holds back itself.
struct FakeDocumentsRig : Rig {
    std::shared_ptr<FakeDocumentText> documents;

    FakeDocumentsRig() : FakeDocumentsRig(std::make_shared<FakeDocumentText>()) {}

private:
    explicit FakeDocumentsRig(const std::shared_ptr<FakeDocumentText>& fake)
        : Rig(fake), documents(fake) {}
};

// "line 1" to "line <count>", with `eol` between them and none after the last.
inline QByteArray numbered(int count, const char* eol = "\n") {
    QByteArray text;
    for (int k = 1; k <= count; ++k)
        text += "line " + QByteArray::number(k) + (k < count ? eol : "");
    return text;
}

// Rows whose kind changes every `run` rows through the four, numbered the way a line diff numbers
// them: an added row has no first-file line, a removed one no second-file line.
inline QList<DiffRow> diffRows(int count, int run = 1) {
    QList<DiffRow> out;
    out.reserve(count);
    qint64 left = 0, right = 0;
    for (int i = 0; i < count; ++i) {
        DiffRow row;
        row.id = i;
        row.kind = DiffRow::Kind((i / run) % 4);
        if (row.kind != DiffRow::Kind::Added) {
            row.leftNumber = ++left;
            row.leftText = QStringLiteral("old %1").arg(i);
        }
        if (row.kind != DiffRow::Kind::Removed) {
            row.rightNumber = ++right;
            row.rightText =
                row.kind == DiffRow::Kind::Same ? row.leftText : QStringLiteral("new %1").arg(i);
        }
        out.append(row);
    }
    return out;
}

} // namespace comparetest
