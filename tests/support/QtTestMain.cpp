// Entry of the test programs that need widgets: one QApplication on the
// offscreen platform, so no display is needed. Its screen is a desktop's
// (1600 x 1000) and its windows get frames, so that placement is tested as on
// a real desktop.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" BANNERCUT_OFFSCREEN_CONFIG);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
