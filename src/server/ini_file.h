// server/ini_file.h — Windows-style INI files, read as the Windows profile functions read them:
// section and key names without regard to case, values trimmed and stripped of one pair of
// enclosing quotes. Text that is not UTF-8 is taken as Windows-1252.
#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace server {

using IniSection = std::map<std::string, std::string>;  // lower-case key -> value

// The keys of one section; nullopt when the file cannot be opened.
std::optional<IniSection> readIniSection(const std::filesystem::path& file, std::string_view section);

std::string lowerAscii(std::string_view text);

}  // namespace server
