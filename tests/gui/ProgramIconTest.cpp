// The program's icon comes from its scalable drawing built into the program.
#include "gui/support/ProgramIcon.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

TEST(ProgramIcon, RenderedAtMenuAndTitleBarSizes)
{
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 32, 256}) {
        SCOPED_TRACE(size);
        const QImage image = icon.pixmap(size, size).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        // Drawn, not blank: the frame's red lies across the middle, the corners stay clear.
        const QColor middle = image.pixelColor(size / 2, size * 13 / 32);
        EXPECT_GT(middle.red(), middle.green() + 50);
        EXPECT_GT(middle.red(), middle.blue() + 50);
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    }
}
