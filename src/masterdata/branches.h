// masterdata/branches.h — the branches of a company, edited cell by cell in the company editor.
// Other tables name a branch by its Nombre with the company, so a branch whose name is in
// use keeps it, and is not deleted.
#pragma once
#include <cstdint>
#include <string>

#include "common/session_context.h"
#include "db/transaction.h"

namespace masterdata {

// The editable columns of the branch grid, in its order.
inline constexpr const char* kBranchColumns[] = {"Nombre", "Direccion", "Barrio", "Ciudad",
                                                 "TelefonoFijo", "TelefonoMovil", "CorreoElectronico"};

// The contact data a new company hands its first branch.
struct BranchContact {
  std::string direccion, barrio, ciudad, telefonoFijo, telefonoMovil, correo;
};

// The branch "Principal" every new company starts with, in the transaction that creates it.
void addMainBranch(db::Transaction& tx, const std::string& empresa, const BranchContact& contact);

// A new branch with the company's contact data. Refusal text without "ERROR: ", or empty.
std::string addBranch(const common::SessionContext& ctx, const std::string& empresa, const std::string& nombre);
std::string updateBranch(const common::SessionContext& ctx, std::int64_t id, const std::string& column,
                         const std::string& value);
std::string deleteBranch(const common::SessionContext& ctx, std::int64_t id);

}  // namespace masterdata
