#pragma once

#include <QGuiApplication>
#include <memory>

// The application object of the commands that draw pictures (text needs one).
namespace corvale::cli {

// A QGuiApplication for drawing off screen: the offscreen platform unless QT_QPA_PLATFORM names
// another, and only Qt's errors passed on to standard error.
std::unique_ptr<QGuiApplication> DrawingApplication();

}  // namespace corvale::cli
