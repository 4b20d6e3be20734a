// Rich text rendered into the picture of an accessory text, as the editor does for every button
// whenever a menu's texts or shadow change. main is in qt_benchmark_main.cpp.
#include <benchmark/benchmark.h>

#include <QTextDocument>
#include <string>

#include "richtext/renderpng.h"
#include "richtext/rtfreader.h"

namespace {

// Two centred lines in two fonts and colours, as a typical accessory text.
const std::string kAccessoryText =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}"
    "{\\f1\\fnil\\fcharset0 Arial;}}\r\n{\\colortbl ;\\red255\\green255\\blue0;\\red255\\green255"
    "\\blue255;}\r\n\\viewkind4\\uc1\\pard\\qc\\cf1\\b\\f0\\fs28 Install the Program\\par\r\n"
    "\\cf2\\b0\\f1\\fs20 Sets up the application and its tutorials on this computer; about "
    "40 MB are needed.\\par\r\n}\r\n";

constexpr int kWidth = 300;
constexpr int kHeight = 150;
constexpr std::uint32_t kBackground = 0x00402020;
constexpr int kShadowDepth = 3;

// From the menu's RTF to the PNG the menu file stores: reading, layout, drawing, encoding.
void BM_RenderRichTextPng_FromRtf(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(corvale::richtext::RenderRichTextPng(
        kAccessoryText, kWidth, kBackground, kShadowDepth, kHeight));
  }
}
BENCHMARK(BM_RenderRichTextPng_FromRtf)->Unit(benchmark::kMicrosecond);

// From a text control's document, as when the author edits the text.
void BM_RenderRichTextPng_FromDocument(benchmark::State& state) {
  QTextDocument document;
  corvale::richtext::ReadRtf(kAccessoryText, document);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        corvale::richtext::RenderRichTextPng(document, kWidth, kBackground, kShadowDepth, kHeight));
  }
}
BENCHMARK(BM_RenderRichTextPng_FromDocument)->Unit(benchmark::kMicrosecond);

// The pixels alone, without the PNG encoding.
void BM_RenderRichTextImage(benchmark::State& state) {
  QTextDocument document;
  corvale::richtext::ReadRtf(kAccessoryText, document);
  for (auto _ : state) {
    benchmark::DoNotOptimize(corvale::richtext::RenderRichTextImage(document, kWidth, kBackground,
                                                                    kShadowDepth, kHeight));
  }
}
BENCHMARK(BM_RenderRichTextImage)->Unit(benchmark::kMicrosecond);

void BM_ReadRtf(benchmark::State& state) {
  for (auto _ : state) {
    QTextDocument document;
    corvale::richtext::ReadRtf(kAccessoryText, document);
    benchmark::DoNotOptimize(document.characterCount());
  }
}
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMicrosecond);

}  // namespace
