// Reads any bytes as the RTF of a menu text. The text read must survive being written and read
// again: same paragraphs, same characters, same formatting.
#include <stdlib.h>

#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

namespace {

// Documents need fonts, fonts need an application; one for the whole run, never torn down.
void EnsureApplication() {
  static QGuiApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz_rtf_reader";
    static char* argv[] = {name, nullptr};
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvale::richtext;
  EnsureApplication();
  const std::string_view rtf(reinterpret_cast<const char*>(data), size);
  QTextDocument document;
  ReadRtf(rtf, document);

  const std::string written = WriteRtf(document);
  QTextDocument again;
  ReadRtf(written, again);
  if (again.blockCount() != document.blockCount() ||
      again.toPlainText() != document.toPlainText()) {
    std::abort();
  }
  // Once written, the form is settled: writing what was read back gives the same bytes, so
  // fonts, sizes, styles, colours and alignment survived.
  if (WriteRtf(again) != written) std::abort();
  return 0;
}
