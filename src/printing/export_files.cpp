/*
 * Names fresh export files and removes old ones. PDFs go under Exports/<account> and spreadsheets
 * under DownloadFolder/<account>, each named with a random token. ExportSweeper runs a background
 * thread that sweeps at once and then after every interval until it is destroyed. Each sweep
 * deletes files of those extensions older than the configured lifetime.
 */
#include "printing/export_files.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "ui/random.h"

namespace printing {

namespace fs = std::filesystem;

namespace {

fs::path exportsFolder(const fs::path& startFolder) { return startFolder / "Exports"; }
fs::path downloadsFolder(const fs::path& startFolder) { return startFolder / "DownloadFolder"; }

// Database names are letters, digits and underscores; anything else could leave the folder.
bool plainAccount(std::string_view account) {
  // Accepts 1 to 64 letters, digits or underscores, so the account cannot hold a separator or a
  // dot.
  return !account.empty() && account.size() <= 64 && std::all_of(account.begin(), account.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

void logProblem(const fs::path& path, const std::error_code& error) {
  std::cerr << "velquor: export sweep: " << path.string() << ": " << error.message() << '\n';
}

fs::path newFile(const fs::path& root, std::string_view account, std::string_view extension) {
  if (!plainAccount(account))
    throw std::runtime_error("La cuenta \"" + std::string(account) + "\" no tiene una carpeta de exportación válida.");
  fs::path folder = root / std::string(account);
  // Creates the account folder if it is missing. No error_code is passed, so a failure throws.
  fs::create_directories(folder);
  // The path is only named here; no file is created.
  return folder / (ui::randomToken() + std::string(extension));
}

std::size_t removeOlderThan(const fs::path& root, std::initializer_list<std::string_view> extensions,
                            fs::file_time_type before) {
  std::size_t removed = 0;
  std::error_code error;
  // A missing root means nothing has been exported yet, so the sweep returns 0 without logging.
  // Any other error opening the root is logged.
  fs::recursive_directory_iterator it(root, error), end;
  if (error) {
    if (error != std::errc::no_such_file_or_directory) logProblem(root, error);
    return 0;
  }
  // The error_code form of increment makes an unreadable entry log and end the sweep instead of
  // throwing. Files already removed still count.
  for (; it != end; it.increment(error)) {
    if (error) {
      logProblem(root, error);
      break;
    }
    const fs::directory_entry& entry = *it;
    // Only regular files whose extension, dot included and case included, appears in the list are
    // considered.
    if (!entry.is_regular_file(error) ||
        std::find(extensions.begin(), extensions.end(), entry.path().extension().string()) == extensions.end())
      continue;
    fs::file_time_type written = entry.last_write_time(error);
    if (error) {
      logProblem(entry.path(), error);
      continue;
    }
    // Files written at or after the cutoff are kept.
    if (written >= before) continue;
    // remove returns false without an error when the file is already gone. That file is neither
    // counted nor logged.
    if (fs::remove(entry.path(), error)) ++removed;
    else if (error) logProblem(entry.path(), error);
  }
  return removed;
}

}  // namespace

fs::path newExportFile(const fs::path& startFolder, std::string_view account) {
  return newFile(exportsFolder(startFolder), account, ".pdf");
}

std::size_t removeExportsOlderThan(const fs::path& startFolder, fs::file_time_type before) {
  return removeOlderThan(exportsFolder(startFolder), {".pdf"}, before);
}

fs::path newDownloadFile(const fs::path& startFolder, std::string_view account, std::string_view extension) {
  return newFile(downloadsFolder(startFolder), account, extension);
}

std::size_t removeDownloadsOlderThan(const fs::path& startFolder, fs::file_time_type before) {
  return removeOlderThan(downloadsFolder(startFolder), {".xls", ".xlsx"}, before);
}

ExportSweeper::ExportSweeper(fs::path startFolder, ExportOptions options)
    : startFolder_(std::move(startFolder)), options_(options), thread_([this] { run(); }) {}

// stopping_ is set under the lock and then notified, so a thread waiting in run wakes at once.
// join waits for any sweep in progress to finish.
ExportSweeper::~ExportSweeper() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void ExportSweeper::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    // The lock is released during file work, so the destructor can set stopping_ without waiting
    // for a sweep to end.
    lock.unlock();
    // The cutoff is now minus the lifetime, and both folders use it. With a one-hour lifetime,
    // files last written more than an hour ago are removed.
    auto before = fs::file_time_type::clock::now() - options_.lifetime;
    std::size_t removed = removeExportsOlderThan(startFolder_, before);
    if (removed > 0) std::cerr << "velquor: removed " << removed << " printed PDF files past their lifetime\n";
    removed = removeDownloadsOlderThan(startFolder_, before);
    if (removed > 0) std::cerr << "velquor: removed " << removed << " spreadsheets never sent\n";
    lock.lock();
    // The predicate ends the wait early once stopping_ is set and ignores spurious wakeups. The
    // loop then checks stopping_ again.
    wake_.wait_for(lock, options_.sweepInterval, [this] { return stopping_; });
  }
}

}  // namespace printing
