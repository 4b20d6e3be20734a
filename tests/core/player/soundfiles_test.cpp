#include "core/player/soundfiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disc_fixture.h"

namespace corvale::core {
namespace {

using Names = std::vector<std::string>;

TEST(SoundFiles, CandidateOrders) {
  // Click sound 3 of main.mnu tries the menu stem plus "c3", then click3, then the plain
  // click.wav. Select sounds use "s" the same way.
  EXPECT_EQ(ClickSoundCandidates("D:\\", "main.mnu", 3),
            (Names{"D:\\mainc3.wav", "D:\\click3.wav", "D:\\click.wav"}));
  EXPECT_EQ(SelectSoundCandidates("D:\\", "Main.mnu", 12),
            (Names{"D:\\Mains12.wav", "D:\\select12.wav", "D:\\select.wav"}));
  EXPECT_EQ(SelectSoundCandidates("E:\\cd\\", "Sample.mnu", 3)[0], "E:\\cd\\Samples3.wav");
  // The menu-change sound takes the menu name up to its first dot, so "sub.menu.mnu" gives
  // sub.wav. A name without a dot is used whole.
  EXPECT_EQ(MenuChangeSoundCandidates("D:\\", "sub.menu.mnu"),
            (Names{"D:\\sub.wav", "D:\\change.wav"}));
  EXPECT_EQ(MenuChangeSoundCandidates("D:\\", "noext"), (Names{"D:\\noext.wav", "D:\\change.wav"}));
  EXPECT_EQ(StartSoundCandidates("D:\\"), Names{"D:\\start.wav"});
  EXPECT_EQ(ExitSoundCandidates("D:\\"), Names{"D:\\exit.wav"});
  EXPECT_EQ(NoActionSoundCandidates("D:\\"), Names{"D:\\noaction.wav"});
}

TEST(SoundFiles, FirstExistingCandidateOnTheDisc) {
  testing::DiscFolder disc;
  DriveTable drives;
  drives.SetDrive('D', disc.Root());
  const Names click = ClickSoundCandidates("D:\\", "main.mnu", 3);
  EXPECT_FALSE(FirstExistingSound(click, drives));

  // Names match without regard to case, and the host's spelling is returned.
  disc.File("Click.WAV");
  EXPECT_EQ(FirstExistingSound(click, drives), disc.Root() / "Click.WAV");
  disc.File("click3.wav");
  EXPECT_EQ(FirstExistingSound(click, drives), disc.Root() / "click3.wav");
  disc.Folder("mainc3.wav");  // a folder is no sound
  EXPECT_EQ(FirstExistingSound(click, drives), disc.Root() / "click3.wav");

  // Only normal files count for the click sound.
  const Names hidden = {"D:\\.hidden.wav", "D:\\click.wav"};
  disc.File(".hidden.wav");
  // With true, a name starting with a dot is passed over, so the search falls through to
  // Click.WAV. With false, the hidden file is returned.
  EXPECT_EQ(FirstExistingSound(hidden, drives, true), disc.Root() / "Click.WAV");
  EXPECT_EQ(FirstExistingSound(hidden, drives, false), disc.Root() / ".hidden.wav");
}

}  // namespace
}  // namespace corvale::core
