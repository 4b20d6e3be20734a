#include <gtest/gtest.h>
#include <stdlib.h>

#include <QGuiApplication>

// The default menu text is rendered with the rich text renderer, which needs an application.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
