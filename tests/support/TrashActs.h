#pragma once

// Acting on one path the way every flow of the app acts: the item is measured first, then moved
// or erased through ItemActor, which checks it again. For tests of the Trash itself and of what
// the acting path refuses.
#include "platform/ItemActor.h"
#include "platform/MeasuredItem.h"
#include "platform/Trash.h"

#include <memory>
#include <optional>
#include <QString>

namespace testsupport {

// A Trash the test owns, handed to the actor without being owned by it.
inline std::shared_ptr<Trash> borrowed(Trash& trash) {
    return std::shared_ptr<Trash>(std::shared_ptr<Trash>(), &trash);
}

inline bool finish(const ItemActor::Result& result, QString* error) {
    if (error)
        *error = result.reasons.value(0);
    return result.actedCount == 1;
}

// Measures the item at path now (reached from its folder) and moves it to the Trash.
inline bool trashPath(Trash& trash, const QString& path, QString* error = nullptr) {
    const std::optional<MeasuredItem> item = MeasuredItem::measure(path);
    if (!item) {
        if (error)
            *error = QStringLiteral("No such file or directory");
        return false;
    }
    return finish(ItemActor(borrowed(trash)).moveToTrash({*item}), error);
}

// Measures the item at path now and erases it for good.
inline bool erasePath(Trash& trash, const QString& path, QString* error = nullptr) {
    const std::optional<MeasuredItem> item = MeasuredItem::measure(path);
    if (!item) {
        if (error)
            *error = QStringLiteral("No such file or directory");
        return false;
    }
    return finish(ItemActor(borrowed(trash)).erase({*item}), error);
}

} // namespace testsupport
