#include "storage/MapNode.h"

bool MapNode::operator==(const MapNode& o) const {
    return id == o.id && url == o.url && name == o.name && sizeBytes == o.sizeBytes &&
           fileCount == o.fileCount && modified == o.modified && isDirectory == o.isDirectory &&
           isCloudManaged == o.isCloudManaged && category == o.category && children == o.children;
}

size_t qHash(const MapNode& node, size_t seed) {
    QtPrivate::QHashCombine combine;
    seed = combine(seed, node.id);
    seed = combine(seed, node.url);
    seed = combine(seed, node.name);
    seed = combine(seed, node.sizeBytes);
    seed = combine(seed, node.fileCount);
    if (node.modified) {
        seed = combine(seed, 1);
        seed = combine(seed, node.modified->toMSecsSinceEpoch());
    } else {
        seed = combine(seed, 0);
    }
    seed = combine(seed, node.isDirectory);
    seed = combine(seed, node.isCloudManaged);
    seed = combine(seed, rawValue(node.category));
    seed = combine(seed, node.children.size());
    for (const MapNode& child : node.children)
        seed = qHash(child, seed);
    return seed;
}

namespace MapNodes {

CategoryTotals tileTotals(const QList<MapNode>& tiles) {
    CategoryTotals totals;
    for (const MapNode& tile : tiles)
        totals[tile.category] += tile.sizeBytes;
    return totals;
}

std::optional<DiskMapCategory> wholeCategory(const QList<MapNode>& tiles) {
    const CategoryTotals totals = tileTotals(tiles);
    qint64 all = 0;
    for (const qint64 bytes : totals)
        all += bytes;
    for (auto it = totals.cbegin(); it != totals.cend(); ++it) {
        // At most one category can hold more than half.
        if (it.key() != DiskMapCategory::Unknown && all > 0 &&
            double(it.value()) >= wholeCategoryShare * double(all))
            return it.key();
    }
    return std::nullopt;
}

} // namespace MapNodes
