#include "core/BannerStore.h"

#include "core/BannerError.h"

#include <QCoreApplication>
#include <QString>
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
}
