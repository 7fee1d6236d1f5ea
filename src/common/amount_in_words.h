// common/amount_in_words.h — a peso amount written out in Spanish words, as documents store it.
//
//   common::amountInWords(31.5)  == "treinta y un con cincuenta"
//   common::letras(1500000)      == "UN MILLON QUINIENTOS MIL  PESOS"
//
// The blanks are part of the contract: stored texts are compared and printed as they are,
// so an exact hundred ("trescientos ") or an empty lower part ("mil ") keeps its blank.
#pragma once
#include <string>

namespace common {

// Lower-case words without accents for |amount| rounded to cents; the sign is ignored.
// Amounts of a million millions or more give the empty text.
std::string amountInWords(double amount);

// The `Letras` text of a document: the words in upper case followed by " PESOS".
std::string letras(double total);

}  // namespace common
