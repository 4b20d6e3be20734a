// corvale-pack-setup OUTPUT SETUP SELF_NAME [FILE NAME]...: the installer's build step. OUTPUT is
// the SETUP program followed by the payload: the self entry SELF_NAME, then each FILE stored
// under its bare NAME, and the trailer. OUTPUT is written beside itself and renamed into place.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/formats/payload.h"

namespace {

bool ReadAll(const char* path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

int Fail(const std::string& why) {
  std::fprintf(stderr, "corvale-pack-setup: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || (argc - 4) % 2 != 0) {
    std::fprintf(stderr,
                 "usage: corvale-pack-setup OUTPUT SETUP SELF_NAME FILE NAME [FILE NAME]...\n");
    return 1;
  }
  std::vector<std::uint8_t> program;
  if (!ReadAll(argv[2], program)) return Fail(std::string("cannot read ") + argv[2]);
  std::vector<corvale::core::PayloadFile> files;
  for (int i = 4; i + 1 < argc; i += 2) {
    corvale::core::PayloadFile file;
    file.name = argv[i + 1];
    if (!ReadAll(argv[i], file.content)) return Fail(std::string("cannot read ") + argv[i]);
    files.push_back(std::move(file));
  }
  const auto payload = corvale::core::BuildPayload(program, argv[3], files);
  if (!payload) return Fail("every name must be a bare file name and every file below 4 GB");

  const std::filesystem::path output(argv[1]);
  const std::filesystem::path partial = output.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(payload->data()),
              static_cast<std::streamsize>(payload->size()));
    if (!out.flush()) return Fail("cannot write " + partial.string());
  }
  std::error_code ec;
  std::filesystem::permissions(partial, std::filesystem::perms(0755),
                               std::filesystem::perm_options::replace, ec);
  std::filesystem::rename(partial, output, ec);
  if (ec) return Fail("cannot write " + output.string() + ": " + ec.message());
  return 0;
}
