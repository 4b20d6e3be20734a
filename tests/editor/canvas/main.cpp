#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>

// The canvas is a widget: it needs an application object and is drawn off screen.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
