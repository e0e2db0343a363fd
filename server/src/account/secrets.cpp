/*
 * Wraps libsodium for random values, hashing and comparison. Codes and tokens get a plain SHA-256,
 * which can be computed again to look up or compare, while passwords get a salted, deliberately
 * slow hash that only verify_password can check.
 */
#include "account/secrets.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace lumaro::account {

void init_secrets() {
  // sodium_init returns 1 when it has already run, so only a negative result is a failure.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

std::string new_id() {
  std::array<unsigned char, 16> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  // Two digits for each of 16 bytes, plus the terminating zero.
  std::array<char, 33> hex{};
  sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
  return std::string(hex.data());
}

std::string new_token() {
  std::array<unsigned char, 32> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  constexpr int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  std::array<char, sodium_base64_ENCODED_LEN(32, variant)> text{};
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), variant);
  // Wipes the raw bytes, which are as good as the token itself.
  sodium_memzero(bytes.data(), bytes.size());
  return std::string(text.data());
}

std::string new_code() {
  std::string code(6, '0');
  // randombytes_uniform gives each digit the same chance, which a remainder of a random byte would
  // not.
  for (auto& digit : code) digit = static_cast<char>('0' + randombytes_uniform(10));
  return code;
}

std::string sha256_hex(std::string_view text) {
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(text.data()), text.size());
  std::array<char, crypto_hash_sha256_BYTES * 2 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  return std::string(hex.data());
}

std::string code_hash(std::string_view channel, std::string_view address, std::string_view code) {
  std::string input;
  input.append(channel).append(":").append(address).append(":").append(code);
  return sha256_hex(input);
}

bool same_hash(std::string_view a, std::string_view b) {
  // The sizes must match first, because sodium_memcmp reads a.size() bytes from both.
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string hash_password(std::string_view password) {
  std::array<char, crypto_pwhash_STRBYTES> out{};
  if (crypto_pwhash_str(out.data(), password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    throw std::runtime_error("password hashing ran out of memory");
  }
  return std::string(out.data());
}

bool verify_password(std::string_view hash, std::string_view password) {
  // libsodium wants a zero-terminated string, which a string_view does not promise.
  const std::string terminated(hash);
  return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

}  // namespace lumaro::account
