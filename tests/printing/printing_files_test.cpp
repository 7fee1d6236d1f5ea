/*
 * Tests the printing helpers that need no session: the paper chosen for a format and line count,
 * barcode text and timestamped names, export and download file names and their sweep, per-company
 * template lookup, and the print lane's limit on concurrent jobs. Folder makes a temporary
 * directory with a random name and removes it, with all it holds, when it goes out of scope, so
 * each test starts from an empty tree. read returns a file's whole contents for comparing template
 * copies.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "printing/company_templates.h"
#include "printing/export_files.h"
#include "printing/print_lane.h"
#include "printing/print_variables.h"
#include "ui/random.h"

using testing::MatchesRegex;

namespace {

namespace fs = std::filesystem;

class Folder {
 public:
  // A random token per folder keeps folders of different tests and runs apart.
  Folder() : path_(fs::temp_directory_path() / ("vq-printing-" + ui::randomToken())) { fs::create_directories(path_); }
  ~Folder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  // Missing parent folders are created first, so a nested path such as Exports/a/viejo.pdf takes
  // one call; the full path is returned for the time changes that follow.
  fs::path write(const fs::path& relative, const std::string& content) const {
    fs::create_directories((path_ / relative).parent_path());
    std::ofstream(path_ / relative) << content;
    return path_ / relative;
  }

 private:
  fs::path path_;
};

std::string read(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PrintVariables, PapelUnderEachFormat) {
  struct Case {
    std::string formato;
    std::size_t lineas;
    std::optional<std::string> papel;
  };
  // Automatico gives Media Carta for 0 to 9 lines and no paper from 10 lines on; a named format
  // gives its own paper whatever the count.
  for (const Case& c : {Case{"Automatico", 0, "Media Carta"}, Case{"Automatico", 9, "Media Carta"},
                        Case{"Automatico", 10, std::nullopt}, Case{"Automatico", 60, std::nullopt},
                        Case{"Carta", 2, "Carta"}, Case{"Media Carta", 40, "Media Carta"}, Case{"Pos", 12, "Pos"}})
    EXPECT_EQ(printing::papel(c.formato, c.lineas), c.papel) << c.formato << " " << c.lineas;
}

TEST(PrintVariables, BarcodeAndTimedNames) {
  // The document code is upper-cased ("fv" becomes FV) and the number is written as plain digits.
  EXPECT_EQ(printing::barcode("Panadería Sol", "Centro", 12, "fv"), "(EMP)Panadería Sol(SUC)Centro(NUM)12(DOC)FV");
  // tm_year counts from 1900 and tm_mon from 0; tm_isdst = -1 lets mktime settle daylight saving.
  // The name gets day-month-year and hour-minute-second appended, each part as two digits joined
  // by dashes.
  std::tm t{.tm_sec = 7, .tm_min = 5, .tm_hour = 14, .tm_mday = 9, .tm_mon = 2, .tm_year = 124, .tm_isdst = -1};
  EXPECT_EQ(printing::nombreConHora("Factura de Venta No.12", std::mktime(&t)),
            "Factura de Venta No.12 09-03-24 14-05-07");
}

TEST(ExportFiles, EachPrintGetsAnUnguessableNameInItsAccountsFolder) {
  Folder start;
  // Two calls for the same account must give different names: 32 hex digits plus .pdf, under
  // Exports/<account>.
  fs::path a = printing::newExportFile(start.path(), "u900123_empresa");
  fs::path b = printing::newExportFile(start.path(), "u900123_empresa");
  EXPECT_NE(a, b);
  EXPECT_EQ(a.parent_path(), start.path() / "Exports" / "u900123_empresa");
  EXPECT_TRUE(fs::is_directory(a.parent_path()));
  EXPECT_THAT(a.filename().string(), MatchesRegex("[0-9a-f]{32}\\.pdf"));
  // Empty names, "..", path separators, spaces and backslashes all throw; the check after the loop
  // confirms no folder was made outside.
  for (const char* bad : {"", "..", "../otra", "a/b", "a b", "x\\y"})
    EXPECT_THROW(printing::newExportFile(start.path(), bad), std::runtime_error) << bad;
  EXPECT_FALSE(fs::exists(start.path() / "otra"));
}

TEST(ExportFiles, TheSweepRemovesOnlyPdfsOlderThanTheLimit) {
  Folder start;
  fs::path old = start.write("Exports/a/viejo.pdf", "%PDF");
  fs::path fresh = start.write("Exports/b/nuevo.pdf", "%PDF");
  fs::path other = start.write("Exports/a/nota.txt", "x");
  // The old files are set 25 hours back and the cutoff is 24 hours back, so only they fall before
  // it.
  const auto now = fs::file_time_type::clock::now();
  fs::last_write_time(old, now - std::chrono::hours(25));
  fs::last_write_time(other, now - std::chrono::hours(25));
  // The count of removed files is returned: 1, because nota.txt is as old but is not a PDF and
  // nuevo.pdf is newer than the cutoff.
  EXPECT_EQ(printing::removeExportsOlderThan(start.path(), now - std::chrono::hours(24)), 1u);
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_TRUE(fs::exists(other));
  // An existing comment covers this.
  Folder empty;  // no Exports/ yet: nothing to do, nothing thrown
  EXPECT_EQ(printing::removeExportsOlderThan(empty.path(), now), 0u);
}

TEST(ExportFiles, SpreadsheetsLeftInTheDownloadFolderAreSweptToo) {
  Folder start;
  // The extension is given by the caller; the file lands under DownloadFolder/<account> with the
  // same 32-hex-digit naming.
  fs::path xls = printing::newDownloadFile(start.path(), "cuenta_1", ".xls");
  EXPECT_EQ(xls.parent_path(), start.path() / "DownloadFolder" / "cuenta_1");
  EXPECT_THAT(xls.filename().string(), MatchesRegex("[0-9a-f]{32}\\.xls"));
  std::ofstream(xls) << "x";
  fs::path xlsx = start.write("DownloadFolder/cuenta_1/b.xlsx", "x");
  fs::path fresh = start.write("DownloadFolder/cuenta_1/c.xls", "x");
  const auto now = fs::file_time_type::clock::now();
  for (const fs::path& old : {xls, xlsx}) fs::last_write_time(old, now - std::chrono::hours(25));
  // Both the .xls and the .xlsx are past the cutoff, so 2 are removed while c.xls stays.
  EXPECT_EQ(printing::removeDownloadsOlderThan(start.path(), now - std::chrono::hours(24)), 2u);
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_THROW(printing::newDownloadFile(start.path(), "../x", ".xls"), std::runtime_error);
}

TEST(CompanyTemplates, AFolderGetsTheOriginalsItLacksAndKeepsItsOwnEdits) {
  Folder start;
  start.write("Reports/Originales/Listado de usuarios.fr3", "original usuarios");
  start.write("Reports/Originales/Factura de Venta.fr3", "original factura");
  start.write("Reports/900123/Factura de Venta.fr3", "editada");

  // The company's own edited copy wins over the original of the same name.
  auto factura = printing::companyTemplate(start.path(), "900123", "Factura de Venta");
  EXPECT_EQ(read(factura.path), "editada");
  // A template the company folder lacks is copied there from Originales, and the returned path and
  // folder point at the copy.
  auto usuarios = printing::companyTemplate(start.path(), "900123", "Listado de usuarios");
  EXPECT_EQ(usuarios.path, start.path() / "Reports/900123/Listado de usuarios.fr3");
  EXPECT_EQ(usuarios.folder, start.path() / "Reports/900123");
  EXPECT_EQ(read(usuarios.path), "original usuarios");

  // With no company folder, the original's path is returned and no folder is created.
  auto sinCarpeta = printing::companyTemplate(start.path(), "800555", "Factura de Venta");
  EXPECT_EQ(sinCarpeta.path, start.path() / "Reports/Originales/Factura de Venta.fr3");
  EXPECT_FALSE(fs::exists(start.path() / "Reports/800555"));

  // Company ids that are empty or hold ".." or a separator throw runtime_error, as export account
  // names do.
  for (const char* bad : {"", "..", "../900123", "a/b"})
    EXPECT_THROW(printing::companyTemplate(start.path(), bad, "Factura de Venta"), std::runtime_error) << bad;
}

}  // namespace

// However many sessions print at once, no more run together than the lane has threads, and
// what a print throws reaches the session that asked for it.
TEST(PrintLane, RunsNoMoreAtOnceThanItsThreadsAndHandsBackFailures) {
  // Two threads against eight concurrent callers, so jobs must wait for a free thread.
  printing::PrintLane lane(2);
  std::atomic<int> running{0}, most{0};
  std::vector<std::thread> sessions;
  for (int i = 0; i < 8; ++i)
    sessions.emplace_back([&] {
      lane.run([&] {
        int now = ++running;
        // Raises most to now unless another job already stored a larger value;
        // compare_exchange_weak reloads seen on each failure, so the loop ends once most is at
        // least now.
        for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        // The sleep keeps each job running long enough to overlap others, so the limit of two is
        // really exercised.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        --running;
      });
    });
  for (auto& t : sessions) t.join();
  EXPECT_LE(most.load(), 2);
  EXPECT_GE(most.load(), 1);
  // An exception thrown inside a job reaches the caller of run.
  EXPECT_THROW(lane.run([] { throw std::runtime_error("plantilla rota"); }), std::runtime_error);
}
