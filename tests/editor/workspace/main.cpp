#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>

// The editor's main window needs an application object; it is drawn off screen.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
