#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

class QString;

// File access of the tool: whole files in, files out only when completely written.
namespace corvale::cli {

// A path from the command line as the host's file system spells it.
std::filesystem::path HostPath(const QString& argument);

// Why a path cannot be opened for reading ("No such file or directory", "Is a directory", "not a
// regular file" for a FIFO or a device, which would block or never end), or empty when it can.
// Nothing is read, and opening never waits.
std::string ReadProblem(const std::filesystem::path& path);

// The whole file; false with the system's reason in error.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
                   std::string& error);
// length bytes from offset; false when the file does not hold them.
bool ReadFileRange(const std::filesystem::path& path, std::int64_t offset, std::int64_t length,
                   std::vector<std::uint8_t>& bytes, std::string& error);

// Writes bytes into a fresh file beside path and renames it over path only once every byte is
// written, so a failure leaves any old file as it was. Replaces an existing file.
bool WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                        std::filesystem::perms perms, std::string& error);

}  // namespace corvale::cli
