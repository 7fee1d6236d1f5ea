#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "masterdata/template_folder.h"

namespace fs = std::filesystem;

class TemplateFolderTest : public ::testing::Test {
 protected:
  TemplateFolderTest() : start(fs::temp_directory_path() / ("vq_templates_" + std::to_string(::getpid()))) {
    fs::create_directories(start / "Reports" / "Originales" / "Sub");
    std::ofstream(start / "Reports" / "Originales" / "FV.fr3") << "<report/>";
    std::ofstream(start / "Reports" / "Originales" / "Sub" / "CT.fr3") << "<report/>";
  }
  ~TemplateFolderTest() override { fs::remove_all(start); }
  fs::path start;
};

TEST_F(TemplateFolderTest, CopiesTheOriginalsAndRemovesOnlyItsOwnAccountsFolder) {
  masterdata::createTemplateFolder(start, "900123456-7", "cuenta_a");
  EXPECT_TRUE(fs::exists(start / "Reports" / "900123456-7" / "Sub" / "CT.fr3"));
  masterdata::removeTemplateFolder(start, "900123456-7", "cuenta_b");
  EXPECT_TRUE(fs::exists(start / "Reports" / "900123456-7" / "FV.fr3"));
  masterdata::removeTemplateFolder(start, "900123456-7", "cuenta_a");
  EXPECT_FALSE(fs::exists(start / "Reports" / "900123456-7"));
  EXPECT_TRUE(fs::exists(start / "Reports" / "Originales" / "FV.fr3"));
}

// Another account registering the same NIT would overwrite, and later delete, these templates.
TEST_F(TemplateFolderTest, AFolderOfAnotherAccountIsRefused) {
  masterdata::createTemplateFolder(start, "800100200", "cuenta_a");
  std::ofstream(start / "Reports" / "800100200" / "FV.fr3") << "<report custom='1'/>";
  EXPECT_EQ(masterdata::templateFolderRefusal(start, "800100200", "cuenta_a"), "");
  EXPECT_NE(masterdata::templateFolderRefusal(start, "800100200", "cuenta_b"), "");
  EXPECT_THROW(masterdata::createTemplateFolder(start, "800100200", "cuenta_b"), std::runtime_error);
  std::ifstream in(start / "Reports" / "800100200" / "FV.fr3");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<report custom='1'/>");
}

TEST_F(TemplateFolderTest, NitsThatCouldNameAnotherFolderAreRefusedAndNeverRemoved) {
  for (const char* nit : {"", "..", ".", "Originales", "originales", "../x", "/tmp", "a b", "9001&del", "a\\b",
                          "123456789012345678901"}) {
    EXPECT_NE(masterdata::templateFolderRefusal(start, nit, "cuenta_a"), "") << nit;
    masterdata::removeTemplateFolder(start, nit, "cuenta_a");
  }
  EXPECT_TRUE(fs::exists(start / "Reports" / "Originales" / "FV.fr3"));
}
