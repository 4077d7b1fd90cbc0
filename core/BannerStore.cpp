#include "core/BannerStore.h"

#include "core/BannerError.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <climits>
#include <new>

namespace {

[[noreturn]] void ThrowTooMany(qint64 count)
{
    throw EBannerError(QCoreApplication::translate("BannerStore", "バナーの数が多すぎます (%1 枚)")
                           .arg(count)
                           .toStdString());
}

} // namespace

void TBannerStore::Add(TBanner banner)
{
    if (FBanners.size() >= std::size_t(INT_MAX))
        ThrowTooMany(qint64(FBanners.size()) + 1);
    FBanners.push_back(std::move(banner));
    ++FRevision;
}

const TBanner& TBannerStore::At(int index) const
{
    if (index < 0 || index >= Count())
        throw EListIndexError(index);
    return FBanners[std::size_t(index)];
}

std::optional<TBanner> TBannerStore::TryAt(int index) const
{
    if (index < 0 || index >= Count())
        return std::nullopt;
    return FBanners[std::size_t(index)];
}

void TBannerStore::Reserve(qint64 extra)
{
    if (extra <= 0)
        return;
    const qint64 wanted = qint64(FBanners.size()) + extra;
    if (wanted > INT_MAX)
        ThrowTooMany(wanted);
    try {
        FBanners.reserve(std::size_t(wanted));
    } catch (const std::bad_alloc&) {
        ThrowTooMany(wanted);
    } catch (const std::length_error&) {
        ThrowTooMany(wanted);
    }
}

void TBannerStore::Clear()
{
    std::vector<TBanner>().swap(FBanners);
    ++FRevision;
    NoteRemoval();
}

void TBannerStore::RemoveLast(int count)
{
    if (count <= 0 || FBanners.empty())
        return;
    const std::size_t removed = std::min(std::size_t(count), FBanners.size());
    FBanners.erase(FBanners.end() - std::ptrdiff_t(removed), FBanners.end());
    ++FRevision;
    NoteRemoval();
}

void TBannerStore::Append(const std::vector<TBanner>& banners)
{
    if (banners.empty())
        return;
    Reserve(qint64(banners.size()));
    FBanners.insert(FBanners.end(), banners.begin(), banners.end());
    ++FRevision;
}

int TBannerStore::KeptSince(quint64 revision) const
{
    // The first entry after `revision` has the lowest count of all that follow it.
    for (const TRemoval& removal : FRemovals)
        if (removal.Revision > revision)
            return removal.CountAfter;
    return INT_MAX;
}

void TBannerStore::NoteRemoval()
{
    const int count = Count();
    while (!FRemovals.empty() && FRemovals.back().CountAfter >= count)
        FRemovals.pop_back();
    FRemovals.push_back({FRevision, count});
}
