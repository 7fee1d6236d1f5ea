/*
 * Reads and writes PropData: a hex string wrapping a binary stream of named, typed values.
 * decodePropData turns the hex into bytes and walks them with Decoder, a cursor that fails with
 * the byte offset on any overrun or unknown tag. encodePropData writes values back through
 * encodeValue using a smaller set of tags, then hexes the result. propDataItems and itemsProp read
 * and build list properties of attribute strings in matching shapes. pictureBytes picks the image
 * out of a binary Data property.
 */
#include "report/prop_data.h"

#include <cmath>
#include <cstring>

#include "report/encoding.h"
#include "report/error.h"
#include "report/fr3_reader.h"
#include "report/fr3_writer.h"
#include "report/limits.h"

namespace report {
namespace {

// One tag byte before every value in the stream. encodeValue writes only some of these, turning
// Extended and Single into Double and String into LString or Utf8String.
enum : unsigned char {
  kNull = 0x00, kList = 0x01, kInt8 = 0x02, kInt16 = 0x03, kInt32 = 0x04, kExtended = 0x05,
  kString = 0x06, kIdent = 0x07, kFalse = 0x08, kTrue = 0x09, kBinary = 0x0A, kLString = 0x0C,
  kNil = 0x0D, kCollection = 0x0E, kSingle = 0x0F, kWString = 0x12, kInt64 = 0x13,
  kUtf8String = 0x14, kDouble = 0x15,
};

// Accepts either letter case. A final unpaired digit is ignored.
std::string fromHex(std::string_view hex) {
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int high = digit(hex[i]), low = digit(hex[i + 1]);
    if (high < 0 || low < 0) throw Error("PropData: not hexadecimal at position " + std::to_string(i));
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

// Writes upper-case digits, two per byte.
std::string toHex(std::string_view bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (char c : bytes) {
    hex += kDigits[static_cast<unsigned char>(c) >> 4];
    hex += kDigits[static_cast<unsigned char>(c) & 15];
  }
  return hex;
}

// 80-bit x87 extended: 64-bit mantissa with explicit integer bit, 15-bit exponent.
double fromExtended(const unsigned char* p) {
  // Bytes 0 to 7 hold the mantissa, bytes 8 and 9 the exponent with the sign in the top bit. For
  // 1.0, the mantissa is 2^63 and the exponent 16383, so ldexp gives 2^63 times 2^-63, which is 1.
  std::uint64_t mantissa;
  std::memcpy(&mantissa, p, 8);
  const int exponent = ((p[9] & 0x7F) << 8) | p[8];
  if (exponent == 0 && mantissa == 0) return 0;
  const double value = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
  return (p[9] & 0x80) ? -value : value;
}

class Decoder {
public:
  explicit Decoder(std::string bytes) : b_(std::move(bytes)) {}

  // Each property is a length-prefixed name followed by one value. Reading stops at a zero byte or
  // at the end of the data.
  std::vector<Prop> props() {
    std::vector<Prop> result;
    while (pos_ < b_.size() && b_[pos_] != 0) {
      Prop prop;
      prop.name = shortString();
      prop.value = value();
      result.push_back(std::move(prop));
    }
    return result;
  }

private:
  std::string b_;
  std::size_t pos_ = 0;
  int depth_ = 0;

  // Every read goes through need, so truncated data fails with the current offset instead of
  // reading past the buffer.
  [[noreturn]] void fail(const char* what) const {
    throw Error(std::string("PropData: ") + what + " at byte " + std::to_string(pos_));
  }
  void need(std::size_t n) const {
    if (pos_ + n > b_.size()) fail("data ends early");
  }
  unsigned char byte() {
    need(1);
    return static_cast<unsigned char>(b_[pos_++]);
  }
  template <class T> T little() {
    need(sizeof(T));
    T v;
    std::memcpy(&v, b_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return v;
  }
  std::string bytes(std::size_t n) {
    need(n);
    std::string s = b_.substr(pos_, n);
    pos_ += n;
    return s;
  }
  std::string shortString() { return bytes(byte()); }
  std::size_t length32() {
    const auto n = little<std::int32_t>();
    if (n < 0) fail("negative length");
    return static_cast<std::size_t>(n);
  }

  // Lists and collections nest; a crafted value nests them until the stack runs out.
  PropValue value() {
    // The depth check comes before the tag is read. The counter is restored only on success; a
    // failure throws out of the whole decode anyway.
    if (++depth_ > kMaxTemplateDepth) fail("values nested too deep");
    PropValue v = nestedValue();
    --depth_;
    return v;
  }

  PropValue nestedValue() {
    PropValue v;
    const unsigned char type = byte();
    switch (type) {
      case kNull: return v;
      case kList:
        v.kind = PropValue::Kind::List;
        // A list ends at a Null tag. Any other byte is stepped back over so value() can read it as
        // the next item's tag.
        while (byte() != kNull) {
          --pos_;
          v.items.push_back(value());
        }
        return v;
      case kCollection: return collection();
      case kInt8: return integer(little<std::int8_t>());
      case kInt16: return integer(little<std::int16_t>());
      case kInt32: return integer(little<std::int32_t>());
      case kInt64: return integer(little<std::int64_t>());
      case kExtended: {
        need(10);
        v.number = fromExtended(reinterpret_cast<const unsigned char*>(b_.data() + pos_));
        pos_ += 10;
        v.kind = PropValue::Kind::Float;
        return v;
      }
      case kDouble: return floating(little<double>());
      case kSingle: return floating(little<float>());
      case kString: return string(decodeAnsiOrUtf8(shortString()));
      case kLString: return string(decodeAnsiOrUtf8(bytes(length32())));
      case kUtf8String: return string(bytes(length32()));
      // The length counts UTF-16 units, so the byte count is twice that.
      case kWString: return string(utf16leToUtf8(bytes(length32() * 2)));
      case kBinary:
        v.kind = PropValue::Kind::Binary;
        v.text = bytes(length32());
        return v;
      case kFalse:
      case kTrue:
        v.kind = PropValue::Kind::Boolean;
        v.integer = type == kTrue;
        return v;
      case kIdent:
        v.kind = PropValue::Kind::Ident;
        v.text = shortString();
        return v;
      case kNil: v.kind = PropValue::Kind::Nil; return v;
      default: fail("unknown value type");
    }
  }

  // Each item may start with an order index value, which is read and dropped. It is then a list of
  // name and value pairs up to a Null, stored as alternating Ident and value entries.
  PropValue collection() {
    PropValue v;
    v.kind = PropValue::Kind::Collection;
    while (byte() != kNull) {
      --pos_;
      if (b_[pos_] != kList) value();  // an item's order index
      if (byte() != kList) fail("collection item without a property list");
      PropValue item;
      item.kind = PropValue::Kind::List;
      while (byte() != kNull) {
        --pos_;
        PropValue name;
        name.kind = PropValue::Kind::Ident;
        name.text = shortString();
        item.items.push_back(std::move(name));
        item.items.push_back(value());
      }
      v.items.push_back(std::move(item));
    }
    return v;
  }

  static PropValue integer(std::int64_t n) {
    PropValue v;
    v.kind = PropValue::Kind::Integer;
    v.integer = n;
    return v;
  }
  static PropValue floating(double d) {
    PropValue v;
    v.kind = PropValue::Kind::Float;
    v.number = d;
    return v;
  }
  static PropValue string(std::string s) {
    PropValue v;
    v.kind = PropValue::Kind::String;
    v.text = std::move(s);
    return v;
  }
};

// Writes the low size bytes, least significant first.
void appendLittle(std::string& out, std::int64_t v, int size) {
  for (int i = 0; i < size; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void encodeValue(std::string& out, const PropValue& v) {
  using Kind = PropValue::Kind;
  switch (v.kind) {
    case Kind::Null: out += static_cast<char>(kNull); return;
    case Kind::List:
      out += static_cast<char>(kList);
      for (const PropValue& item : v.items) encodeValue(out, item);
      out += static_cast<char>(kNull);
      return;
    case Kind::Collection:
      out += static_cast<char>(kCollection);
      for (const PropValue& item : v.items) {
        out += static_cast<char>(kList);
        // Reads the item's entries as name and value pairs; a trailing unpaired entry is skipped.
        // Order indexes read by collection() are not written back.
        for (std::size_t i = 0; i + 1 < item.items.size(); i += 2) {
          out += static_cast<char>(item.items[i].text.size());
          out += item.items[i].text;
          encodeValue(out, item.items[i + 1]);
        }
        out += static_cast<char>(kNull);
      }
      out += static_cast<char>(kNull);
      return;
    case Kind::Integer:
      // Integers that fit in 32 bits are written with the 4-byte tag and wider ones with the
      // 8-byte tag; narrower tags are never produced.
      if (v.integer >= INT32_MIN && v.integer <= INT32_MAX) {
        out += static_cast<char>(kInt32);
        appendLittle(out, v.integer, 4);
      } else {
        out += static_cast<char>(kInt64);
        appendLittle(out, v.integer, 8);
      }
      return;
    case Kind::Float: {
      out += static_cast<char>(kDouble);
      char raw[8];
      std::memcpy(raw, &v.number, 8);
      out.append(raw, 8);
      return;
    }
    case Kind::String: {
      // Plain ASCII as FR writes it; anything else as UTF-8, which FR4 converts on reading.
      bool ascii = true;
      for (char c : v.text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
      out += static_cast<char>(ascii ? kLString : kUtf8String);
      appendLittle(out, static_cast<std::int64_t>(v.text.size()), 4);
      out += v.text;
      return;
    }
    case Kind::Binary:
      out += static_cast<char>(kBinary);
      appendLittle(out, static_cast<std::int64_t>(v.text.size()), 4);
      out += v.text;
      return;
    case Kind::Boolean: out += static_cast<char>(v.integer ? kTrue : kFalse); return;
    case Kind::Ident:
      out += static_cast<char>(kIdent);
      out += static_cast<char>(v.text.size());
      out += v.text;
      return;
    case Kind::Nil: out += static_cast<char>(kNil); return;
  }
}

}  // namespace

// Malformed data throws from fromHex or the Decoder; no partial result is returned.
std::vector<Prop> decodePropData(std::string_view hex) { return Decoder(fromHex(hex)).props(); }

std::string encodePropData(const std::vector<Prop>& props) {
  std::string bytes;
  for (const Prop& prop : props) {
    bytes += static_cast<char>(prop.name.size());
    bytes += prop.name;
    encodeValue(bytes, prop.value);
  }
  return toHex(bytes);
}

std::vector<std::vector<Attribute>> propDataItems(std::string_view hex, std::string_view property) {
  std::vector<std::vector<Attribute>> result;
  // An empty attribute yields no items without decoding.
  if (hex.empty()) return result;
  for (const Prop& prop : decodePropData(hex)) {
    if (!equalsIgnoreCase(prop.name, property)) continue;
    for (const PropValue& item : prop.value.items) {
      const PropValue* text = &item;
      // An item is either a string itself or a list whose first entry is the string. Items of
      // other shapes are skipped.
      if (item.kind == PropValue::Kind::List && !item.items.empty()) text = &item.items.front();
      if (text->kind == PropValue::Kind::String) result.push_back(parseAttributeList(text->text));
    }
  }
  return result;
}

// Each entry is written as a one-element list holding a string of ` name="value"` pairs, each with
// a leading space: the shape propDataItems reads back.
Prop itemsProp(std::string name, const std::vector<std::vector<Attribute>>& items) {
  Prop prop{std::move(name), {}};
  prop.value.kind = PropValue::Kind::List;
  for (const auto& attributes : items) {
    PropValue text;
    text.kind = PropValue::Kind::String;
    for (const Attribute& a : attributes) text.text += " " + a.name + "=\"" + escapeValue(a.value) + "\"";
    PropValue item;
    item.kind = PropValue::Kind::List;
    item.items.push_back(std::move(text));
    prop.value.items.push_back(std::move(item));
  }
  return prop;
}

std::string pictureBytes(std::string_view hex) {
  if (hex.empty()) return {};
  // Only the first Data property holding binary is used; the function returns from there even when
  // no image is found.
  for (const Prop& prop : decodePropData(hex)) {
    if (!equalsIgnoreCase(prop.name, "Data") || prop.value.kind != PropValue::Kind::Binary) continue;
    const std::string& data = prop.value.text;
    if (data.empty()) return {};
    // The first byte is the length of a class-name string, so data[0] = 8 puts the image at offset
    // 9. If no known signature starts there, it tries 4 bytes later, past a size field.
    const std::size_t start = 1 + static_cast<unsigned char>(data[0]);  // Delphi class name
    auto isImage = [&](std::size_t at) {
      // Clamping the offset gives an empty view for data too short to reach it, instead of
      // throwing.
      const std::string_view s = std::string_view(data).substr(std::min(at, data.size()));
      return s.starts_with("BM") || s.starts_with("\xFF\xD8") || s.starts_with("\x89PNG") ||
             s.starts_with("GIF8") || s.starts_with("\x01\x00\x00\x00");
    };
    if (isImage(start)) return data.substr(start);
    if (isImage(start + 4)) return data.substr(start + 4);
    return {};
  }
  return {};
}

}  // namespace report
