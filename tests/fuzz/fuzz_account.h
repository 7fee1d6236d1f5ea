// fuzz/fuzz_account.h — the small account a fuzz run logs into: the demonstration account's
// shape (one company, two branches, three warehouses) with few products, customers and
// suppliers, one master user, and names taken from the seed so that it never meets the browser
// journeys' demo nor a run with another seed. Made afresh for every run, so that a seed
// replays on the same data; whatever the run changed in it, it is removed by its database.
//
//   fuzz::Account account(startFolder, seed);   // removes a leftover, then makes it
//   login(account.correo(), account.clave());
//   account.remove();
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "common/site.h"
#include "demo/demo_account.h"

namespace fuzz {

class Account {
 public:
  // Throws db::Error or server::SignupRefused when the account cannot be made.
  Account(const std::filesystem::path& startFolder, std::uint32_t seed);

  const std::string& correo() const { return identity_.usuarios.front().correo; }
  const std::string& clave() const { return clave_; }
  // A new password for the master user (the run may have changed it); the account is made
  // again when the run changed the user's e-mail or removed the user.
  void renew();
  void remove();

 private:
  void make();

  std::shared_ptr<common::Site> site_;
  demo::Identity identity_;
  std::string clave_;
};

}  // namespace fuzz
