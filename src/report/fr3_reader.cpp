/*
 * Loads report templates: XML text, possibly gzip-compressed, becomes a tree of Nodes with class
 * names, attributes, text and children. loadTemplate reads the file under a byte limit,
 * parseTemplate inflates gzip input under the same limit, and Parser walks the text recursively
 * with one position and an element depth checked against kMaxTemplateDepth. Whether the XML
 * declaration carries `standalone` decides, for the whole parse, the order in which values are
 * decoded and entity references expanded. Size overruns throw BudgetExceeded; other failures throw
 * Error, which loadTemplate prefixes with the file name.
 */
#include "report/fr3_reader.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "report/encoding.h"
#include "report/error.h"
#include "report/file_bytes.h"
#include "report/limits.h"

namespace report {
namespace {

[[noreturn]] void tooLarge(std::size_t maxBytes) {
  // BudgetExceeded is passed on unchanged by loadTemplate, unlike other errors.
  throw BudgetExceeded("La plantilla supera el límite de " + sizeText(maxBytes) +
                       "; quite imágenes incrustadas o divídala en varias");
}

std::string gunzip(std::string_view bytes, std::size_t maxBytes) {
  z_stream stream{};
  // 16 + MAX_WBITS makes zlib expect a gzip header and trailer.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) throw Error("template: cannot start gzip");
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::string out;
  char buffer[65536];
  int status;
  do {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - stream.avail_out);
    // The size is checked after each 64 KiB chunk, so a small file that inflates hugely stops one
    // buffer past the limit.
    if (out.size() > maxBytes) {
      // Frees zlib's state before throwing.
      inflateEnd(&stream);
      tooLarge(maxBytes);
    }
  } while (status == Z_OK);
  inflateEnd(&stream);
  // Any end other than Z_STREAM_END, truncated input included, counts as damage.
  if (status != Z_STREAM_END) throw Error("template: compressed file is damaged");
  return out;
}

std::uint32_t namedEntity(std::string_view name) {
  if (name == "quot") return '"';
  if (name == "amp") return '&';
  if (name == "lt") return '<';
  if (name == "gt") return '>';
  if (name == "apos") return '\'';
  // 0 marks an unknown name; the caller then copies the '&' literally.
  return 0;
}

// Expands &#N; &#xH; and the five named entities. In old-format files a reference below 256
// stands for a Windows ANSI byte, so the caller decodes the result afterwards.
std::string expandEntities(std::string_view raw, bool referencesAreBytes) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const std::size_t semicolon = raw[i] == '&' ? raw.find(';', i) : std::string_view::npos;
    // Only an '&' with a ';' at most 10 characters later is a reference; otherwise the '&' is
    // literal text.
    if (semicolon == std::string_view::npos || semicolon - i > 10) {
      out += raw[i];
      continue;
    }
    const std::string_view body = raw.substr(i + 1, semicolon - i - 1);
    std::uint32_t cp = 0;
    if (body.size() > 1 && body[0] == '#') {
      const bool hex = body[1] == 'x' || body[1] == 'X';
      // strtoul reads the leading digits; "&#x;" yields 0 and is left literal, like an unknown
      // name.
      cp = static_cast<std::uint32_t>(std::strtoul(std::string(body.substr(hex ? 2 : 1)).c_str(),
                                                   nullptr, hex ? 16 : 10));
      if (referencesAreBytes && cp < 256) {
        // In old files "&#233;" becomes the single byte 0xE9, which the later ANSI decoding turns
        // into a character.
        out += static_cast<char>(cp);
        i = semicolon;
        continue;
      }
    } else {
      cp = namedEntity(body);
    }
    if (cp == 0) {
      out += raw[i];
      continue;
    }
    appendUtf8(out, cp);
    i = semicolon;
  }
  return out;
}

std::string decodeValue(std::string_view raw, bool oldFormat) {
  if (oldFormat) return decodeAnsiOrUtf8(expandEntities(raw, true));
  // New files are decoded first, so code points from references are added as UTF-8 and are not
  // decoded again.
  return expandEntities(decodeAnsiOrUtf8(raw), false);
}

bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-' ||
         c == ':' || static_cast<unsigned char>(c) >= 0x80;
}

class Parser {
public:
  explicit Parser(std::string_view text) : s_(text) {}

  Node parseDocument() {
    // Skips a UTF-8 byte order mark.
    if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    skipProlog();
    if (!at('<')) fail("expected the root element");
    Node root = parseElement();
    skipMisc();
    return root;
  }

  // Stops at the first character that cannot start a name and leaves the position there;
  // parseAttributeList relies on this to read a bare attribute list.
  std::vector<Attribute> parseAttributes() {
    std::vector<Attribute> attributes;
    for (;;) {
      skipSpace();
      if (pos_ >= s_.size() || !isNameChar(s_[pos_])) return attributes;
      attributes.push_back(parseAttribute());
    }
  }

private:
  std::string_view s_;
  std::size_t pos_ = 0;
  bool oldFormat_ = false;
  int depth_ = 0;

  [[noreturn]] void fail(const std::string& what) const {
    // The line number is one plus the count of newlines before the failing position.
    const std::size_t line = 1 + std::count(s_.begin(), s_.begin() + std::min(pos_, s_.size()), '\n');
    throw Error("template XML unreadable at line " + std::to_string(line) + ": " + what);
  }
  bool at(char c) const { return pos_ < s_.size() && s_[pos_] == c; }
  bool startsWith(std::string_view text) const { return s_.substr(pos_, text.size()) == text; }
  void skipSpace() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  void skipPast(std::string_view end) {
    const std::size_t found = s_.find(end, pos_);
    if (found == std::string_view::npos) fail("unterminated markup");
    pos_ = found + end.size();
  }

