// printing/export_files.h — where printed PDFs live: Exports/<account>/<32 random hex>.pdf
// under the start folder, and spreadsheets on their way to the browser:
// DownloadFolder/<account>/<32 random hex>.xls. The names tell nothing (no document, number, time or company), the
// browser reaches a file only through the session that published it, and a sweep removes
// files older than a day.
//
//   std::filesystem::path pdf = printing::newExportFile(site.startFolder, ctx.vBaseDeDatos);
//   printing::ExportSweeper sweeper(startFolder, {});   // for the life of the server
#pragma once
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <thread>

namespace printing {

struct ExportOptions {
  // A printed PDF (or a spreadsheet left behind) older than this is removed.
  std::chrono::minutes lifetime{24 * 60};
  // How often the server looks for such files.
  std::chrono::minutes sweepInterval{60};
};

// A new, unused path for one PDF of the account; creates the account's folder. Throws
// std::runtime_error when the account is not a plain database name.
std::filesystem::path newExportFile(const std::filesystem::path& startFolder, std::string_view account);

// Removes the PDFs under Exports/ last written before `before`; returns how many went.
// Problems are logged to stderr and the sweep goes on: it never throws.
std::size_t removeExportsOlderThan(const std::filesystem::path& startFolder,
                                   std::filesystem::file_time_type before);

// A new, unused path for one spreadsheet of the account under DownloadFolder/<account>/, with
// the extension given (".xls"); creates the folder. Throws like newExportFile.
std::filesystem::path newDownloadFile(const std::filesystem::path& startFolder, std::string_view account,
                                      std::string_view extension);

// Removes the spreadsheets under DownloadFolder/ last written before `before`: those a stopped
// server never got to send. Never throws.
std::size_t removeDownloadsOlderThan(const std::filesystem::path& startFolder,
                                     std::filesystem::file_time_type before);

// Sweeps at once and then every sweepInterval on a thread of its own, until destroyed.
class ExportSweeper {
 public:
  ExportSweeper(std::filesystem::path startFolder, ExportOptions options);
  ~ExportSweeper();
  ExportSweeper(const ExportSweeper&) = delete;
  ExportSweeper& operator=(const ExportSweeper&) = delete;

 private:
  void run();
  std::filesystem::path startFolder_;
  ExportOptions options_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace printing
