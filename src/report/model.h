// report/model.h — the typed view of a template that the engine runs: report, pages, bands,
// objects, queries, variables. Built from the node tree with the declared defaults applied to
// missing attributes; units as in the file (object geometry in 96-dpi px, paper in mm).
//
//   report::Log log;
//   report::Report model = report::buildModel(report::loadTemplate(path), log);
//
// A model is one run's copy: scripts change it freely.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "report/log.h"
#include "report/node.h"
#include "report/scalars.h"

namespace report {

constexpr double kPxPerMm = 3.77953;

struct Font {
  std::string name = "Arial";
  double height = -13;  // negative: em height in px
  int style = 0;        // 1 bold, 2 italic, 4 underline, 8 strike-out
  Color color = 0x000000;
};

enum class LineStyle { Solid, Dash, Dot, DashDot, DashDotDot, Double };

struct Frame {
  int typ = 0;  // 1 left, 2 right, 4 top, 8 bottom
  double width = 1;
  Color color = 0x000000;
  LineStyle style = LineStyle::Solid;
  bool dropShadow = false;
  double shadowWidth = 4;
  Color shadowColor = 0x000000;
};

struct Events {
  std::string beforePrint, afterPrint, afterData, afterCalcHeight;
};

enum class HAlign { Left, Right, Center, Block };
enum class VAlign { Top, Bottom, Center };
enum class StretchMode { DontStretch, ActualHeight, MaxHeight, PartMaxHeight };
enum class ShiftMode { DontShift, Always, WhenOverlapped };
enum class FormatKind { Text, Numeric, DateTime, Boolean };
enum class ShapeKind { Rectangle, RoundRectangle, Ellipse, Triangle, Diamond, Diagonal1, Diagonal2 };
enum class ViewKind { Memo, Picture, Line, Shape, Barcode, Barcode2D, CheckBox, Chart, Unsupported };

enum class SeriesKind { Bar, Line };

// One series of a chart: a value per dataset row, drawn as bars side by side or as a line.
struct ChartSeries {
  std::string name, valueField, legend;
  SeriesKind kind = SeriesKind::Bar;
  Color color;  // none: the palette's colour for its position
};

struct DisplayFormat {
  FormatKind kind = FormatKind::Text;
  std::string formatStr, decimalSeparator, thousandSeparator;
};

struct Highlight {
  std::string condition;
  bool applyFont = true, applyFill = true;
  Font font;
  Color fill;
  bool visible = true;
};

struct View {
  ViewKind kind = ViewKind::Unsupported;
  std::string className, name;
  double left = 0, top = 0, width = 0, height = 0;
  bool visible = true, printable = true;
  ShiftMode shiftMode = ShiftMode::Always;
  StretchMode stretchMode = StretchMode::DontStretch;
  Font font;
  Frame frame;
  Color fill;
  Events events;
  std::string dataSet, dataField;  // dataSet holds the alias (DataSetName) or component name
  int rotation = 0;
  HAlign hAlign = HAlign::Left;

  // Memo
  std::string text;
  bool allowExpressions = true;
  std::string openDelimiter = "[", closeDelimiter = "]";
  VAlign vAlign = VAlign::Top;
  bool wordWrap = true, wordBreak = false, clipped = true, autoWidth = false;
  double gapX = 2, gapY = 1, lineSpacing = 2;
  DisplayFormat format;
  bool hideZeros = false, suppressRepeated = false, canShrink = false, underlines = false;
  std::vector<Highlight> highlights;

  // Picture
  std::string pictureData, fileLink;
  bool stretched = true, keepAspectRatio = true, center = false, autoSize = false;

  // Line
  bool diagonal = false;

  // Shape
  ShapeKind shape = ShapeKind::Rectangle;
  double curve = 0;

  // Barcode and Barcode2D (a 2D code ignores rotation and checksum)
  std::string barType = "bcCode39", expression;
  bool calcCheckSum = false, showText = true, barAutoSize = true;
  double zoom = 1;

  // Check box
  bool checked = true;
  int checkStyle = 0;  // 0 cross, 1 check, 2 line, 3 plus
  Color checkColor = 0x000000;

  // Chart: one category per row of `dataSet`, labelled by `categoryField`
  std::string categoryField, title;
  std::vector<ChartSeries> series;
};

enum class BandKind {
  ReportTitle, ReportSummary, PageHeader, PageFooter, Header, Footer, MasterData, DetailData,
  SubdetailData, DataBand4, DataBand5, DataBand6, GroupHeader, GroupFooter, Child,
  ColumnHeader, ColumnFooter, Overlay
};

bool isDataBand(BandKind kind);
int dataLevel(BandKind kind);  // 1 master, 2 detail, ... 0 for other bands

struct Band {
  BandKind kind = BandKind::MasterData;
  std::string className, name;
  double left = 0, top = 0, width = 0, height = 0;
  bool visible = true, stretched = false, startNewPage = false, keepChild = false;
  bool printChildIfInvisible = false, allowSplit = false;
  std::string child;
  Font font;
  Frame frame;
  Color fill;
  Events events;

  // Data bands
  std::string dataSet;  // alias (DataSetName) or component name (DataSet)
  int rowCount = 0;
  std::string filter;
  int columns = 0;
  double columnWidth = 0, columnGap = 0;
  bool keepTogether = false, keepHeader = false, keepFooter = false, footerAfterEach = false;
  bool printIfDetailEmpty = false;

  bool reprintOnNewPage = false;                     // Header, GroupHeader
  std::string condition;                             // GroupHeader
  bool hideIfSingleDataRecord = false;               // GroupFooter
  bool printOnFirstPage = true, printOnLastPage = true, printOnSinglePage = false;
  bool printAtBottom = false;                        // ReportSummary
  bool printOnTop = false;                           // Overlay

  std::vector<View> views;
};

struct Page {
  std::string name;
  double paperWidth = 210, paperHeight = 297;  // mm
  double leftMargin = 10, rightMargin = 10, topMargin = 10, bottomMargin = 10;
  bool visible = true, endlessHeight = false, printIfEmpty = true, titleBeforeHeader = true;
  bool resetPageNumbers = false, printOnPreviousPage = false;
  int pageCount = 1;
  Font font;
  Color fill;
  Events events;
  std::vector<Band> bands;
  std::vector<View> views;  // placed on the page outside any band
};

struct QueryParameter {
  std::string name, dataType = "ftUnknown", expression;
};

struct Query {
  std::string className, name, alias, sql;
  std::vector<QueryParameter> parameters;  // as declared; binding follows the SQL text
  bool enabled = true;
};

struct Variable {
  std::string name, value;  // value is an expression
};

struct Report {
  std::string title, scriptText, scriptLanguage = "PascalScript";
  std::string onStartReport, onStopReport;
  bool doublePass = false, convertNulls = true, printIfEmpty = true;
  std::vector<Variable> variables;
  std::vector<Query> queries;
  std::vector<std::pair<std::string, std::string>> datasetList;  // component, alias
  std::vector<Page> pages;
};

// Throws report::Error for a file the engine must refuse (no TfrxReport root, password).
Report buildModel(const Node& root, Log& log);

}  // namespace report
