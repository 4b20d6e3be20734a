/*
 * Reads the five built-in WAV sounds from Qt resources into memory once and plays them by number;
 * Slot maps every sound number onto one of the five images, so no number indexes outside the
 * array.
 */
#include "platform/builtinsounds.h"

#include <QFile>
#include <QString>

namespace corvale::platform {
namespace {

constexpr const char* kNames[5] = {"start_wav", "select_wav", "click_wav", "change_wav",
                                   "exit_wav"};

}  // namespace

std::size_t BuiltInSounds::Slot(int number) {
  // 1 start, 3 click, 4 change, 5 exit; 2 and every other number: select.
  switch (number) {
    case 1:
    case 3:
    case 4:
    case 5:
      // For example, sound 4 maps to slot 3 (change_wav), while sound 7 falls to the default and
      // plays select_wav.
      return static_cast<std::size_t>(number - 1);
    default:
      return 1;
  }
}

const char* BuiltInSounds::ResourceName(int number) { return kNames[Slot(number)]; }

bool BuiltInSounds::Load() {
  // A failed load leaves loaded_ false, so a later call reads all five resources again; the images
  // read before the failure stay filled.
  if (loaded_) return true;
  for (std::size_t i = 0; i < images_.size(); ++i) {
    QFile resource(QStringLiteral(":/sounds/") + QString::fromLatin1(kNames[i]));
    if (!resource.open(QIODevice::ReadOnly)) {
      error_ = "The sound resource " + std::string(kNames[i]) +
               " is missing: " + resource.errorString().toStdString();
      return false;
    }
    const QByteArray bytes = resource.readAll();
    images_[i].assign(bytes.begin(), bytes.end());
  }
  loaded_ = true;
  error_.clear();
  return true;
}

const std::vector<std::uint8_t>& BuiltInSounds::Image(int number) const {
  return images_[Slot(number)];
}

void BuiltInSounds::Play(SoundPlayer& player, int number) const {
  // Before a successful Load nothing is handed to the player.
  if (!loaded_) return;
  player.PlayMemory(Image(number), PlayMode::Async);
}

}  // namespace corvale::platform
