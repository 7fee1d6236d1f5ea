// A print over its budget stops with a message for the screen and leaves no PDF; FileLink
// pictures come only from the company's template folder.
#include <gtest/gtest.h>

#include "pdf_probe.h"
#include "report/qr_image.h"

namespace report {
namespace {

using test::Scratch;

// The script sits inside an XML attribute, so callers write its line breaks as &#13;&#10;.
std::string page(const std::string& bands, const std::string& script = "") {
  return "<TfrxReport ScriptText.Text=\"" + script + "\"><TfrxReportPage Name=\"P\">" + bands +
         "</TfrxReportPage></TfrxReport>";
}

// The band has a RowCount and no dataset; rows() replaces %ROWS% with the count.
const std::string kRows =
    "<TfrxMasterData Name=\"Filas\" Height=\"20\" Width=\"700\" RowCount=\"%ROWS%\">"
    "<TfrxMemoView Name=\"Linea\" Width=\"300\" Height=\"20\" Text=\"[Line]\"/></TfrxMasterData>";

std::string rows(int count, int height = 20) {
  std::string xml = kRows;
  // 6 is the length of "%ROWS%" and 11 that of Height="20"; find takes the first Height, the
  // band's, so the memo keeps 20.
  xml.replace(xml.find("%ROWS%"), 6, std::to_string(count));
  xml.replace(xml.find("Height=\"20\""), 11, "Height=\"" + std::to_string(height) + "\"");
  return page(xml);
}

// scratch.path("") names the folder itself; any regular file besides the template, such as
// out.pdf, counts as left behind, while subfolders are ignored.
bool leftNothing(const Scratch& scratch) {
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path("")))
    if (entry.path().filename() != "template.fr3" && entry.is_regular_file()) return false;
  return true;
}

TEST(PrintBudget, APrintOverBudgetStopsWithItsMessageAndLeavesNoPdf) {
  const struct {
    const char* label;
    std::string xml;
    void (*limit)(PrintRequest&);
    const char* message;
  } cases[] = {
      {"script steps", page("", "var x: Integer;&#13;&#10;begin while True do x := x + 1; end."),
       [](PrintRequest& r) { r.budget.scriptSteps = 1000; },
       "El reporte superó el límite de 1000 pasos de su script"},
      {"pages", rows(100, 400), [](PrintRequest& r) { r.budget.pages = 3; },
       "El reporte superó el límite de 3 páginas"},
      {"rows of a band", rows(5000), [](PrintRequest& r) { r.budget.rowsPerDataset = 1000; },
       "El reporte superó el límite de 1000 filas en los datos Filas"},
      {"rows of a screen's row set", rows(1), [](PrintRequest& r) {
         r.budget.rowsPerDataset = 10;
         // 11 rows against a limit of 10; the template never reads Clientes, yet the print must
         // still fail on that row set.
         r.rowSets = {{"Clientes", Dataset{{{"Nombre", FieldType::Text}}, std::vector<std::vector<Value>>(11, {Value("x")})}}};
       },
       "El reporte superó el límite de 10 filas en los datos Clientes"},
      {"time", rows(10), [](PrintRequest& r) { r.budget.wallTime = std::chrono::milliseconds(0); },
       "El reporte superó el límite de 0 segundos de preparación"},
      {"template size", rows(10), [](PrintRequest& r) { r.budget.templateBytes = 100; },
       "La plantilla supera el límite de 100 bytes"},
  };
  for (const auto& c : cases) {
    // A new Scratch per case, so leftNothing sees only that case's output.
    Scratch scratch;
    PrintRequest request;
    c.limit(request);
    const PrintResult result = test::printXml(scratch, c.xml, request);
    EXPECT_FALSE(result.ok) << c.label;
    EXPECT_EQ(result.error.rfind(c.message, 0), 0u) << c.label << ": " << result.error;
    EXPECT_TRUE(leftNothing(scratch)) << c.label;
  }
}

TEST(PrintBudget, TheDefaultsPrintLongReports) {
  Scratch scratch;
  // 3000 rows of 20 points under the default budget must print and spread over more than 50 pages.
  const PrintResult result = test::printXml(scratch, rows(3000));
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_GT(result.pages, 50);
}

// A picture view that links `link`, for FileLink tests.
std::string linking(const std::string& link) {
  return page("<TfrxReportTitle Name=\"T\" Height=\"60\" Width=\"700\">"
              "<TfrxPictureView Name=\"Logo\" Width=\"60\" Height=\"60\" FileLink=\"" + link + "\"/>"
              "<TfrxMemoView Name=\"M\" Left=\"80\" Width=\"300\" Height=\"20\" Text=\"Empresa\"/></TfrxReportTitle>");
}

