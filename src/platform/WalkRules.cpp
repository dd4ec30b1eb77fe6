#include "platform/WalkRules.h"

#include <algorithm>
#include <array>
#include <QByteArray>
#include <QString>

namespace WalkRules {

namespace {

constexpr std::array<std::string_view, 17> kWholeItemExtensions = {
    "app",          "photoslibrary", "fcpbundle", "imovielibrary", "tvlibrary",    "aplibrary",
    "musiclibrary", "bundle",        "framework", "rtfd",          "sparsebundle", "logicx",
    "band",         "download",      "pkg",       "xcodeproj",     "xcworkspace"};

bool isWholeItemExtension(std::string_view lowered) {
    return std::find(kWholeItemExtensions.begin(), kWholeItemExtensions.end(), lowered) !=
           kWholeItemExtensions.end();
}

} // namespace

bool isPackageName(std::string_view name) {
    return name.size() > 4 && name.substr(name.size() - 4) == ".app";
}

bool isWholeItemName(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size())
        return false;
    const std::string_view ext = name.substr(dot + 1);
    if (std::any_of(ext.begin(), ext.end(), [](char c) { return (c & 0x80) != 0; })) {
        // Full lower-casing can turn a non-ASCII letter into an ASCII one (the Kelvin sign).
        const QByteArray lowered =
            QString::fromUtf8(ext.data(), qsizetype(ext.size())).toLower().toUtf8();
        return isWholeItemExtension(std::string_view(lowered.constData(), size_t(lowered.size())));
    }
    std::array<char, 16> lower{};
    if (ext.size() > lower.size())
        return false; // longer than any of them
    for (size_t i = 0; i < ext.size(); ++i) {
        const char c = ext[i];
        lower[i] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    return isWholeItemExtension(std::string_view(lower.data(), ext.size()));
}

std::optional<DirectoryWalker::Action> pickedFolderStep(const DirectoryWalker::Entry& e) {
    using Action = DirectoryWalker::Action;
    if (e.depth == 0)
        return Action::Continue;
    if (e.isHidden())
        return Action::SkipChildren;
    if (e.isDirectory())
        return isPackageName(e.name) ? Action::SkipChildren : Action::Continue;
    return std::nullopt;
}

} // namespace WalkRules
