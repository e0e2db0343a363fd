// The fixed forms of phone numbers, codes, addresses and display names.
#include "account/rules.h"

#include <gtest/gtest.h>

#include "account/secrets.h"

namespace lumaro::account {
namespace {

// Feeds the account validators and secret helpers fixed inputs and compares the results. The bad
// inputs mostly sit just beside a good one, such as a digit too many or a missing part, so that a
// loosened rule shows up. The validators are called without any setup, while the secrets test
// calls init_secrets before it asks for tokens, codes or hashes.
TEST(Rules, PhonesAndCodes) {
  EXPECT_TRUE(is_valid_phone("13800138000"));
  EXPECT_TRUE(is_valid_phone("19912345678"));
  for (const auto* bad : {"12800138000", "1380013800", "138001380000", "23800138000", "1380013800a", ""}) {
    EXPECT_FALSE(is_valid_phone(bad)) << bad;
  }
  EXPECT_TRUE(is_valid_code("012345"));
  // The last entry is six full-width digits: the right number of characters, but only ASCII digits
  // count.
  for (const auto* bad : {"12345", "1234567", "12345a", "１２３４５６"}) EXPECT_FALSE(is_valid_code(bad)) << bad;
}

TEST(Rules, EmailsAreCheckedAndLowerCased) {
  EXPECT_EQ(normalise_email("User@Example.COM"), "user@example.com");
  for (const auto* bad : {"user", "@example.com", "user@", "user@example", "a b@example.com", "a@b@example.com",
                          "user@.com", "user@example."}) {
    EXPECT_FALSE(normalise_email(bad)) << bad;
  }
}

TEST(Rules, DisplayNames) {
  struct Case {
    std::string input;
    std::string result;  // the name, or the refusal
  };
  // 32 characters each, but 96 and 128 bytes in UTF-8, so these names pass only if the limit
  // counts code points, not bytes.
  std::string han32, emoji32;
  for (int i = 0; i < 32; ++i) {
    han32 += "名";
    emoji32 += "😀";
  }
  // Spaces at the ends are trimmed, including the ideographic and the no-break space, but a
  // trailing newline is refused as a control character rather than trimmed. A name of spaces alone
  // counts as empty.
  const Case cases[] = {
      {"  小明  ", "小明"},
      {"\u3000小明\u00a0", "小明"},
      {han32, han32},
      {emoji32, emoji32},
      {han32 + "名", "用户名长度不能超过 32 个字符"},
      {emoji32 + "😀", "用户名长度不能超过 32 个字符"},
      {"小明\n", "用户名不能包含控制字符"},
      {"小\u0085明", "用户名不能包含控制字符"},
      {"小\u2028明", "用户名不能包含控制字符"},
      {"", "用户名不能为空"},
      {"   ", "用户名不能为空"},
  };
  for (const auto& c : cases) {
    const auto result = validate_display_name(c.input);
    const auto text = std::holds_alternative<std::string>(result) ? std::get<std::string>(result)
                                                                  : std::get<NameRefusal>(result).message;
    EXPECT_EQ(text, c.result) << c.input;
  }
}

TEST(Secrets, TokensCodesAndPasswords) {
  init_secrets();
  const auto token = new_token();
  EXPECT_EQ(token.size(), 43u);
  EXPECT_EQ(token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string::npos);
  EXPECT_NE(token, new_token());
  EXPECT_TRUE(is_valid_code(new_code()));
  EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // A code's hash is bound to its address.
  EXPECT_NE(code_hash("sms", "13800138000", "123456"), code_hash("sms", "13800138001", "123456"));
  const auto hash = hash_password("correct horse");
  // The encoded hash carries its algorithm, parameters and salt, so verify_password needs nothing
  // but this string and the password.
  EXPECT_TRUE(hash.starts_with("$argon2id$"));
  EXPECT_TRUE(verify_password(hash, "correct horse"));
  EXPECT_FALSE(verify_password(hash, "correct horsE"));
}

}  // namespace
}  // namespace lumaro::account
