/*
 * Sets up each button-dialog test: a four-button menu, a scratch folder for picture files and
 * scripted message boxes, file choices and desktop services. Open builds a TfrmPropertiesCls over
 * one object with the ButtonDialogSetup from Setup, shows it and waits up to 2 s for Loaded. The
 * dialog's image and target choices come front-first from the chosen and targets queues. Its tips,
 * help topics, target titles and default-program lookups are recorded in vectors for the tests to
 * check. The dialog is declared last, so it is destroyed before the menu, folder and prompter it
 * points at.
 */
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <QImage>
#include <QTest>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/dialogs/buttonprops/tfrmpropertiescls.h"
#include "support/menu_fixtures.h"
#include "support/scripted_prompter.h"
#include "support/temp_files.h"

// A menu, a folder of picture files drawn here, and the dialog over one of the menu's buttons
// with scripted message boxes, file choices and desktop services.
namespace corvale::testing {

class ButtonPropsFixture : public ::testing::Test {
 protected:
  // Every test starts from a menu of four buttons; a test may change or replace it before calling
  // Open.
  ButtonPropsFixture() { menu = menus::MakeButtonMenu(4); }

  // Replaces any earlier dialog. The wait uses EXPECT, not ASSERT, so a timeout fails the test but
  // still returns the dialog.
  editor::TfrmPropertiesCls& Open(int index) {
    dialog = std::make_unique<editor::TfrmPropertiesCls>(menu.Object(index), Setup(index));
    dialog->show();
    EXPECT_TRUE(QTest::qWaitFor([this] { return dialog->Loaded(); }, 2000));
    return *dialog;
  }

  // What the dialog is given for the menu's button `index`, with the scripted services.
  editor::ButtonDialogSetup Setup(int index) {
    editor::ButtonDialogSetup setup;
    setup.menu = &menu;
    setup.objectIndex = index;
    setup.menuFolder = folder.Folder();
    setup.prompter = &prompter;
    setup.lastImageFolder = folder.Folder();
    setup.showTip = [this](int tip) { tips.push_back(tip); };
    setup.openHelp = [this](const std::string& topic) { topics.push_back(topic); };
    // Each call takes the next queued path. An empty queue and the entry "<cancel>" both answer as
    // a cancelled choice, while an empty string is passed on as a chosen path.
    setup.chooseImage = [this](QWidget*, const std::string&) -> std::optional<std::string> {
      if (chosen.empty()) return std::nullopt;
      std::string next = chosen.front();
      chosen.pop_front();
      if (next == "<cancel>") return std::nullopt;
      return next;
    };
    // Records every title asked for, even when the queue is empty and the answer is a cancel.
    setup.chooseTarget = [this](QWidget*, const QString& title, const QString&,
                                bool) -> std::optional<std::string> {
      targetTitles.push_back(title.toStdString());
      if (targets.empty()) return std::nullopt;
      std::string next = targets.front();
      targets.pop_front();
      return next;
    };
    // Records the name looked up and answers with viewerProgram, which stays empty until a test
    // sets it.
    setup.defaultProgram = [this](const std::string& name) {
      retrieved.push_back(name);
      return viewerProgram;
    };
    // Any program gets the same name and version.
    setup.programName = [](const std::string&) { return std::string("Document Viewer"); };
    setup.programVersion = [](const std::string&) { return std::string("3.8"); };
    return setup;
  }

  // A picture file of the folder, drawn as a gradient tagged by `tag` in its red channel.
  std::string Picture(const std::string& name, int width, int height, int tag = 0,
                      const char* format = nullptr) {
    // Red holds the tag, green x mod 256 and blue y mod 256, so a loaded frame's red channel tells
    // which file it came from. A null format lets Qt choose from the file extension.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(tag, x % 256, y % 256));
    }
    const std::string path = folder.Folder() + name;
    EXPECT_TRUE(image.save(QString::fromStdString(path), format));
    return path;
  }

  // A valid PNG of a huge size: one-bit grey rows of zeros, deflated as they go.
  std::string HugePng(const std::string& name, int side) {
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Writes one chunk: the big-endian data length, the type and the data, then a CRC computed
    // with zlib's crc32 over the type and data only.
    const auto chunk = [&bytes](const char* type, const std::vector<std::uint8_t>& data) {
      const auto be = [&bytes](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back((v >> shift) & 0xFF);
      };
      be(static_cast<std::uint32_t>(data.size()));
      const std::size_t start = bytes.size();
      bytes.insert(bytes.end(), type, type + 4);
      bytes.insert(bytes.end(), data.begin(), data.end());
      be(static_cast<std::uint32_t>(
          crc32(0, bytes.data() + start, static_cast<uInt>(bytes.size() - start))));
    };
    std::vector<std::uint8_t> header;
    // Width and height are both `side`, written big-endian.
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back((side >> shift) & 0xFF);
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back((side >> shift) & 0xFF);
    header.insert(header.end(), {1, 0, 0, 0, 0});  // 1 bit, grey
    chunk("IHDR", header);
    // Each row is a filter byte followed by (side + 7) / 8 zero bytes: 20000 gives 1 + 2500 = 2501
    // bytes.
    const std::vector<std::uint8_t> row(static_cast<std::size_t>(1 + (side + 7) / 8), 0);
    z_stream zs{};
    deflateInit(&zs, Z_BEST_SPEED);
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> buffer(1 << 16);
    // The loop runs side + 1 times; the last pass feeds nothing and uses Z_FINISH to end the
    // stream.
    for (int y = 0; y <= side; ++y) {
      zs.next_in = const_cast<Bytef*>(row.data());
      zs.avail_in = y < side ? static_cast<uInt>(row.size()) : 0;
      const int flush = y < side ? Z_NO_FLUSH : Z_FINISH;
      // Repeats while deflate fills the whole 64 KiB buffer, since a full buffer may mean more
      // output is pending.
      do {
        zs.next_out = buffer.data();
        zs.avail_out = static_cast<uInt>(buffer.size());
        deflate(&zs, flush);
        out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - zs.avail_out));
      } while (zs.avail_out == 0);
    }
    deflateEnd(&zs);
    chunk("IDAT", out);
    chunk("IEND", {});
    const std::string path = folder.Folder() + name;
    // The picture exists only as these bytes; no image of that size is allocated here.
    PutFileBytes(path, bytes);
    return path;
  }

  std::vector<std::string> Texts() const { return prompter.Texts(); }

  core::TZVMenu menu;
  ScratchFolder folder;
  ScriptedPrompter prompter;
  // Paths the image chooser hands out, front first.
  std::deque<std::string> chosen;
  // Answers for the target chooser, front first.
  std::deque<std::string> targets;
  std::vector<std::string> targetTitles;
  std::vector<int> tips;
  std::vector<std::string> topics;
  std::vector<std::string> retrieved;
  // What the default-program lookup answers.
  std::string viewerProgram;
  std::unique_ptr<editor::TfrmPropertiesCls> dialog;
};

}  // namespace corvale::testing
