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

// Measures the item at path now (reached from its folder) and hands it to `act`; false with the
// reason in error when it is gone or the act left it.
inline bool actOnPath(Trash& trash, const QString& path, QString* error,
                      ItemActor::Result (ItemActor::*act)(const QList<MeasuredItem>&) const) {
    const std::optional<MeasuredItem> item = MeasuredItem::measure(path);
    const ItemActor::Result result =
        item ? (ItemActor(borrowed(trash)).*act)({*item}) : ItemActor::Result{};
    if (error)
        *error = item ? result.reasons.value(0) : QStringLiteral("No such file or directory");
    return item && result.actedCount == 1;
}

// Measures the item at path now and moves it to the Trash.
inline bool trashPath(Trash& trash, const QString& path, QString* error = nullptr) {
    return actOnPath(trash, path, error, &ItemActor::moveToTrash);
}

// Measures the item at path now and erases it for good.
inline bool erasePath(Trash& trash, const QString& path, QString* error = nullptr) {
    return actOnPath(trash, path, error, &ItemActor::erase);
}

} // namespace testsupport
