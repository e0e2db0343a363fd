// Random ids, session tokens, one-time codes and password hashes (libsodium).
// Tokens and codes are stored only as hashes; nothing here logs anything.
#pragma once

#include <string>
#include <string_view>

namespace lumaro::account {

// Must run once before any other function here.
void init_secrets();

std::string new_id();     // 32 hex digits
std::string new_token();  // 32 random bytes, base64url without padding
std::string new_code();   // six decimal digits, uniform
std::string sha256_hex(std::string_view text);
// A code's stored form, bound to where it was sent so a hash fits no other address.
std::string code_hash(std::string_view channel, std::string_view address, std::string_view code);
bool same_hash(std::string_view a, std::string_view b);  // constant time

std::string hash_password(std::string_view password);  // argon2id string
bool verify_password(std::string_view hash, std::string_view password);

}  // namespace lumaro::account