TEST(PictureLink, ReadsOnlyFromTheCompanyTemplateFolder) {
  Scratch scratch;
  const std::string logo = qrImage("900123");
  // Setup: logo.bmp inside the company folder, grande.bmp inside but 200 bytes longer, fuera.bmp
  // outside, and two links inside leading out, enlace.bmp to fuera.bmp and arriba to the scratch
  // folder.
  std::filesystem::create_directories(scratch.path("empresa/logos"));
  scratch.write("empresa/logos/logo.bmp", logo);
  scratch.write("empresa/grande.bmp", logo + std::string(200, '\0'));
  scratch.write("fuera.bmp", logo);
  std::filesystem::create_symlink(scratch.path("fuera.bmp"), scratch.path("empresa/enlace.bmp"));
  std::filesystem::create_symlink(scratch.path(""), scratch.path("empresa/arriba"));
  const std::string inside = scratch.path("empresa/logos/logo.bmp").string();
  const std::string outside = "está fuera de la carpeta de plantillas de la empresa";
  // Accepted links stay inside after resolving "..", and [<Logo>], written with &#60; and &#62;,
  // reads a variable; refused ones leave through "..", an absolute path, a symbolic link or the
  // variable holding "../fuera.bmp".
  const struct {
    std::string link;
    std::string problem;  // "" when it prints
  } cases[] = {
      {"logos/logo.bmp", ""},
      {inside, ""},
      {"logos/../logos/logo.bmp", ""},
      {"[&#60;Logo&#62;]", ""},
      {"../fuera.bmp", outside},
      {"logos/../../fuera.bmp", outside},
      {scratch.path("fuera.bmp").string(), outside},
      {"/etc/passwd", outside},
      {"enlace.bmp", outside},
      {"arriba/fuera.bmp", outside},
      {"[&#60;Fuera&#62;]", outside},
      {"grande.bmp", "supera el límite de"},
  };
  for (const auto& c : cases) {
    PrintRequest request;
    request.templateFolder = scratch.path("empresa");
    // The limit is the logo's size plus 100 bytes, so grande.bmp, 200 bytes longer, exceeds it.
    request.budget.pictureFileBytes = logo.size() + 100;
    request.variables = {{"Logo", "logos/logo.bmp"}, {"Fuera", "../fuera.bmp"}};
    const PrintResult result = test::printXml(scratch, linking(c.link), request);
    if (c.problem.empty()) {
      EXPECT_TRUE(result.ok) << c.link << ": " << result.error;
      EXPECT_TRUE(result.warnings.empty()) << c.link << ": " << result.warnings.front();
      // pdfimages -list prints one line per image, so " image " in its output shows the picture
      // was drawn.
      const std::string images = test::run("pdfimages -list '" + scratch.path("out.pdf").string() + "'");
      EXPECT_NE(images.find(" image "), std::string::npos) << c.link << " draws its picture\n" << images;
    } else {
      // A refused link fails the whole print, with an error starting "La imagen ".
      EXPECT_FALSE(result.ok) << c.link;
      EXPECT_EQ(result.error.rfind("La imagen ", 0), 0u) << c.link << ": " << result.error;
      EXPECT_NE(result.error.find(c.problem), std::string::npos) << c.link << ": " << result.error;
    }
  }
}

TEST(PictureLink, WithoutAFolderTheTemplatesOwnFolderIsTheLimit) {
  Scratch scratch;
  scratch.write("logo.bmp", qrImage("900123"));
  // No templateFolder is set, so the template's own scratch folder is the limit and ../logo.bmp,
  // which points into the temp directory, is refused.
  const PrintResult inside = test::printXml(scratch, linking("logo.bmp"));
  EXPECT_TRUE(inside.ok) << inside.error;
  const PrintResult outside = test::printXml(scratch, linking("../logo.bmp"));
  EXPECT_FALSE(outside.ok);
  // A file that is absent but inside the limit is not an error; exactly one warning names it.
  const PrintResult missing = test::printXml(scratch, linking("no-existe.bmp"));
  EXPECT_TRUE(missing.ok) << "a missing picture is a warning, as before";
  ASSERT_EQ(missing.warnings.size(), 1u);
  EXPECT_NE(missing.warnings[0].find("picture file not found"), std::string::npos) << missing.warnings[0];
}

}  // namespace
}  // namespace report
