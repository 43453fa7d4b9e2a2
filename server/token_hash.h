#pragma once
// Player tokens: random secrets handed out once; the database keeps only their SHA-256.
#include <string>
#include <string_view>

namespace srv {

// 32 random bytes from the system's generator, as 64 lowercase hex digits.
std::string NewToken();

// SHA-256 of the text, as 64 lowercase hex digits.
std::string Sha256Hex(std::string_view text);

// Compares two hashes in time that does not depend on where they differ.
bool SameHash(std::string_view a, std::string_view b);

}  // namespace srv
