// The banner store: order, index errors, clearing.
#include "core/BannerStore.h"
#include "core/BannerError.h"
#include "tests/core/PixelHelpers.h"

#include <gtest/gtest.h>

namespace {

TBanner BannerAt(int x)
{
    static const QImage picture = CoordinatePicture(100, 10);
    return TBanner(picture, QRect(x, 0, 5, 5));
}

TEST(BannerStore, KeepsBannersInOrderOfAdding)
{
    TBannerStore store;
    for (int x : {7, 3, 9})
        store.Add(BannerAt(x));
    ASSERT_EQ(store.Count(), 3);
    EXPECT_EQ(store.At(0).Rect().x(), 7);
    EXPECT_EQ(store.At(1).Rect().x(), 3);
    EXPECT_EQ(store.At(2).Rect().x(), 9);
    ASSERT_TRUE(store.TryAt(2).has_value());
    EXPECT_EQ(store.TryAt(2)->Rect().x(), 9);
}

TEST(BannerStore, IndexOutsideTheStore)
{
    TBannerStore store;
    store.Add(BannerAt(0));
    for (int index : {1, -1, 98, INT_MIN}) {
        EXPECT_FALSE(store.TryAt(index).has_value()) << index;
        try {
            store.At(index);
            ADD_FAILURE() << "no error for " << index;
        } catch (const EListIndexError& e) {
            EXPECT_EQ(e.Index(), index);
            EXPECT_EQ(std::string(e.what()),
                      "リストのインデックスが範囲を超えています (" + std::to_string(index) + ")");
        }
    }
}

TEST(BannerStore, ClearEmptiesTheStoreAndReleasesThePictures)
{
    QImage picture = CoordinatePicture(10, 10);
    TBannerStore store;
    store.Add(TBanner(picture, QRect(0, 0, 5, 5)));
    store.Add(TBanner(picture, QRect(1, 1, 5, 5)));
    EXPECT_FALSE(picture.isDetached());

    store.Clear();
    EXPECT_EQ(store.Count(), 0);
    EXPECT_FALSE(store.TryAt(0).has_value());
    EXPECT_THROW(store.At(0), EListIndexError);
    EXPECT_TRUE(picture.isDetached()); // no banner holds the picture any more
}

TEST(BannerStore, ReserveRefusesMoreThanTheStoreCanNumber)
{
    TBannerStore store;
    store.Add(BannerAt(0));
    try {
        store.Reserve(INT_MAX);
        ADD_FAILURE() << "no error";
    } catch (const EBannerError& e) {
        EXPECT_STREQ(e.what(), "バナーの数が多すぎます (2147483648 枚)");
    }
    EXPECT_EQ(store.Count(), 1);
}

TEST(BannerStore, RemoveLastAndAppendChangeTheEndAndTheRevision)
{
    TBannerStore store;
    for (int x : {1, 2, 3})
        store.Add(BannerAt(x));
    const struct {
        const char* name;
        int remove;
        std::vector<int> append;
        std::vector<int> places;
        bool changes;
    } cases[] = {
        {"remove one", 1, {}, {1, 2}, true},
        {"remove none", 0, {}, {1, 2}, false},
        {"remove a negative count", -4, {}, {1, 2}, false},
        {"append two", 0, {7, 8}, {1, 2, 7, 8}, true},
        {"append nothing", 0, {}, {1, 2, 7, 8}, false},
        {"remove more than held", 9, {}, {}, true},
        {"remove from an empty store", 1, {}, {}, false},
        {"append to an empty store", 0, {4}, {4}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const quint64 revision = store.Revision();
        store.RemoveLast(c.remove);
        std::vector<TBanner> banners;
        for (int x : c.append)
            banners.push_back(BannerAt(x));
        store.Append(banners);
        std::vector<int> places;
        for (const TBanner& banner : store)
            places.push_back(banner.Rect().x());
        EXPECT_EQ(places, c.places);
        EXPECT_EQ(store.Revision() != revision, c.changes);
    }
}

TEST(BannerStore, KeptSinceCountsTheBannersNoRemovalReached)
{
    TBannerStore store;
    const quint64 start = store.Revision();
    EXPECT_EQ(store.KeptSince(start), INT_MAX);
    for (int x : {1, 2, 3, 4})
        store.Add(BannerAt(x));
    const quint64 four = store.Revision();
    store.RemoveLast(1); // 3 kept
    const quint64 three = store.Revision();
    store.Add(BannerAt(5));
    store.RemoveLast(2); // 2 kept
    const quint64 two = store.Revision();
    store.Append({BannerAt(6), BannerAt(7), BannerAt(8)});
    store.RemoveLast(1); // 4 kept since `two`
    const struct {
        quint64 since;
        int kept;
    } cases[] = {{start, 2}, {four, 2}, {three, 2}, {two, 4}, {store.Revision(), INT_MAX}};
    for (const auto& c : cases)
        EXPECT_EQ(store.KeptSince(c.since), c.kept) << c.since;
    store.Clear();
    EXPECT_EQ(store.KeptSince(two), 0);
}

} // namespace
