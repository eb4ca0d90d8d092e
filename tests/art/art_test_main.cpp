#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // the generator's painters need fonts, hence a GUI application; offscreen needs no display
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Q_INIT_RESOURCE(orvane_art); // as the shell does: the pictures live in a static library
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
