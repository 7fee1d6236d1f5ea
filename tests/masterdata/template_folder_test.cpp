/*
 * Tests for masterdata::TemplateFolders, which keeps one report-template folder per NIT under
 * Reports, copied from Reports/Originales and claimed by one account in the carpetas_plantillas
 * table. The fixture builds a small originals tree in a temporary directory and connects to the
 * shared global database. Each test creates, checks or removes folders through
 * createTemplateFolder, templateFolderRefusal and removeTemplateFolder, then reads the disk and
 * the claim table. Cleanup deletes only the claims whose NIT carries this run's tag.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "masterdata/template_folder.h"
#include "server/schema.h"
#include "support/test_database.h"

namespace fs = std::filesystem;

class TemplateFolderTest : public ::testing::Test {
 protected:
  // The directory name carries the process id, so concurrent runs on one machine get separate
  // trees. Placing one original inside a subfolder lets the tests check that the copy is
  // recursive.
  TemplateFolderTest() : start(fs::temp_directory_path() / ("vq_templates_" + std::to_string(::getpid()))) {
    server::ensureManager(manager);
    fs::create_directories(start / "Reports" / "Originales" / "Sub");
    std::ofstream(start / "Reports" / "Originales" / "FV.fr3") << "<report/>";
    std::ofstream(start / "Reports" / "Originales" / "Sub" / "CT.fr3") << "<report/>";
  }
  // Claims are deleted by the tag prefix, so only this process's rows leave the shared table. The
  // files go with the whole temporary tree.
  ~TemplateFolderTest() override {
    fs::remove_all(start);
    manager.query("DELETE FROM carpetas_plantillas WHERE Nit LIKE :Nits").bind("Nits", tag + "%").execute();
  }
  // NITs of this run only: the global database is shared by every test.
  std::string nit(std::string_view suffix) const { return tag + std::string(suffix); }
  // Returns the account that claims the NIT, or an empty string when no row exists. The tests read
  // that empty string as unclaimed.
  std::string owner(const std::string& nit) {
    auto row = manager.query("SELECT BaseDeDatos FROM carpetas_plantillas WHERE Nit = :Nit").bind("Nit", nit).optional();
    return row ? (*row)[0].text() : "";
  }

  fs::path start;
  std::string tag = "T" + std::to_string(::getpid()) + "-";
  db::Connection manager{vq::test::serverSettings()};
  // Declared after start and manager, so both are built before this initializer passes them in.
  // Moving it above them would hand it an empty path or an unbuilt connection.
  masterdata::TemplateFolders folders{start, manager};
};

TEST_F(TemplateFolderTest, CopiesTheOriginalsAndRemovesOnlyItsOwnAccountsFolder) {
  std::string a = nit("7");
  masterdata::createTemplateFolder(folders, a, "cuenta_a");
  EXPECT_TRUE(fs::exists(start / "Reports" / a / "Sub" / "CT.fr3"));
  EXPECT_EQ(owner(a), "cuenta_a");
  // A removal requested by an account that does not own the folder leaves the folder in place.
  masterdata::removeTemplateFolder(folders, a, "cuenta_b");
  EXPECT_TRUE(fs::exists(start / "Reports" / a / "FV.fr3"));
  masterdata::removeTemplateFolder(folders, a, "cuenta_a");
  EXPECT_FALSE(fs::exists(start / "Reports" / a));
  EXPECT_EQ(owner(a), "");
  EXPECT_TRUE(fs::exists(start / "Reports" / "Originales" / "FV.fr3"));
}

// Templates shipped after the company was made reach it; its own edits stay.
TEST_F(TemplateFolderTest, AnExistingFolderGetsOnlyTheOriginalsItLacks) {
  std::string a = nit("8");
  masterdata::createTemplateFolder(folders, a, "cuenta_a");
  // The folder's FV.fr3 is edited, then RV.fr3 is added to the originals. The second create must
  // copy RV.fr3 and must not overwrite the edit.
  std::ofstream(start / "Reports" / a / "FV.fr3") << "<report editada/>";
  std::ofstream(start / "Reports" / "Originales" / "RV.fr3") << "<report/>";
  masterdata::createTemplateFolder(folders, a, "cuenta_a");
  EXPECT_TRUE(fs::exists(start / "Reports" / a / "RV.fr3"));
  std::ifstream fv(start / "Reports" / a / "FV.fr3");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(fv), {}), "<report editada/>");
  masterdata::removeTemplateFolder(folders, a, "cuenta_a");
}

// Another account registering the same NIT would overwrite, and later delete, these templates.
TEST_F(TemplateFolderTest, AFolderOfAnotherAccountIsRefused) {
  std::string a = nit("8");
  masterdata::createTemplateFolder(folders, a, "cuenta_a");
  std::ofstream(start / "Reports" / a / "FV.fr3") << "<report custom='1'/>";
  // An empty refusal means the account may use the folder, and any other text is the reason it may
  // not.
  EXPECT_EQ(masterdata::templateFolderRefusal(folders, a, "cuenta_a"), "");
  EXPECT_NE(masterdata::templateFolderRefusal(folders, a, "cuenta_b"), "");
  EXPECT_THROW(masterdata::createTemplateFolder(folders, a, "cuenta_b"), std::runtime_error);
  std::ifstream in(start / "Reports" / a / "FV.fr3");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<report custom='1'/>");

  // The claim is the account's even when its folder is gone from the disk.
  fs::remove_all(start / "Reports" / a);
  EXPECT_NE(masterdata::templateFolderRefusal(folders, a, "cuenta_b"), "");
  // A folder nobody claimed is nobody's to take.
  fs::create_directories(start / "Reports" / nit("9"));
  EXPECT_NE(masterdata::templateFolderRefusal(folders, nit("9"), "cuenta_a"), "");
}

// Folders made before the global database kept the owners named theirs in a file.
TEST_F(TemplateFolderTest, AnOwnerFileOfAnOlderFolderIsRecorded) {
  std::string a = nit("10");
  fs::create_directories(start / "Reports" / a);
  std::ofstream(start / "Reports" / a / ".propietario") << "cuenta_a";
  // The refusal check itself reads the legacy .propietario file and stores the claim, as the
  // owner() read right after shows.
  EXPECT_NE(masterdata::templateFolderRefusal(folders, a, "cuenta_b"), "");
  EXPECT_EQ(owner(a), "cuenta_a");
  EXPECT_EQ(masterdata::templateFolderRefusal(folders, a, "cuenta_a"), "");
}

TEST_F(TemplateFolderTest, NitsThatCouldNameAnotherFolderAreRefusedAndNeverRemoved) {
  // The list covers empty, dot, reserved (in either case), traversal, absolute, spaced, shell-like
  // and backslash NITs, plus one 21 characters long. Each must be refused, and removing it must
  // leave the originals intact.
  for (const char* bad : {"", "..", ".", "Originales", "originales", "../x", "/tmp", "a b", "9001&del", "a\\b",
                          "123456789012345678901"}) {
    EXPECT_NE(masterdata::templateFolderRefusal(folders, bad, "cuenta_a"), "") << bad;
    masterdata::removeTemplateFolder(folders, bad, "cuenta_a");
  }
  EXPECT_TRUE(fs::exists(start / "Reports" / "Originales" / "FV.fr3"));
}
