#include "platform/soundplayer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/builtinsounds.h"
#include "sandbox.h"

namespace corvale::platform {
namespace {

namespace fs = std::filesystem;
using testing::FreshFolder;
using testing::ReadFile;

constexpr int kRate = 22050;

void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A 16-bit mono WAV image of the given samples.
std::vector<std::uint8_t> MakeWav(const std::vector<std::int16_t>& samples) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> wav{'R', 'I', 'F', 'F'};
  PutLe(wav, 36 + dataBytes, 4);
  for (char c : std::string("WAVEfmt ")) wav.push_back(static_cast<std::uint8_t>(c));
  PutLe(wav, 16, 4);
  PutLe(wav, 1, 2);  // PCM
  PutLe(wav, 1, 2);  // mono
  PutLe(wav, kRate, 4);
  PutLe(wav, kRate * 2, 4);
  PutLe(wav, 2, 2);
  PutLe(wav, 16, 2);
  for (char c : std::string("data")) wav.push_back(static_cast<std::uint8_t>(c));
  PutLe(wav, dataBytes, 4);
  for (std::int16_t s : samples) PutLe(wav, static_cast<std::uint16_t>(s), 2);
  return wav;
}

// A tone whose samples can be told apart from any other tone's.
std::vector<std::int16_t> Tone(double seconds, double frequency) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(
        8000 * std::sin(2 * 3.14159265358979 * frequency * static_cast<double>(i) / kRate));
  }
  return samples;
}

