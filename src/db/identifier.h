// db/identifier.h — names that come from data (a warehouse column, a work table, a database).
//
//   auto column = db::Identifier::checked(bodega);   // throws db::Error unless safe
//   tx.query("UPDATE productos SET " + column.quoted() + " = " + column.quoted() + " + :Cantidad")
//
// The only way such a name may reach SQL text: letters, digits and "_", 1 to 64 characters,
// always back-quoted.
#pragma once
#include <string>
#include <string_view>

namespace db {

class Identifier {
public:
  static Identifier checked(std::string_view name);
  static bool isValid(std::string_view name);

  const std::string& name() const { return name_; }
  std::string quoted() const { return "`" + name_ + "`"; }

private:
  explicit Identifier(std::string name) : name_(std::move(name)) {}
  std::string name_;
};

}  // namespace db
