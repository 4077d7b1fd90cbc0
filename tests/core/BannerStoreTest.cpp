// The banner store: order, index errors, clearing.
#include "core/BannerError.h"
#include "core/BannerStore.h"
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

} // namespace
