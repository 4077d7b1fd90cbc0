#pragma once

#include "core/Banner.h"

#include <optional>
#include <vector>

// The banner store: an ordered list of banners, added to and taken from at the end, or
// cleared as a whole. Positions are 0-based.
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

    // Takes the last `count` banners off (all of them when there are fewer); none for 0
    // or less. For undoing a cut.
    void RemoveLast(int count);
    // Adds `banners` at the end in their order, all or none (throws as Add does). For
    // undoing a clear and redoing a cut.
    void Append(const std::vector<TBanner>& banners);

    // Changes at every Add, Clear, RemoveLast and Append that changes the store: equal
    // revisions mean the same banners.
    quint64 Revision() const { return FRevision; }
    // How many of the first banners have stayed in the store since `revision`: no clear
    // or removal since then has reached below them (INT_MAX when none has happened since).
    // Banners removed and put back count as changed.
    int KeptSince(quint64 revision) const;

    const_iterator begin() const { return FBanners.begin(); }
    const_iterator end() const { return FBanners.end(); }

private:
    void NoteRemoval();

    std::vector<TBanner> FBanners;
    quint64 FRevision = 0;
    // The store's count after each clear or removal, with the revision it made; an older
    // entry with a count no lower than a newer one's says nothing more, so the counts
    // rise from front to back.
    struct TRemoval {
        quint64 Revision;
        int CountAfter;
    };
    std::vector<TRemoval> FRemovals;
};