  void skipProlog() {
    skipSpace();
    if (startsWith("<?xml")) {
      const std::size_t end = s_.find("?>", pos_);
      if (end == std::string_view::npos) fail("unterminated XML declaration");
      // A declaration without `standalone` marks FR's non-Unicode writer (see decodeValue).
      oldFormat_ = s_.substr(pos_, end - pos_).find("standalone") == std::string_view::npos;
      pos_ = end + 2;
    }
    skipMisc();
  }

  void skipMisc() {
    for (;;) {
      skipSpace();
      if (startsWith("<!--")) skipPast("-->");
      else if (startsWith("<?") || startsWith("<!")) skipPast(">");
      else return;
    }
  }

  std::string parseName() {
    const std::size_t start = pos_;
    while (pos_ < s_.size() && isNameChar(s_[pos_])) ++pos_;
    if (start == pos_) fail("expected a name");
    return std::string(s_.substr(start, pos_ - start));
  }

  Attribute parseAttribute() {
    Attribute attribute{parseName(), {}};
    skipSpace();
    if (!at('=')) fail("expected '=' after " + attribute.name);
    ++pos_;
    skipSpace();
    if (!at('"') && !at('\'')) fail("expected a quoted value for " + attribute.name);
    const char quote = s_[pos_++];
    // The value runs to the next matching quote; the other quote character and '<' may appear
    // inside it.
    const std::size_t end = s_.find(quote, pos_);
    if (end == std::string_view::npos) fail("unterminated value of " + attribute.name);
    attribute.value = decodeValue(s_.substr(pos_, end - pos_), oldFormat_);
    pos_ = end + 1;
    return attribute;
  }

  Node parseElement() {
    // The depth rises on entry and falls on return, so only nesting counts against the limit, not
    // the number of siblings.
    if (++depth_ > kMaxTemplateDepth)
      fail("elements nested deeper than " + std::to_string(kMaxTemplateDepth) + " levels");
    Node node = elementBody();
    --depth_;
    return node;
  }

  Node elementBody() {
    // Callers only come here with the position on a '<'.
    ++pos_;  // '<'
    Node node;
    node.className = parseName();
    node.attributes = parseAttributes();
    skipSpace();
    if (startsWith("/>")) {
      pos_ += 2;
      return node;
    }
    if (!at('>')) fail("expected '>' in <" + node.className + ">");
    ++pos_;
    parseContent(node);
    return node;
  }

  void parseContent(Node& node) {
    std::string text;
    for (;;) {
      const std::size_t lt = s_.find('<', pos_);
      if (lt == std::string_view::npos) fail("<" + node.className + "> is not closed");
      // Text pieces between children join into one string and are decoded once at the close.
      text.append(s_.substr(pos_, lt - pos_));
      pos_ = lt;
      if (startsWith("</")) {
        pos_ += 2;
        parseName();  // a mismatched end tag still closes the open element
        skipSpace();
        if (!at('>')) fail("expected '>' closing " + node.className);
        ++pos_;
        break;
      }
      if (startsWith("<!--")) skipPast("-->");
      else if (startsWith("<![CDATA[")) {
        const std::size_t end = s_.find("]]>", pos_);
        if (end == std::string_view::npos) fail("unterminated CDATA");
        // CDATA content joins the same text and is decoded together with it.
        text.append(s_.substr(pos_ + 9, end - pos_ - 9));
        pos_ = end + 3;
      } else node.children.push_back(parseElement());
    }
    // Whitespace-only content leaves node.text empty.
    if (text.find_first_not_of(" \t\r\n") != std::string::npos)
      node.text = decodeValue(text, oldFormat_);
  }
};

}  // namespace

Node parseTemplate(std::string_view bytes, std::size_t maxBytes) {
  // The raw size is checked before inflating; gunzip then checks the inflated size against the
  // same limit.
  if (bytes.size() > maxBytes) tooLarge(maxBytes);
  // The two gzip magic bytes select inflation.
  if (bytes.size() >= 2 && bytes[0] == '\x1F' && bytes[1] == '\x8B') {
    const std::string inflated = gunzip(bytes, maxBytes);
    // Parser holds a view into `inflated`, which stays alive until parseDocument returns a Node
    // that owns its strings.
    return Parser(inflated).parseDocument();
  }
  return Parser(bytes).parseDocument();
}

Node loadTemplate(const std::filesystem::path& path, std::size_t maxBytes) {
  const std::optional<std::string> bytes = readAtMost(path, maxBytes, "template");
  // nullopt here means the file is larger than the limit.
  if (!bytes) tooLarge(maxBytes);
  try {
    return parseTemplate(*bytes, maxBytes);
  } catch (const BudgetExceeded&) {
    throw;
  } catch (const Error& e) {
    // Other errors gain the file name; the rethrow above keeps budget errors distinguishable to
    // callers.
    throw Error(path.filename().string() + ": " + e.what());
  }
}

std::vector<Attribute> parseAttributeList(std::string_view text) {
  // A fresh Parser never reads a declaration, so these values decode in the new-format order.
  return Parser(text).parseAttributes();
}

}  // namespace report
