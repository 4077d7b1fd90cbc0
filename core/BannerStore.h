#pragma once

#include "core/Banner.h"

#include <optional>
#include <vector>

// The banner store: an ordered, append-only list of banners, cleared only as a
// whole. Positions are 0-based.
class TBannerStore {
public:
    using const_iterator = std::vector<TBanner>::const_iterator;

    void Add(TBanner banner);
    int Count() const { return int(FBanners.size()); }
    bool IsEmpty() const { return FBanners.empty(); }

    // The banner at `index`; throws EListIndexError outside 0..Count() - 1.
    const TBanner& At(int index) const;
    // The banner at `index`, or nothing outside 0..Count() - 1.
    std::optional<TBanner> TryAt(int index) const;

    // Makes room for `extra` more banners at once, so that adding them cannot fail
    // half-way. Throws EBannerError when that many cannot be held.
    void Reserve(qint64 extra);

    // Drops every banner and the memory that held them.
    void Clear();

    // Changes at every Add and Clear: equal revisions mean the same banners.
    quint64 Revision() const { return FRevision; }

    const_iterator begin() const { return FBanners.begin(); }
    const_iterator end() const { return FBanners.end(); }

private:
    std::vector<TBanner> FBanners;
    quint64 FRevision = 0;
};
