#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>

// Windows under test need an application object; they are drawn off screen unless the caller
// chose another platform.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