std::string Bytes(const std::vector<std::int16_t>& samples) {
  return std::string(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
}

// Runs each test with one SDL audio driver; the disk driver writes what it plays to a file,
// complete once the player has closed its device.
class SoundPlayerTest : public ::testing::Test {
 protected:
  void UseDriver(const char* driver) {
    output_ = FreshFolder("sound") / "played.raw";
    setenv("SDL_AUDIODRIVER", driver, 1);
    setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
  std::string Played() const { return ReadFile(output_); }
  fs::path output_;
};

TEST_F(SoundPlayerTest, WaitingPlaybackReturnsWhenTheSoundHasPlayed) {
  UseDriver("disk");
  const auto tone = Tone(0.25, 440);
  {
    SoundPlayer player;
    ASSERT_TRUE(player.HasDevice());
    ASSERT_TRUE(player.PlayMemory(MakeWav(tone), PlayMode::Wait));
    EXPECT_FALSE(player.Playing());
    player.Stop();  // would cut off whatever had not played yet
  }
  const std::string played = Played();
  ASSERT_GE(played.size(), tone.size() * 2);
  // The whole tone, after whatever silence the device played before it was queued (a busy
  // machine may start the device a period ahead of the sound).
  EXPECT_NE(played.find(Bytes(tone)), std::string::npos);
}

TEST_F(SoundPlayerTest, PlaysFilesAndANewSoundStopsTheOnePlaying) {
  UseDriver("disk");
  const auto longTone = Tone(2.0, 300);
  const auto shortTone = Tone(0.1, 1000);
  const fs::path file = FreshFolder("sounds") / "click.wav";
  const auto wav = MakeWav(shortTone);
  testing::WriteFile(file, std::string(wav.begin(), wav.end()));
  {
    SoundPlayer player;
    ASSERT_TRUE(player.PlayMemory(MakeWav(longTone), PlayMode::Async));
    EXPECT_TRUE(player.Playing());
    ASSERT_TRUE(player.PlayFile(file.string(), PlayMode::Wait));
    player.Stop();
  }
  const std::string played = Played();
  // The short sound played in full; the long one was cut off well before its end.
  const std::size_t at = played.find(Bytes(shortTone));
  ASSERT_NE(at, std::string::npos);
  EXPECT_LT(at, longTone.size());
  EXPECT_EQ(played.find(Bytes(longTone)), std::string::npos);
}

TEST_F(SoundPlayerTest, WithoutADeviceNothingIsHeardAndNothingBlocks) {
  UseDriver("dummy");
  SoundPlayer player;
  EXPECT_FALSE(player.HasDevice());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(player.PlayMemory(MakeWav(Tone(3.0, 440)), PlayMode::Wait));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_FALSE(player.Playing());
  player.Stop();

  UseDriver("no-such-driver");
  SoundPlayer noDriver;
  EXPECT_FALSE(noDriver.HasDevice());
  EXPECT_FALSE(noDriver.PlayMemory(MakeWav(Tone(0.1, 440)), PlayMode::Wait));
}

TEST_F(SoundPlayerTest, RefusesWhatIsNotAWave) {
  UseDriver("disk");
  SoundPlayer player;
  const std::vector<std::uint8_t> garbage(300, 0x5a);
  EXPECT_FALSE(player.PlayMemory(garbage, PlayMode::Wait));
  EXPECT_FALSE(player.PlayMemory({}, PlayMode::Wait));
  auto cut = MakeWav(Tone(0.1, 440));
  cut.resize(30);  // the header cut short
  EXPECT_FALSE(player.PlayMemory(cut, PlayMode::Wait));
  EXPECT_FALSE(player.PlayFile((FreshFolder("none") / "exit.wav").string(), PlayMode::Wait));
}

// The five built-in sounds as the player carries them.
TEST(BuiltInSounds, AreFiveGentleShortWavesOfTheirOwn) {
  BuiltInSounds sounds;
  ASSERT_TRUE(sounds.Load()) << sounds.error();
  struct Expected {
    int number;
    const char* resource;
    double minSeconds;
    double maxSeconds;
  };
  const std::vector<Expected> table{{1, "start_wav", 0.5, 0.7},
                                    {2, "select_wav", 0.02, 0.06},
                                    {3, "click_wav", 0.04, 0.08},
                                    {4, "change_wav", 0.3, 0.4},
                                    {5, "exit_wav", 0.5, 0.7}};
  for (const auto& e : table) {
    SCOPED_TRACE(e.resource);
    EXPECT_STREQ(BuiltInSounds::ResourceName(e.number), e.resource);
    const auto& wav = sounds.Image(e.number);
    ASSERT_GT(wav.size(), 44u);
    EXPECT_LT(wav.size(), 60u * 1024u);
    // 22050 Hz, 16-bit mono PCM, data right after the format block.
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    const auto le = [&](std::size_t at, int bytes) {
      std::uint32_t v = 0;
      for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | wav[at + static_cast<std::size_t>(i)];
      return v;
    };
    EXPECT_EQ(le(20, 2), 1u);
    EXPECT_EQ(le(22, 2), 1u);
    EXPECT_EQ(le(24, 4), 22050u);
    EXPECT_EQ(le(34, 2), 16u);
    ASSERT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
    const std::size_t count = le(40, 4) / 2;
    ASSERT_EQ(44 + count * 2, wav.size());
    const double seconds = static_cast<double>(count) / 22050.0;
    EXPECT_GE(seconds, e.minSeconds);
    EXPECT_LE(seconds, e.maxSeconds);
    // Gentle attack and release: the sound starts and ends at silence.
    const auto sample = [&](std::size_t i) { return static_cast<std::int16_t>(le(44 + 2 * i, 2)); };
    EXPECT_LT(std::abs(sample(0)), 330);
    EXPECT_LT(std::abs(sample(count - 1)), 330);
  }
  // Any number other than 1, 3, 4 and 5 plays the select sound.
  for (int other : {0, 2, 6, -1}) EXPECT_STREQ(BuiltInSounds::ResourceName(other), "select_wav");
}

TEST_F(SoundPlayerTest, BuiltInSoundsPlayFromMemory) {
  UseDriver("disk");
  BuiltInSounds sounds;
  ASSERT_TRUE(sounds.Load());
  {
    SoundPlayer player;
    sounds.Play(player, 3);
    EXPECT_TRUE(player.Playing());
    ASSERT_TRUE(testing::WaitFor([&] { return !player.Playing(); }));
  }
  const std::string played = Played();
  const auto& click = sounds.Image(3);
  // A few samples from the middle of the click must be in the output.
  const std::string middle(click.begin() + 44 + 1000, click.begin() + 44 + 1400);
  EXPECT_NE(played.find(middle), std::string::npos);
}

}  // namespace
}  // namespace corvale::platform
