/*
 * Checks what becomes of exported files. Marking a download sent, expiring resources or ending the
 * session must each delete the file and leave the account's download folder empty. FileSizeLimit
 * makes writing fail part way, and each export must then report an error, offer nothing, leave no
 * file or audit row, and still work once the limit is lifted. A last test checks how
 * nombreDescarga builds a download name from a NIT.
 */
#include <sys/resource.h>

#include <csignal>
#include <functional>

#include "export_fixture.h"
#include "masterdata/TListadoProductosForm.h"

using printing::FormatoHoja;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

namespace {

// Counts the entries of a folder; a folder that cannot be opened counts as 0, and a failed step
// stops the count.
std::size_t files(const std::filesystem::path& folder) {
  std::error_code error;
  std::size_t n = 0;
  for (auto it = std::filesystem::directory_iterator(folder, error); !error && it != std::filesystem::directory_iterator();
       ++it)
    ++n;
  return n;
}

TEST_F(ExportTest, TheFileIsGoneOnceSentExpiredOrItsSessionEnded) {
  addProduct("P1", "Arroz Diana", 1000);
  auto& s = loginMaster();
  auto f = s.open<TListadoProductosForm>();
  s.runDueTimers();
  struct Case {
    const char* how;
    std::function<void(const Exportado&)> withdraw;
  };
  // Each case withdraws a fresh export in its own way: marking its resource sent, expiring
  // resources, or ending the session.
  for (const Case& c : {Case{"sent", [&](const Exportado& x) { s.dispatch().resourceSent(idDe(x)); }},
                        Case{"expired", [&](const Exportado&) { s.dispatch().expireResources(0, 0); }},
                        Case{"session ended", [&](const Exportado&) { s.dispatch().end(); }}}) {
    auto x = exportar(s, f, FormatoHoja::Xlsx);
    ASSERT_TRUE(std::filesystem::exists(x.archivo)) << c.how;
    c.withdraw(x);
    EXPECT_FALSE(std::filesystem::exists(x.archivo)) << c.how;
    // The account's download folder must be empty too, so no other file is left behind.
    EXPECT_EQ(files(carpeta(s)), 0u) << c.how;
  }
}

// The disk refuses the file half-way (a file size limit stands in for a full disk).
class FileSizeLimit {
 public:
  // Keeps the current limits, ignores SIGXFSZ so that an oversized write fails instead of ending
  // the process, and lowers only the soft limit to the given bytes.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{bytes, saved_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Restores the saved limits and the previous SIGXFSZ handler when the scope ends.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

TEST_F(ExportTest, AFileTheDiskRefusesIsRemovedAndSaidAndNothingElseBreaks) {
  // 400 long-named products push each file well past 4096 bytes.
  for (int i = 0; i < 400; ++i) addProduct("P" + std::to_string(i), "Producto de nombre largo número " + std::to_string(i), i);
  auto& s = loginMaster();
  auto f = s.open<TListadoProductosForm>();
  s.runDueTimers();
  for (FormatoHoja formato : {FormatoHoja::Xls, FormatoHoja::Xlsx}) {
    s.clearMessages();
    {
      FileSizeLimit limit(4096);
      f.click("bExportar");
      s.form("TExportarForm").click(formato == FormatoHoja::Xls ? "bXls" : "bXlsx");
    }
    EXPECT_THAT(s.messages(), ElementsAre(StartsWith("ERROR: No se pudo escribir el archivo de Excel")));
    EXPECT_THAT(s.downloads(), IsEmpty());
    EXPECT_EQ(files(carpeta(s)), 0u);
  }
  // The failed exports write no audit row.
  EXPECT_THAT(auditoria(), IsEmpty());
  auto x = exportar(s, f, FormatoHoja::Xls);
  // 401 rows: the header and the 400 products.
  EXPECT_EQ(vq::test::readXls(x.archivo)["rows"].size(), 401u);
  EXPECT_THAT(auditoria(), ElementsAre("EXPORTA PRODUCTOS A EXCEL|PRODUCTOS|VARIOS"));
}

TEST(ExportName, OnlyPlainCharactersOfTheNitReachTheName) {
  struct Case {
    const char* nit;
    FormatoHoja formato;
    const char* nombre;
  };
  // Dots and dashes stay, while slashes, blanks and quotes are dropped; for Xlsx the .xls suffix
  // becomes .xlsx.
  for (const Case& c : {Case{"900.123.456-7", FormatoHoja::Xls, "900.123.456-7-Productos.xls"},
                        Case{"../../etc/x y\"", FormatoHoja::Xls, "....etcxy-Productos.xls"},
                        Case{"900", FormatoHoja::Xlsx, "900-Productos.xlsx"}})
    EXPECT_EQ(printing::nombreDescarga(c.nit, "-Productos.xls", c.formato), c.nombre) << c.nit;
}

}  // namespace
